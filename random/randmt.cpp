// The Mersenne Twister generator (MT19937): regeneration, tempered output,
// seeding from an integer of any size, copy and release.
//
// Seeding. A seed s of any size is first brought below P = 2^19937 - 20027
// and offset by 2, then raised to the fixed power 0x40118124 modulo
// M = 2^19937 - 20023, which spreads every bit of the seed over the whole
// state. The reduction is partial: with 2^19937 = 20023 (mod M), a value x of
// more than 19937 bits is folded into (x mod 2^19937) + 20023 (x >> 19937)
// until it fits in 19937 bits, so the power may end anywhere in [0, 2^19937),
// not only below M. Its top bit (19936) becomes the one bit of word 0 that
// the recurrence reads, the lower 19936 bits fill words 1 to 623, and three
// regenerations later the state hands out words from index 128.
//
// The stream is a contract: a stored seed must give the same words on every
// machine and in every release, so nothing here may change its order.
#include "random/random.hpp"

using namespace orvek;

namespace {

constexpr int mt_m = 397;
constexpr uint32_t upper_mask = 0x80000000u, lower_mask = 0x7fffffffu, matrix_a = 0x9908b0dfu;
constexpr uint32_t first_index = 128;

// The words every state starts from: the state that seeding with 5489 gives
// (tests/random_model.py --default-state prints this table).
constexpr uint32_t default_state[mt_words] = {
    0xd247b233, 0x9e5aa8f1, 0x0ffa981b, 0x9dcb0980, 0x74200f2b, 0xa576d044,
    0xe9f05adf, 0x1538bff5, 0x59818bbf, 0xcf9e58d8, 0x09fce032, 0x6a1c663f,
    0x5116e78a, 0x69b3e0fa, 0x6d92d665, 0xd0a8be98, 0xf669b734, 0x41ac1b68,
    0x630423f1, 0x4b8d6b8a, 0xc2c46dd7, 0x5680747d, 0x43703e8f, 0x3b6103d2,
    0x49e5eb3f, 0xcbdab4c1, 0x9c988e23, 0x747bee0b, 0x9111e329, 0x9f031b5a,
    0xecca71b9, 0x2afe4ef8, 0x8421c7ed, 0xac89aff1, 0xaed90df3, 0x2dd74f01,
    0x14906a13, 0x75873fa9, 0xff83f877, 0x5028a0c9, 0x11b4c41d, 0x7caedbc4,
    0x8672d0a7, 0x48a7c109, 0x8320e59f, 0xbc0b3d5f, 0x75a30886, 0xf9e0d128,
    0x41af7580, 0x239bb94d, 0xc67a3c81, 0x74eebd6e, 0xbc02b53c, 0x727ea449,
    0x6b8a2806, 0x5853b0da, 0xbde032f4, 0xce234885, 0x320d6145, 0x48cc053f,
    0x00dbc4d2, 0xd55a2397, 0xe1059b6f, 0x1c3e05d1, 0x09657c64, 0xd07cb661,
    0x6e982e34, 0x6dd1d777, 0xeded1071, 0xd79dfd65, 0xf816ddce, 0xb6faf1e4,
    0x1c771074, 0x311835bd, 0x18f952f7, 0xf8f40350, 0x4eced354, 0x7c8ac12b,
    0x31a9994d, 0x4fd47747, 0xdc227a23, 0x6dfafddf, 0x6796e748, 0x0c6f634f,
    0xf992fa1d, 0x4cf670c9, 0x067dfd31, 0xa7a3e1a5, 0x8cd7d9df, 0x972ccb34,
    0x67c82156, 0xd548f6a8, 0x045cec21, 0xf3240bfb, 0xdef656a7, 0x43de08c5,
    0xdad1f92f, 0x3726c56b, 0x1409f19a, 0x942fd147, 0xb926749c, 0xaddc31b8,
    0x53d0d869, 0xd1ba52fe, 0x6722df8c, 0x22d95a74, 0x7dc1b52a, 0x1dec6fd5,
    0x7262874d, 0x0a725dc9, 0xe6a8193d, 0xa052835a, 0xdc9ad928, 0xe59ebb90,
    0x70dba9ff, 0xd612749d, 0x5a5a638c, 0x6086ec37, 0x2a579709, 0x1449ea3a,
    0xbc8e3c06, 0x2f900666, 0xfbe74fd1, 0x6b35b911, 0xf8335008, 0xef1e979d,
    0x738ab29d, 0xa2dc0fdc, 0x7696305d, 0xf5429dac, 0x8c41813b, 0x8073e02e,
    0xbef83ccd, 0x7b50a95a, 0x05ee5862, 0x00829ece, 0x8ca1958c, 0xbe4ea2e2,
    0x4293bb73, 0x656f7b23, 0x417316d8, 0x4467d7cf, 0x2200e63b, 0x109050c8,
    0x814cbe47, 0x36b1d4a8, 0x36af9305, 0x308327b3, 0xebcd7344, 0xa738de27,
    0x5a10c399, 0x4142371d, 0x64a18528, 0x0b31e8b2, 0x641057b9, 0x6afc363b,
    0x108ad953, 0x9d4da234, 0x0c2d9159, 0x1c8a1a1f, 0x310c66ba, 0x87aa1070,
    0xdac832ff, 0x0a433422, 0x7af15812, 0x2d8d9bd0, 0x995a25e9, 0x25326cac,
    0xa34384db, 0x4c8421cc, 0x4f0315ec, 0x29e8649e, 0xa7732d6f, 0x2e94d3e3,
    0x7d98a340, 0x397c4d74, 0x659db4de, 0x747d4e9a, 0xd9db8435, 0x4659dbe9,
    0x313e6dc5, 0x29d104dc, 0x9f226cba, 0x452f18b0, 0xd0bc5068, 0x844ca299,
    0x782b294e, 0x4ae2eb7b, 0xa4c475f8, 0x70a81311, 0x4b3e8bcc, 0x7e20d4ba,
    0xabca33c9, 0x57be2960, 0x44f9b419, 0x2e567746, 0x72eb757a, 0x102cc0e8,
    0xb07f32b9, 0xd0dabd59, 0xba85ad6b, 0xf3e20667, 0x98d77d81, 0x197afa47,
    0x518ee9ac, 0xe10ce5a2, 0x01cf2c2a, 0xd3a3af3d, 0x16ddfd65, 0x669232f8,
    0x1c50a301, 0xb93d9151, 0x9354d3f4, 0x847d79d0, 0xd5fe2ec6, 0x1f7b0610,
    0xfa6b90a5, 0xc5879041, 0x2e7dc05e, 0x423f1f32, 0xef623ddb, 0x49c13280,
    0x98714e92, 0xc7b6e4ad, 0xc4318466, 0x0737f312, 0x4d3c003f, 0x9acc1f1f,
    0x5f1c926d, 0x085fa771, 0x185a83a2, 0xf9aa159d, 0x0b0b0132, 0xf98e7a43,
    0xcd9ebdbe, 0x0190cb29, 0x10d93fb6, 0x3b8a4d97, 0x66a65a41, 0xe43e766f,
    0x77be3c41, 0xb9686364, 0xcb36994d, 0x6846a287, 0x567e77f7, 0x36178dd8,
    0xbde6b1f2, 0xb6efdc64, 0x82950324, 0x42053f47, 0xc09be51c, 0x0942d762,
    0x35f92c7f, 0x367dec61, 0x6ee3d983, 0xdbaaf78a, 0x265d2c47, 0x8eb4bf5c,
    0x33b232d7, 0xb0137e77, 0x373c39a7, 0x8d2b2e76, 0xc7510f01, 0x50f9e032,
    0x7b1fdddb, 0x724c2aae, 0xb10ecb31, 0xcca3d1b8, 0x7f0bcf10, 0x4254bbbd,
    0xe3f93b97, 0x2305039b, 0x53120e22, 0x1a2f3b9a, 0x0fddbd97, 0x0118561e,
    0x0a798e13, 0x9e0b3acd, 0xdb6c9f15, 0xf512d0a2, 0x9e8c3a28, 0xee2184ae,
    0x0051ec2f, 0x2432f74f, 0xb0aa66ea, 0x55128d88, 0xf7d83a38, 0x4dae8e82,
    0x3fdc98d6, 0x5f0bd341, 0x7244be1d, 0xc7b48e78, 0x2d473053, 0x43892e20,
    0xba0f1f2a, 0x524d4895, 0x2e10bcb1, 0x4c372d81, 0x5c3e50cd, 0xcf61cc2e,
    0x931709ab, 0x81b3aefc, 0x39e9405e, 0x7ffe108c, 0x4fbb3ff8, 0x06abe450,
    0x7f5bf51e, 0xa4e3cdfd, 0xdb0f6c6f, 0x159a1227, 0x3b9fed55, 0xd20b6f7f,
    0xfbe9cc83, 0x64856619, 0xbf52b8af, 0x9d7006b0, 0x71165bc6, 0xae324aee,
    0x29d27f2c, 0x794c2086, 0x74445ce2, 0x782915cc, 0xd4ce6886, 0x3289ae7c,
    0x53def297, 0x4185f7ed, 0x88b72400, 0x3c09dc11, 0xbce3aab6, 0x6a75934a,
    0xb267e399, 0x000df1bf, 0x193ba5e2, 0xfa3e1977, 0x179e14f6, 0x1eede298,
    0x691f0b06, 0xb84f78ac, 0xc1c15316, 0xffff3ad6, 0x0b457383, 0x518cd612,
    0x05a00f3e, 0xd5b7d275, 0x4c5eccd7, 0xe02cd0be, 0x5558e9f2, 0x0c89bbf0,
    0xa3d96227, 0x2832d2b2, 0xf667b897, 0xd4556554, 0xf9d2f01f, 0xfa1e3fae,
    0x52c2e1ee, 0xe5451f31, 0x7e849729, 0xdabdb67a, 0x54bf5e7e, 0xf831c271,
    0x5f1a17e3, 0x9d140afe, 0x92741c47, 0x48cfabce, 0x9cbbe477, 0x9c3ee57f,
    0xb07d4c39, 0xcc21bce2, 0x697708b1, 0x58da2a6b, 0x2370db16, 0x6e641948,
    0xacc5bd52, 0x868f24cc, 0xca1db0f5, 0x4cada492, 0x3f443e54, 0xc4a4d5e9,
    0xf00ad670, 0xe93c86e0, 0xfe90651a, 0xdde532a3, 0xa66458df, 0xab7d7151,
    0x0e2e775f, 0xc9109f99, 0x8d96d59f, 0x73cef14c, 0xc74e88e9, 0x02712dc0,
    0x04f41735, 0x2e5914a2, 0x59f4b2fb, 0x0287fc83, 0x80bc0343, 0xf6b32559,
    0xc74178d4, 0xf1d99123, 0x383ccc07, 0xacc0637d, 0x0863a548, 0xa6fcac85,
    0x2a13eff0, 0xaf2eedb1, 0x41e72750, 0xe0c6b342, 0x5da22b46, 0x635559e0,
    0xd2ea40ac, 0x10aa98c0, 0x19096497, 0x112c542b, 0x2c85040c, 0xa868e7d0,
    0x6e260188, 0xf596d390, 0xc3bb5d7a, 0x7a2aa937, 0xdfd15032, 0x6780ae3b,
    0xdb5f9cd8, 0x8bd266b0, 0x7744af12, 0xb463b1b0, 0x589629c9, 0xe30dbc6e,
    0x880f5569, 0x209e6e16, 0x9deca50c, 0x02987a57, 0xbed3ea57, 0xd3a678aa,
    0x70dd030d, 0x0cfd9c5d, 0x92a18e99, 0xf5740619, 0x7f6f0a7d, 0x134caf9a,
    0x70f5bae4, 0x23dca7b5, 0x4d788fcd, 0xc7f07847, 0xbcf77da1, 0x9071d568,
    0xfc627ea1, 0xae004b77, 0x66b54bcb, 0x7ef2daac, 0xdcd5ac30, 0xb9bdf730,
    0x505a97a7, 0x9d881fd3, 0xadb796cc, 0x94a1d202, 0x97535d7f, 0x31ec20c0,
    0xb1887a98, 0xc1475069, 0xa6f73af3, 0x71e4e067, 0x46a569de, 0xd2ade430,
    0x6f0762c7, 0xf50876f4, 0x53510542, 0x03741c3e, 0x53502224, 0xd8e54d60,
    0x3c44ab1a, 0x34972b46, 0x74bfa89d, 0xd7d768e0, 0x37e605dc, 0xe13d1bdf,
    0x5051c421, 0xb9e057be, 0xb717a14c, 0xa1730c43, 0xb99638be, 0xb5d5f36d,
    0xe960d9ea, 0x6b1388d3, 0xecb6d3b6, 0xbdbe8b83, 0x2e29afc5, 0x764d71ec,
    0x4b8f4f43, 0xc21ddc00, 0xa63f657f, 0x82678130, 0xdbf535ac, 0xa594fc58,
    0x942686bc, 0xbd9b657b, 0x4a0f9b61, 0x44ff184f, 0x38e10a2f, 0x61910626,
    0x5e247636, 0x7106d137, 0xc62802f0, 0xbd1d1f00, 0x7cc0dcb2, 0xed634909,
    0xdc13b24e, 0x9799c499, 0xd77e3d6a, 0x14773b68, 0x967a4fb7, 0x35eecfb1,
    0x2a5110b8, 0xe2f0af94, 0x9d09dea5, 0x20255d27, 0x5771d34b, 0xe1089ee4,
    0x246f330b, 0x8f7caee5, 0xd3064712, 0x75cafbee, 0xb94f7028, 0xed953666,
    0x5d1975b4, 0x5af81271, 0x13be2025, 0x85194659, 0x30805331, 0xec9d46c0,
    0xbc027c36, 0x2af84188, 0xc2141b80, 0xc02b1e4a, 0x04d36177, 0xfc50e9d7,
    0x39ce79da, 0x917e0a00, 0xef7a0bf4, 0xa98bd8d1, 0x19424dd2, 0x9439df1f,
    0xc42af746, 0xaddbe83e, 0x85221f0d, 0x45563e90, 0x9095ec52, 0x77887b25,
    0x8ae46064, 0xbd43b71a, 0xbb541956, 0x7366cf9d, 0xee8e1737, 0xb5a727c9,
    0x5076b3e7, 0xfc70baca, 0xce135b75, 0xc4e91aa3, 0xf0341911, 0x53430c3f,
    0x886b0824, 0x6bb5b8b7, 0x33e21254, 0xf193b456, 0x5b09617f, 0x215fff50,
    0x48d97ef1, 0x356479ab, 0x6ea9ddc4, 0x0d352746, 0xa2f5ce43, 0xb226a1b3,
    0x1329ea3c, 0x7a337cc2, 0xb5cce13d, 0x563e3b5b, 0x534e8e8f, 0x561399c9,
    0xe1596392, 0xb0f03125, 0x4586645b, 0x1f371847, 0x94eaabd1, 0x41f97edd,
    0xe3e5a39b, 0x71c774e2, 0x507296f4, 0x5960133b, 0x7852c494, 0x3f5b2691,
    0xa3f87774, 0x5a7af89e, 0x17da3f28, 0xe9d9516d, 0xfcc1c1d5, 0xe4618628,
    0x04081047, 0xd8e4db5f, 0xdc380416, 0x8c4933e2, 0x95074d53, 0xb1b0032d,
    0xcc8102ea, 0x71641243, 0x98d6eb6a, 0x90fec945, 0xa0914345, 0x6fab037d,
    0x70f49c4d, 0x05bf5b0e, 0x927aaf7f, 0xa1940f61, 0xfee0756f, 0xf815369f,
    0x5c00253b, 0xf2b9762f, 0x4aeb3ccc, 0x1069f386, 0xfba4e7b9, 0x70332665,
    0x6bca810e, 0x85ab8058, 0xae4b2b2f, 0x9d120712, 0xbee8eacb, 0x776a1112,
};

// Next tempered 32-bit output, regenerating the buffer when it is used up.
inline uint32_t next_word(mt_data* d) {
  if (d->word_index >= uint32_t(mt_words)) {
    onx_mt_recalc_buffer(d->words);
    d->word_index = 0;
  }
  uint32_t y = d->words[d->word_index++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680u;
  y ^= (y << 15) & 0xefc60000u;
  y ^= y >> 18;
  return y;
}

// One step of the recurrence for word i from words i, i + 1 and i + 397.
inline uint32_t twist(uint32_t wi, uint32_t wnext, uint32_t wm) {
  uint32_t y = (wi & upper_mask) | (wnext & lower_mask);
  return wm ^ (y >> 1) ^ ((y & 1) ? matrix_a : 0);
}

// x = x mod 2^19937 + 20023 (x >> 19937) until x < 2^19937; x >= 0.
void fold(nxz_ptr x, nxz_ptr hi) {
  while (nxz_sizeinbase(x, 2) > 19937) {
    nxz_tdiv_q_2exp(hi, x, 19937);
    nxz_tdiv_r_2exp(x, x, 19937);
    nxz_addmul_ui(x, hi, 20023);
  }
}

void randseed_mt(onx_randstate_ptr s, nxz_srcptr seed) {
  nxz_t p, base, x, hi;
  nxz_inits(p, base, x, hi, static_cast<nxz_ptr>(nullptr));
  nxz_set_ui(p, 1);
  nxz_mul_2exp(p, p, 19937);
  nxz_sub_ui(p, p, 20027);
  nxz_mod(base, seed, p);
  nxz_add_ui(base, base, 2);

  constexpr limb exponent = 0x40118124;
  nxz_set(x, base);
  for (int bit = 63 - clz(exponent) - 1; bit >= 0; --bit) {
    nxz_mul(x, x, x);
    fold(x, hi);
    if ((exponent >> bit) & 1) {
      nxz_mul(x, x, base);
      fold(x, hi);
    }
  }

  mt_data* d = mt_of(s);
  d->words[0] = 0;
  if (nxz_tstbit(x, 19936)) {
    d->words[0] = upper_mask;
    nxz_clrbit(x, 19936);
  }
  size_t count = 0;
  nxz_export(d->words + 1, &count, -1, 4, 0, 0, x);
  for (size_t i = 1 + count; i < size_t(mt_words); ++i) d->words[i] = 0;
  for (int i = 0; i < 3; ++i) onx_mt_recalc_buffer(d->words);
  d->word_index = first_index;
  nxz_clears(p, base, x, hi, static_cast<nxz_ptr>(nullptr));
}

// Allocates the 313-limb block of `s` and returns it.
mt_data* mt_alloc(onx_randstate_ptr s) {
  auto* d = static_cast<mt_data*>(allocate(size_t(mt_block_limbs) * 8));
  s->_nx_gen._nx_d = static_cast<limb*>(static_cast<void*>(d));
  s->_nx_gen._nx_cap = int(mt_block_limbs);
  s->_nx_gen._nx_size = 0;
  return d;
}

const onx_rand_funcs_t mt_seeded = {randseed_mt, onx_randget_mt, onx_randclear_mt, onx_randiset_mt};
const onx_rand_funcs_t mt_unseeded = {nullptr, onx_randget_mt, onx_randclear_mt, onx_randiset_mt};

}  // namespace

void onx_mt_recalc_buffer(unsigned int* w) {
  int i = 0;
  for (; i < mt_words - mt_m; ++i) w[i] = twist(w[i], w[i + 1], w[i + mt_m]);
  for (; i < mt_words - 1; ++i) w[i] = twist(w[i], w[i + 1], w[i + mt_m - mt_words]);
  w[mt_words - 1] = twist(w[mt_words - 1], w[0], w[mt_m - 1]);
}

// Whole limbs take two words, the first as the low half; a last part limb
// of b bits takes one word (b <= 32, masked) or two (the second masked).
void onx_randget_mt(onx_randstate_ptr s, nx_ptr rp, nx_bits_t nbits) {
  mt_data* d = mt_of(s);
  const nx_size_t whole = nx_size_t(nbits / 64);
  for (nx_size_t i = 0; i < whole; ++i) {
    limb lo = next_word(d);
    rp[i] = lo | limb(next_word(d)) << 32;
  }
  const unsigned b = unsigned(nbits % 64);
  if (b == 0) return;
  if (b <= 32) {
    rp[whole] = limb(next_word(d)) & (limb_max >> (64 - b));
  } else {
    limb lo = next_word(d);
    rp[whole] = lo | (limb(next_word(d)) & (limb_max >> (96 - b))) << 32;
  }
}

void onx_randclear_mt(onx_randstate_ptr s) { release(s->_nx_gen._nx_d, size_t(s->_nx_gen._nx_cap) * 8); }

// The copy keeps the source's table, so a copy of an unseedable state stays
// unseedable.
void onx_randiset_mt(onx_randstate_ptr dst, onx_randstate_srcptr src) {
  dst->_nx_funcs = src->_nx_funcs;
  mt_data* d = mt_alloc(dst);
  const mt_data* from = mt_of(src);
  std::memcpy(d->words, from->words, sizeof d->words);
  d->word_index = from->word_index;
}

void onx_randinit_mt_noseed(onx_randstate_ptr s) {
  s->_nx_funcs = &mt_unseeded;
  mt_data* d = mt_alloc(s);
  std::memcpy(d->words, default_state, sizeof d->words);
  d->word_index = first_index;
}

void onx_randinit_mt(onx_randstate_ptr s) {
  onx_randinit_mt_noseed(s);
  s->_nx_funcs = &mt_seeded;
}

void onx_randinit_default(onx_randstate_ptr s) { onx_randinit_mt(s); }
