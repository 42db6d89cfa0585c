// The four output targets of the formatted-output engine and the printf
// family of entry points built on them.
//
// Stream: the C library's stream functions. Unbounded buffer: the caller's
// buffer, written at a moving position. Bounded buffer: never more than
// room - 1 bytes, but every function returns the full length it was asked
// for, so the engine's count is the length the whole output would have had
// (what the C library's snprintf returns). Allocated string: a block from the
// allocation hook that at least doubles whenever it must grow, and is cut to
// the exact length + 1 at the end.
#include "format/format.hpp"

#include <cstdio>
#include <cstring>

namespace orvek {
namespace {

// ---------------------------------------------------------------------------
// Stream: the state is the FILE *.
int fprintf_format(void* state, const char* fmt, va_list ap) {
  return std::vfprintf(static_cast<FILE*>(state), fmt, ap);
}
int fprintf_memory(void* state, const char* s, size_t len) {
  return int(std::fwrite(s, 1, len, static_cast<FILE*>(state)));
}
int fprintf_reps(void* state, int c, int count) {
  char block[print_reps_block];
  std::memset(block, c, count < print_reps_block ? size_t(count) : sizeof block);
  for (int left = count; left > 0; left -= print_reps_block)
    std::fwrite(block, 1, size_t(left < print_reps_block ? left : print_reps_block),
                static_cast<FILE*>(state));
  return count;
}

// ---------------------------------------------------------------------------
// Unbounded buffer: the state is a char * holding the write position.
char*& sprintf_pos(void* state) { return *static_cast<char**>(state); }
int sprintf_format(void* state, const char* fmt, va_list ap) {
  // The C library's count, not strlen: a "%c" may write a zero byte.
  const int len = std::vsprintf(sprintf_pos(state), fmt, ap);
  if (len < 0) return 0;
  sprintf_pos(state) += len;
  return len;
}
int sprintf_memory(void* state, const char* s, size_t len) {
  std::memcpy(sprintf_pos(state), s, len);
  sprintf_pos(state) += len;
  return int(len);
}
int sprintf_reps(void* state, int c, int count) {
  std::memset(sprintf_pos(state), c, size_t(count));
  sprintf_pos(state) += count;
  return count;
}
int sprintf_final(void* state) {
  *sprintf_pos(state) = '\0';
  return 0;
}

// ---------------------------------------------------------------------------
// Bounded buffer: the state is an onx_snprintf_state_t.
int snprintf_format(void* state, const char* fmt, va_list ap) {
  auto* d = static_cast<onx_snprintf_state_t*>(state);
  int r = -1;
  bool formatted = false;
  if (d->room >= 2) {
    va_list copy;
    va_copy(copy, ap);
    r = std::vsnprintf(d->pos, d->room, fmt, copy);
    va_end(copy);
    if (r == -1) return -1;
    formatted = true;
    const bool exact = size_t(r) == d->room - 1;
    const size_t step = exact || size_t(r) > d->room - 1 ? d->room - 1 : size_t(r);
    d->pos += step;
    d->room -= step;
    if (!exact) return r;
  }
  // The text filled the room exactly, or there was no room: measure it.
  size_t m = formatted && r > snprintf_measure_min ? size_t(r) : size_t(snprintf_measure_min);
  for (;;) {
    const size_t bytes = 2 * m;
    char* block = static_cast<char*>(allocate(bytes));
    va_list copy;
    va_copy(copy, ap);
    const int n = std::vsnprintf(block, bytes, fmt, copy);
    va_end(copy);
    release(block, bytes);
    if (n == -1) return -1;
    if (size_t(n) != bytes - 1) return n;
    m *= 2;
  }
}
int snprintf_memory(void* state, const char* s, size_t len) {
  auto* d = static_cast<onx_snprintf_state_t*>(state);
  if (d->room > 1) {
    const size_t n = len < d->room - 1 ? len : d->room - 1;
    std::memcpy(d->pos, s, n);
    d->pos += n;
    d->room -= n;
  }
  return int(len);
}
int snprintf_reps(void* state, int c, int count) {
  auto* d = static_cast<onx_snprintf_state_t*>(state);
  if (d->room > 1) {
    const size_t n = size_t(count) < d->room - 1 ? size_t(count) : d->room - 1;
    std::memset(d->pos, c, n);
    d->pos += n;
    d->room -= n;
  }
  return count;
}
int snprintf_final(void* state) {
  auto* d = static_cast<onx_snprintf_state_t*>(state);
  if (d->room != 0) *d->pos = '\0';
  return 0;
}

// ---------------------------------------------------------------------------
// Allocated string: the state is an onx_asprintf_state_t.

// Grows the text to hold at least `need` bytes (need > capacity): to 2 * need.
void asprintf_grow(onx_asprintf_state_t* d, size_t need) {
  d->text = static_cast<char*>(reallocate(d->text, d->capacity, 2 * need));
  d->capacity = 2 * need;
}
int asprintf_format(void* state, const char* fmt, va_list ap) {
  auto* d = static_cast<onx_asprintf_state_t*>(state);
  size_t want = asprintf_initial;
  int r;
  for (;;) {
    if (d->capacity <= d->used + want) asprintf_grow(d, d->used + want);
    const size_t space = d->capacity - d->used;
    va_list copy;
    va_copy(copy, ap);
    r = std::vsnprintf(d->text + d->used, space, fmt, copy);
    va_end(copy);
    if (r == -1) r = int(space - 1);  // a failing formatter: try with more room
    if (size_t(r) < space - 1) break;
    want = size_t(r) == space - 1 ? 2 * space : size_t(r) + 2;
  }
  d->used += size_t(r);
  return r;
}
int asprintf_memory_slot(void* state, const char* s, size_t len) {
  return onx_asprintf_memory(static_cast<onx_asprintf_state_t*>(state), s, len);
}
int asprintf_reps_slot(void* state, int c, int count) {
  return onx_asprintf_reps(static_cast<onx_asprintf_state_t*>(state), c, count);
}
int asprintf_final_slot(void* state) {
  return onx_asprintf_final(static_cast<onx_asprintf_state_t*>(state));
}

}  // namespace
}  // namespace orvek

