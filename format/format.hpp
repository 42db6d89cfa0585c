// Formatted output and input: shared pieces of the print and scan engines.
#pragma once

#include "frame/frame.hpp"

#include <cstdarg>

namespace orvek {

// Room of the fill block the stream target writes repeated characters from.
constexpr int print_reps_block = 256;
// First allocation of an allocated-string target, and the first room its
// format function asks for.
constexpr size_t asprintf_initial = 256;
// Smallest half-size of the block a bounded target measures an over-long
// standard stretch in.
constexpr int snprintf_measure_min = 128;
// Room for a float's printed exponent: the template's letters, a sign and
// the digits of a long, with ample margin.
constexpr size_t print_exp_text_bytes = 74;
// Bytes by which the scanner's number text grows.
constexpr size_t scan_text_chunk = 512;
// Width limit of a scanned number without a width: 2^31 - 2.
constexpr int scan_no_width = 2147483646;

// Values of the layout parameters' justify and base_prefix fields.
enum Justify { JUSTIFY_NONE = 0, JUSTIFY_LEFT = 1, JUSTIFY_RIGHT = 2, JUSTIFY_INTERNAL = 3 };
enum Prefix { PREFIX_ALWAYS = 1, PREFIX_NEVER = 2, PREFIX_NONZERO = 3 };

// The prefix text of an output base: "0x", "0X", "0" or none.
inline const char* base_prefix_text(int base) {
  if (base == 16) return "0x";
  if (base == -16) return "0X";
  if (base == 8) return "0";
  return "";
}

// Emits `count` copies of c through the target and adds the result to *total.
// Returns false when the target failed (it returned -1).
inline bool emit_reps(const onx_print_funs_t* funs, void* state, int c, int count, int* total) {
  if (count <= 0) return true;
  const int r = funs->reps(state, c, count);
  if (r == -1) return false;
  *total += r;
  return true;
}

// Emits len bytes at s through the target; as emit_reps.
inline bool emit_memory(const onx_print_funs_t* funs, void* state, const char* s, size_t len,
                        int* total) {
  if (len == 0) return true;
  const int r = funs->memory(state, s, len);
  if (r == -1) return false;
  *total += r;
  return true;
}

// An argument list that helpers advance for their caller: va_list itself
// may not be shared between functions that both take arguments from it.
struct ArgList {
  va_list ap;
};

}  // namespace orvek

// The body of a variadic entry point: starts the list after `fmt` and
// returns what `call` (which uses `ap`) returns.
#define ORVEK_VARIADIC(call) \
  va_list ap;                \
  va_start(ap, fmt);         \
  const int r = call;        \
  va_end(ap);                \
  return r
