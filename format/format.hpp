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
// Bytes by which the scanner's number text grows.
constexpr size_t scan_text_chunk = 512;
// Width limit of a scanned number without a width: 2^31 - 2.
constexpr int scan_no_width = 2147483646;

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
