// The linear congruential generator modulo 2^m2exp and its built-in schemes.
//
// Each step computes X <- (a X + c) mod 2^m2exp and hands out the upper
// part of the new X, the bits from floor(m2exp / 2) upward: the low bits of
// such a generator have short periods (bit j repeats after 2^(j+1) steps),
// the high ones do not. A request of nbits bits is filled from the bottom,
// step after step, each step's bits placed right above the previous ones;
// a last step that is needed only in part contributes its low bits, and the
// bits of the top limb above nbits are cleared.
//
// For an odd m2exp the upper part has ceil(m2exp / 2) bits, and all of them
// are placed: a step never overlaps the bits of the next one, and m2exp = 1
// (one bit per step) still advances.
#include "random/random.hpp"

using namespace orvek;

namespace {

inline nx_size_t lc_limbs(nx_bits_t m2exp) { return nx_size_t((m2exp + 63) / 64); }

// Bits one step hands out and the position in X they start at.
inline nx_bits_t lc_shift(const lc_data* g) { return g->m2exp / 2; }
inline nx_bits_t lc_chunk(const lc_data* g) { return g->m2exp - g->m2exp / 2; }

// One step: X <- (a X + c) mod 2^m2exp, then {out, ceil(chunk / 64)} =
// X >> shift, exactly `chunk` bits.
void lc_step(lc_data* g, limb* out) {
  const nx_size_t n = lc_limbs(g->m2exp);
  const nx_size_t an = g->a._nx_size;  // 1 <= an <= n
  if (n <= 2) {
    // Up to 2^128 the step is double-limb arithmetic, and its bits (at
    // most 64) one limb.
    limb* xp = g->x._nx_d;
    const limb* ap = g->a._nx_d;
    dlimb x = xp[0] | (n == 2 ? dlimb(xp[1]) << 64 : 0);
    const dlimb a = ap[0] | (an == 2 ? dlimb(ap[1]) << 64 : 0);
    x = x * a + g->c;
    if (g->m2exp < 128) x &= (dlimb(1) << g->m2exp) - 1;
    xp[0] = limb(x);
    if (n == 2) xp[1] = limb(x >> 64);
    out[0] = limb(x >> lc_shift(g));
    return;
  }
  Scratch tmp;
  const nx_size_t tn = n + an + 1;
  limb* tp = ORVEK_TMP_LIMBS(tmp, tn);
  limb* xp = g->x._nx_d;
  nxn_mul(tp, xp, n, g->a._nx_d, an);
  tp[n + an] = 0;
  if (g->c_size != 0) nxn_add_1(tp, tp, n, g->c);  // the carry out of limb n-1 is cut below
  const unsigned r = unsigned(g->m2exp % 64);
  if (r != 0) tp[n - 1] &= limb_max >> (64 - r);
  nxn_copyi(xp, tp, n);

  const nx_bits_t shift = lc_shift(g);
  const nx_size_t from = nx_size_t(shift / 64), k = nx_size_t((lc_chunk(g) + 63) / 64);
  if (shift % 64 != 0)
    nxn_rshift(tp, xp + from, n - from, unsigned(shift % 64));
  else
    nxn_copyi(tp, xp + from, n - from);
  nxn_copyi(out, tp, k);
}

// ORs the k limbs at src, shifted up by `pos` bits, into {rp, rn}: the limb
// holding bit pos already has its lower bits (and nothing at or above pos),
// the limbs above it are written afresh. Limbs at or above rn are never
// written; what would go there is dropped.
void place(limb* rp, nx_size_t rn, nx_bits_t pos, const limb* src, nx_size_t k) {
  const nx_size_t i = nx_size_t(pos / 64);
  const unsigned s = unsigned(pos % 64);
  if (s == 0) {
    nxn_copyi(rp + i, src, k);
    return;
  }
  Scratch tmp;
  limb* t = ORVEK_TMP_LIMBS(tmp, k);
  limb cy = nxn_lshift(t, src, k, s);
  rp[i] |= t[0];
  if (k > 1) nxn_copyi(rp + i + 1, t + 1, k - 1);
  if (i + k < rn) rp[i + k] = cy;
}

void randget_lc(onx_randstate_ptr s, nx_ptr rp, nx_bits_t nbits) {
  lc_data* g = lc_of(s);
  const nx_bits_t chunk = lc_chunk(g);
  const nx_size_t k = nx_size_t((chunk + 63) / 64);
  const nx_size_t rn = nx_size_t((nbits + 63) / 64);
  Scratch tmp;
  limb* step = ORVEK_TMP_LIMBS(tmp, k);
  nx_bits_t pos = 0;
  for (; nbits - pos >= chunk; pos += chunk) {
    lc_step(g, step);
    place(rp, rn, pos, step, k);
  }
  if (pos < nbits) {
    lc_step(g, step);
    // Only the limbs that reach below nbits (fewer than k, or the step would
    // have been placed whole above).
    const nx_size_t need = nx_size_t((nbits - pos + 63) / 64);
    place(rp, rn, pos, step, need);
    const unsigned r = unsigned(nbits % 64);
    if (r != 0) rp[rn - 1] &= limb_max >> (64 - r);
  }
}

// X <- seed mod 2^m2exp (the non-negative residue), held in all its limbs.
void randseed_lc(onx_randstate_ptr s, nxz_srcptr seed) {
  lc_data* g = lc_of(s);
  const nx_size_t n = lc_limbs(g->m2exp);
  nxz_fdiv_r_2exp(&g->x, seed, g->m2exp);
  limb* xp = z_realloc_if_needed(&g->x, n);
  const nx_size_t have = g->x._nx_size;
  if (have < n) nxn_zero(xp + have, n - have);
  g->x._nx_size = int(n);
}

// A copy of the record z with its size as it is (normalised or not).
void copy_record(nxz_ptr dst, const nxz_struct& src) {
  const nx_size_t n = src._nx_size;
  nxz_init2(dst, nx_bits_t(n) * 64);
  nxn_copyi(dst->_nx_d, src._nx_d, n);
  dst->_nx_size = int(n);
}

void randclear_lc(onx_randstate_ptr s) {
  lc_data* g = lc_of(s);
  nxz_clear(&g->x);
  nxz_clear(&g->a);
  release(g, sizeof(lc_data));
}

void randiset_lc(onx_randstate_ptr dst, onx_randstate_srcptr src) {
  const lc_data* from = static_cast<const lc_data*>(static_cast<const void*>(src->_nx_gen._nx_d));
  auto* g = static_cast<lc_data*>(allocate(sizeof(lc_data)));
  dst->_nx_gen._nx_d = static_cast<limb*>(static_cast<void*>(g));
  dst->_nx_funcs = src->_nx_funcs;
  copy_record(&g->x, from->x);
  copy_record(&g->a, from->a);
  g->c_size = from->c_size;
  g->c = from->c;
  g->m2exp = from->m2exp;
}

const onx_rand_funcs_t linear_congruential = {randseed_lc, randget_lc, randclear_lc, randiset_lc};

// The built-in schemes: {m2exp, multiplier in hexadecimal, addend}, ended by
// m2exp 0. A request for `size` bits takes the first row with m2exp / 2 >= size.
struct lc_scheme {
  nx_bits_t m2exp;
  const char* a;
  unsigned long c;
};
constexpr lc_scheme schemes[] = {
    {32, "29CF535", 1},
    {33, "51F666D", 1},
    {34, "A3D73AD", 1},
    {35, "147E5B85", 1},
    {36, "28F725C5", 1},
    {37, "51EE3105", 1},
    {38, "A3DD5CDD", 1},
    {39, "147AF833D", 1},
    {40, "28F5DA175", 1},
    {56, "AA7D735234C0DD", 1},
    {64, "BAECD515DAF0B49D", 1},
    {100, "292787EBD3329AD7E7575E2FD", 1},
    {128, "48A74F367FA7B5C8ACBB36901308FA85", 1},
    {156, "78A7FDDDC43611B527C3F1D760F36E5D7FC7C45", 1},
    {196, "41BA2E104EE34C66B3520CE706A56498DE6D44721E5E24F5", 1},
    {200, "4E5A24C38B981EAFE84CD9D0BEC48E83911362C114F30072C5", 1},
    {256, "AF66BA932AAF58A071FD8F0742A99A0C76982D648509973DB802303128A14CB5", 1},
    {0, nullptr, 0},
};

}  // namespace

