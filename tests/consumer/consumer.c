/* A small C99 program against the installed library. */
#include <orvek.h>
#include <stdio.h>

int main(void) {
  nx_limb_t a[2] = {~0ul, 1}, b[2] = {1, 2}, r[2];
  nx_limb_t c = nxn_add_n(r, a, b, 2);
  printf("%lu %lu %lu\n", (unsigned long)c, (unsigned long)r[0], (unsigned long)r[1]);
  return (c == 0 && r[0] == 0 && r[1] == 4) ? 0 : 1;
}