using namespace orvek;

int onx_asprintf_memory(onx_asprintf_state_t* d, const char* s, size_t len) {
  if (d->used + len >= d->capacity) asprintf_grow(d, d->used + len);
  std::memcpy(d->text + d->used, s, len);
  d->used += len;
  return int(len);
}

int onx_asprintf_reps(onx_asprintf_state_t* d, int c, int count) {
  const size_t len = size_t(count);
  if (d->used + len >= d->capacity) asprintf_grow(d, d->used + len);
  std::memset(d->text + d->used, c, len);
  d->used += len;
  return count;
}

int onx_asprintf_final(onx_asprintf_state_t* d) {
  d->text[d->used] = '\0';
  if (d->capacity != d->used + 1) {
    d->text = static_cast<char*>(reallocate(d->text, d->capacity, d->used + 1));
    d->capacity = d->used + 1;
  }
  *d->dest = d->text;
  return 0;
}

const onx_print_funs_t onx_fprintf_funs = {fprintf_format, fprintf_memory, fprintf_reps, nullptr};
const onx_print_funs_t onx_sprintf_funs = {sprintf_format, sprintf_memory, sprintf_reps,
                                           sprintf_final};
const onx_print_funs_t onx_snprintf_funs = {snprintf_format, snprintf_memory, snprintf_reps,
                                            snprintf_final};
const onx_print_funs_t onx_asprintf_funs = {asprintf_format, asprintf_memory_slot,
                                            asprintf_reps_slot, asprintf_final_slot};

// ---------------------------------------------------------------------------
// Entry points.
int onx_vfprintf(FILE* stream, const char* fmt, va_list ap) {
  return onx_doprnt(&onx_fprintf_funs, stream, fmt, ap);
}

int onx_vprintf(const char* fmt, va_list ap) { return onx_vfprintf(stdout, fmt, ap); }

int onx_vsprintf(char* buf, const char* fmt, va_list ap) {
  char* pos = buf;
  return onx_doprnt(&onx_sprintf_funs, &pos, fmt, ap);
}

int onx_vsnprintf(char* buf, size_t size, const char* fmt, va_list ap) {
  onx_snprintf_state_t d = {buf, size};
  return onx_doprnt(&onx_snprintf_funs, &d, fmt, ap);
}

int onx_vasprintf(char** result, const char* fmt, va_list ap) {
  onx_asprintf_state_t d = {result, static_cast<char*>(allocate(asprintf_initial)), 0,
                            asprintf_initial};
  const int r = onx_doprnt(&onx_asprintf_funs, &d, fmt, ap);
  if (r == -1) release(d.text, d.capacity);  // nothing is handed back
  return r;
}

int onx_printf(const char* fmt, ...) { ORVEK_VARIADIC(onx_vfprintf(stdout, fmt, ap)); }
int onx_fprintf(FILE* stream, const char* fmt, ...) {
  ORVEK_VARIADIC(onx_vfprintf(stream, fmt, ap));
}
int onx_sprintf(char* buf, const char* fmt, ...) { ORVEK_VARIADIC(onx_vsprintf(buf, fmt, ap)); }
int onx_snprintf(char* buf, size_t size, const char* fmt, ...) {
  ORVEK_VARIADIC(onx_vsnprintf(buf, size, fmt, ap));
}
int onx_asprintf(char** result, const char* fmt, ...) {
  ORVEK_VARIADIC(onx_vasprintf(result, fmt, ap));
}