void onx_randinit_lc_2exp(onx_randstate_ptr s, nxz_srcptr a, unsigned long c, nx_bits_t m2exp) {
  ORVEK_CHECK_LINE("randlc2x", 301, m2exp != 0, "m2exp != 0");
  auto* g = static_cast<lc_data*>(allocate(sizeof(lc_data)));
  s->_nx_gen._nx_d = static_cast<limb*>(static_cast<void*>(g));
  s->_nx_funcs = &linear_congruential;

  const nx_size_t n = lc_limbs(m2exp);
  nxz_init2(&g->x, m2exp);
  nxn_zero(g->x._nx_d, n);
  g->x._nx_d[0] = 1;
  g->x._nx_size = int(n);

  nxz_init(&g->a);
  nxz_fdiv_r_2exp(&g->a, a, m2exp);
  if (g->a._nx_size == 0) {
    z_realloc_if_needed(&g->a, 1)[0] = 0;
    g->a._nx_size = 1;
  }
  g->c = c;
  g->c_size = c != 0;
  g->m2exp = m2exp;
}

int onx_randinit_lc_2exp_size(onx_randstate_ptr s, nx_bits_t size) {
  const lc_scheme* row = schemes;
  while (row->m2exp != 0 && row->m2exp / 2 < size) ++row;
  if (row->m2exp == 0) return 0;
  nxz_t a;
  nxz_init_set_str(a, row->a, 16);
  onx_randinit_lc_2exp(s, a, row->c, row->m2exp);
  nxz_clear(a);
  return 1;
}
