// The per-base conversion table and the character-to-digit table.
//
// digits_per_limb, limb_base and limb_base_inverse are integers and are
// computed here at compile time. The two logarithm columns are fractions of
// 2^64 rounded as stated in the header; they were evaluated once with exact
// arithmetic (the tests recompute every entry) and are listed literally.
#include "radix/radix.hpp"

namespace orvek {
namespace {

// One row of the logarithm table. Rows are filled by position from the brace pairs, so the two
// members must stay in this order; both are limbs, so a swap would compile without complaint and
// exchange the columns.
struct LogPair {
  // The logarithm of 2 to the given base, scaled by 2^64. Base 10 holds about 0.30103 of 2^64, so
  // 64 bits times this value has top limb 19, the whole digits in 64 bits. Where the exact value
  // is a multiple of 2^-64 the entry is one unit below it: base 4 has 0x7fff...f instead of 1/2,
  // and 64 bits give 31 there, not 32.
  limb log_base_2;
  // The base-2 logarithm of the base, divided by 8 and scaled by 2^64. The division by 8 keeps the
  // fraction within one limb up to base 256, whose logarithm is 8. A product with a digit count
  // must therefore be multiplied by 8 again to give bits. Base 16 stores just under 1/2, so two
  // digits come out just under 8 bits.
  limb log2_base_by_8;
};

// Bases 2 .. 256. Base 135 keeps one less than the rounding rule gives in
// the second column.
constexpr LogPair log_columns[255] = {
    {0xfffffffffffffffful, 0x1ffffffffffffffful},  // 2
    {0xa1849cc1a9a9e94eul, 0x32b803473f7ad0f3ul},  // 3
    {0x7ffffffffffffffful, 0x3ffffffffffffffful},  // 4
    {0x6e40d1a4143dcb94ul, 0x4a4d3c25e68dc57ful},  // 5
    {0x6308c91b702a7cf4ul, 0x52b803473f7ad0f3ul},  // 6
    {0x5b3064eb3aa6d388ul, 0x59d5d9fd5010b366ul},  // 7
    {0x5555555555555555ul, 0x5ffffffffffffffful},  // 8
    {0x50c24e60d4d4f4a7ul, 0x6570068e7ef5a1e7ul},  // 9
    {0x4d104d427de7fbccul, 0x6a4d3c25e68dc57ful},  // 10
    {0x4a00270775914e88ul, 0x6eb3a9f01975077ful},  // 11
    {0x4768ce0d05818e12ul, 0x72b803473f7ad0f3ul},  // 12
    {0x452e53e365907bdaul, 0x766a008e4788cbcdul},  // 13
    {0x433cfffb4b5aae55ul, 0x79d5d9fd5010b366ul},  // 14
    {0x41867711b4f85355ul, 0x7d053f6d26089673ul},  // 15
    {0x3ffffffffffffffful, 0x7ffffffffffffffful},  // 16
    {0x3ea16afd58b10966ul, 0x82cc7edf592262cful},  // 17
    {0x3d64598d154dc4deul, 0x8570068e7ef5a1e7ul},  // 18
    {0x3c43c23018bb5563ul, 0x87ef05ae409a0288ul},  // 19
    {0x3b3b9a42873069c7ul, 0x8a4d3c25e68dc57ful},  // 20
    {0x3a4898f06cf41ac9ul, 0x8c8ddd448f8b845aul},  // 21
    {0x39680b13582e7c18ul, 0x8eb3a9f01975077ful},  // 22
    {0x3897b2b751ae561aul, 0x90c10500d63aa658ul},  // 23
    {0x37d5aed131f19c98ul, 0x92b803473f7ad0f3ul},  // 24
    {0x372068d20a1ee5caul, 0x949a784bcd1b8afeul},  // 25
    {0x3676867e5d60de29ul, 0x966a008e4788cbcdul},  // 26
    {0x35d6deeb388df86ful, 0x982809d5be7072dbul},  // 27
    {0x354071d61c77fa2eul, 0x99d5d9fd5010b366ul},  // 28
    {0x34b260c5671b18acul, 0x9b74948f5532da4bul},  // 29
    {0x342be986572b45ccul, 0x9d053f6d26089673ul},  // 30
    {0x33ac61b998fbbdf2ul, 0x9e88c6b3626a72aaul},  // 31
    {0x3333333333333333ul, 0x9ffffffffffffffful},  // 32
    {0x32bfd90114c12861ul, 0xa16bad3758efd873ul},  // 33
    {0x3251dcf6169e45f2ul, 0xa2cc7edf592262cful},  // 34
    {0x31e8d59f180dc630ul, 0xa4231623369e78e5ul},  // 35
    {0x3184648db8153e7aul, 0xa570068e7ef5a1e7ul},  // 36
    {0x312434e89c35dacdul, 0xa6b3d78b6d3b24fbul},  // 37
    {0x30c7fa349460a541ul, 0xa7ef05ae409a0288ul},  // 38
    {0x306f6f4c8432bc6dul, 0xa92203d587039cc1ul},  // 39
    {0x301a557ffbfdd252ul, 0xaa4d3c25e68dc57ful},  // 40
    {0x2fc873d1fda55f3bul, 0xab7110e6ce866f2bul},  // 41
    {0x2f799652a4e6dc49ul, 0xac8ddd448f8b845aul},  // 42
    {0x2f2d8d8f64460aadul, 0xada3f5fb9c415052ul},  // 43
    {0x2ee42e164e8f53a4ul, 0xaeb3a9f01975077ful},  // 44
    {0x2e9d500984041dbdul, 0xafbd42b465836767ul},  // 45
    {0x2e58cec05a6a8144ul, 0xb0c10500d63aa658ul},  // 46
    {0x2e1688743ef9104cul, 0xb1bf311e95d00de3ul},  // 47
    {0x2dd65df7a583598ful, 0xb2b803473f7ad0f3ul},  // 48
    {0x2d9832759d5369c4ul, 0xb3abb3faa02166ccul},  // 49
    {0x2d5beb38dcd1394cul, 0xb49a784bcd1b8afeul},  // 50
    {0x2d216f7943e2ba6aul, 0xb5848226989d33c3ul},  // 51
    {0x2ce8a82efbb3ff2cul, 0xb66a008e4788cbcdul},  // 52
    {0x2cb17fea7ad7e332ul, 0xb74b1fd64e0753c6ul},  // 53
    {0x2c7be2b0cfa1ba50ul, 0xb82809d5be7072dbul},  // 54
    {0x2c47bddba92d7463ul, 0xb900e6160002ccfeul},  // 55
    {0x2c14fffcaa8b131eul, 0xb9d5d9fd5010b366ul},  // 56
    {0x2be398c3a38be053ul, 0xbaa708f58014d37cul},  // 57
    {0x2bb378e758451068ul, 0xbb74948f5532da4bul},  // 58
    {0x2b8492108be5e5f7ul, 0xbc3e9ca2e1a05533ul},  // 59
    {0x2b56d6c70d55481bul, 0xbd053f6d26089673ul},  // 60
    {0x2b2a3a608c72ddd5ul, 0xbdc899ab3ff56c5eul},  // 61
    {0x2afeb0f1060c7e41ul, 0xbe88c6b3626a72aaul},  // 62
    {0x2ad42f3c9aca595cul, 0xbf45e08bcf06554eul},  // 63
    {0x2aaaaaaaaaaaaaaaul, 0xbffffffffffffffful},  // 64
    {0x2a82193a13425883ul, 0xc0b73cb42e16914cul},  // 65
    {0x2a5a717672f66450ul, 0xc16bad3758efd873ul},  // 66
    {0x2a33aa6e56d9c71cul, 0xc21d6713f453f356ul},  // 67
    {0x2a0dbbaa3bdfcea4ul, 0xc2cc7edf592262cful},  // 68
    {0x29e89d244eb4bfaful, 0xc379084815b5774cul},  // 69
    {0x29c44740d7db51e6ul, 0xc4231623369e78e5ul},  // 70
    {0x29a0b2c743b14d74ul, 0xc4caba789e2b8687ul},  // 71
    {0x297dd8dbb7c22a2dul, 0xc570068e7ef5a1e7ul},  // 72
    {0x295bb2f9285c8c1bul, 0xc6130af40bc0ecbful},  // 73
    {0x293a3aebe2be1c92ul, 0xc6b3d78b6d3b24fbul},  // 74
    {0x29196acc815ebd9ful, 0xc7527b930c965bf2ul},  // 75
    {0x28f93cfb40f5c22aul, 0xc7ef05ae409a0288ul},  // 76
    {0x28d9ac1badc64117ul, 0xc88983ed6985bae5ul},  // 77
    {0x28bab310a196b478ul, 0xc92203d587039cc1ul},  // 78
    {0x289c4cf88b774469ul, 0xc9b892675266f66cul},  // 79
    {0x287e7529fb244e91ul, 0xca4d3c25e68dc57ful},  // 80
    {0x286127306a6a7a53ul, 0xcae00d1cfdeb43cful},  // 81
    {0x28445ec93f792b1eul, 0xcb7110e6ce866f2bul},  // 82
    {0x282817e1038950faul, 0xcc0052b18b0e2a19ul},  // 83
    {0x280c4e90c9ab1f45ul, 0xcc8ddd448f8b845aul},  // 84
    {0x27f0ff1bc1ee87cdul, 0xcd19bb053fb0284eul},  // 85
    {0x27d625ecf571c340ul, 0xcda3f5fb9c415052ul},  // 86
    {0x27bbbf95282fcd45ul, 0xce2c97d694adab3ful},  // 87
    {0x27a1c8c8ddaf84daul, 0xceb3a9f01975077ful},  // 88
    {0x27883e5e7df3f518ul, 0xcf393550f3aa6906ul},  // 89
    {0x276f1d4c9847e90eul, 0xcfbd42b465836767ul},  // 90
    {0x275662a841b30191ul, 0xd03fda8b97997f33ul},  // 91
    {0x273e0ba38d15a47bul, 0xd0c10500d63aa658ul},  // 92
    {0x2726158c1b13cf03ul, 0xd140c9faa1e5439eul},  // 93
    {0x270e7dc9c01d8e9bul, 0xd1bf311e95d00de3ul},  // 94
    {0x26f741dd3f070d61ul, 0xd23c41d42727c808ul},  // 95
    {0x26e05f5f16c2159eul, 0xd2b803473f7ad0f3ul},  // 96
    {0x26c9d3fe61e80598ul, 0xd3327c6ab49ca6c8ul},  // 97
    {0x26b39d7fc6ddab08ul, 0xd3abb3faa02166ccul},  // 98
    {0x269db9bc7772a5ccul, 0xd423b07e986aa967ul},  // 99
    {0x268826a13ef3fde6ul, 0xd49a784bcd1b8afeul},  // 100
    {0x2672e22d9dbdbd9ful, 0xd510118708a8f8ddul},  // 101
    {0x265dea72f169cc99ul, 0xd5848226989d33c3ul},  // 102
    {0x26493d93a8cb2514ul, 0xd5f7cff41e09aeb8ul},  // 103
    {0x2634d9c282f3ef82ul, 0xd66a008e4788cbcdul},  // 104
    {0x2620bd41d8933adcul, 0xd6db196a761949d9ul},  // 105
    {0x260ce662ef04088aul, 0xd74b1fd64e0753c6ul},  // 106
    {0x25f95385547353fdul, 0xd7ba18f93502e409ul},  // 107
    {0x25e60316448db8e1ul, 0xd82809d5be7072dbul},  // 108
    {0x25d2f390152f74f5ul, 0xd894f74b06ef8b40ul},  // 109
    {0x25c02379aa9ad043ul, 0xd900e6160002ccfeul},  // 110
    {0x25ad9165f2c18907ul, 0xd96bdad2acb5f5eful},  // 111
    {0x259b3bf36735c90cul, 0xd9d5d9fd5010b366ul},  // 112
    {0x258921cb955e7693ul, 0xda3ee7f38e181ed0ul},  // 113
    {0x257741a2ac9170aful, 0xdaa708f58014d37cul},  // 114
    {0x25659a3711bc827dul, 0xdb0e4126bcc86bd7ul},  // 115
    {0x25542a50f84b9c39ul, 0xdb74948f5532da4bul},  // 116
    {0x2542f0c20000377dul, 0xdbda071cc67e6db5ul},  // 117
    {0x2531ec64d772bd64ul, 0xdc3e9ca2e1a05533ul},  // 118
    {0x25211c1ce2fb5a6eul, 0xdca258dca9331635ul},  // 119
    {0x25107ed5e7c3ec3bul, 0xdd053f6d26089673ul},  // 120
    {0x25001383bac8a744ul, 0xdd6753e032ea0efeul},  // 121
    {0x24efd921f390bce3ul, 0xddc899ab3ff56c5eul},  // 122
    {0x24dfceb3a26bb203ul, 0xde29142e0e01401ful},  // 123
    {0x24cff3430a0341a7ul, 0xde88c6b3626a72aaul},  // 124
    {0x24c045e15c149931ul, 0xdee7b471b3a9507dul},  // 125
    {0x24b0c5a679267ae2ul, 0xdf45e08bcf06554eul},  // 126
    {0x24a171b0b31461c8ul, 0xdfa34e1177c23362ul},  // 127
    {0x2492492492492492ul, 0xdffffffffffffffful},  // 128
    {0x24834b2c9d85cdfeul, 0xe05bf942dbbc2145ul},  // 129
    {0x247476f924137501ul, 0xe0b73cb42e16914cul},  // 130
    {0x2465cbc00a40cec0ul, 0xe111cd1d5133412eul},  // 131
    {0x245748bc980e0427ul, 0xe16bad3758efd873ul},  // 132
    {0x2448ed2f49eb0633ul, 0xe1c4dfab90aab5eful},  // 133
    {0x243ab85da36e3167ul, 0xe21d6713f453f356ul},  // 134
    {0x242ca99203ea8c18ul, 0xe27545fba4fe385aul},  // 135
    {0x241ec01b7cce4ea0ul, 0xe2cc7edf592262cful},  // 136
    {0x2410fb4da9b3b0fcul, 0xe323142dc8c66b55ul},  // 137
    {0x24035a808a0f315eul, 0xe379084815b5774cul},  // 138
    {0x23f5dd105c67ab9dul, 0xe3ce5d822ff4b643ul},  // 139
    {0x23e8825d7b05abb1ul, 0xe4231623369e78e5ul},  // 140
    {0x23db49cc3a0866feul, 0xe4773465d54aded7ul},  // 141
    {0x23ce32c4c6cfb9f5ul, 0xe4caba789e2b8687ul},  // 142
    {0x23c13cb308ab6ab7ul, 0xe51daa7e60fdd34cul},  // 143
    {0x23b4670682c0c709ul, 0xe570068e7ef5a1e7ul},  // 144
    {0x23a7b13237187c8bul, 0xe5c1d0b53bc09fcaul},  // 145
    {0x239b1aac8ac74728ul, 0xe6130af40bc0ecbful},  // 146
    {0x238ea2ef2b24c379ul, 0xe663b741df9c37c0ul},  // 147
    {0x23824976f4045a26ul, 0xe6b3d78b6d3b24fbul},  // 148
    {0x23760dc3d6e4d729ul, 0xe7036db376537b90ul},  // 149
    {0x2369ef58c30bd43eul, 0xe7527b930c965bf2ul},  // 150
    {0x235dedbb8e82aa1cul, 0xe7a102f9d39a9331ul},  // 151
    {0x23520874dfeb1ffdul, 0xe7ef05ae409a0288ul},  // 152
    {0x23463f1019228dd7ul, 0xe83c856dd81804b7ul},  // 153
    {0x233a911b42aa9b3cul, 0xe88983ed6985bae5ul},  // 154
    {0x232efe26f7cf33f9ul, 0xe8d602d948f83829ul},  // 155
    {0x232385c65381b485ul, 0xe92203d587039cc1ul},  // 156
    {0x2318278edde1b39bul, 0xe96d887e26cd57b7ul},  // 157
    {0x230ce3187a6c2be9ul, 0xe9b892675266f66cul},  // 158
    {0x2301b7fd56ca21bbul, 0xea03231d8d8224baul},  // 159
    {0x22f6a5d9da38341cul, 0xea4d3c25e68dc57ful},  // 160
    {0x22ebac4c9580d89ful, 0xea96defe264b59beul},  // 161
    {0x22e0caf633834bebul, 0xeae00d1cfdeb43cful},  // 162
    {0x22d601796a418886ul, 0xeb28c7f233bdd372ul},  // 163
    {0x22cb4f7aec6fd8b4ul, 0xeb7110e6ce866f2bul},  // 164
    {0x22c0b4a15b80d83eul, 0xebb8e95d3f7d9df2ul},  // 165
    {0x22b630953a28f77aul, 0xec0052b18b0e2a19ul},  // 166
    {0x22abc300df54ca7cul, 0xec474e39705912d2ul},  // 167
    {0x22a16b90698da5d2ul, 0xec8ddd448f8b845aul},  // 168
    {0x229729f1b2c83dedul, 0xecd4011c8f11979aul},  // 169
    {0x228cfdd444992f78ul, 0xed19bb053fb0284eul},  // 170
    {0x2282e6e94ccb8588ul, 0xed5f0c3cbf8fa470ul},  // 171
    {0x2278e4e392557ecful, 0xeda3f5fb9c415052ul},  // 172
    {0x226ef7776aa7fd29ul, 0xede87974f3c81855ul},  // 173
    {0x22651e5aaf5532d0ul, 0xee2c97d694adab3ful},  // 174
    {0x225b5944b40b4694ul, 0xee7052491d2c3e64ul},  // 175
    {0x2251a7ee3cdfcca5ul, 0xeeb3a9f01975077ful},  // 176
    {0x22480a1174e913d9ul, 0xeef69fea211b2627ul},  // 177
    {0x223e7f69e522683cul, 0xef393550f3aa6906ul},  // 178
    {0x223507b46b988abeul, 0xef7b6b399471103eul},  // 179
    {0x222ba2af32dbbb9eul, 0xefbd42b465836767ul},  // 180
    {0x22225019a9b4d16cul, 0xeffebccd41ffcd5cul},  // 181
    {0x22190fb47b1af172ul, 0xf03fda8b97997f33ul},  // 182
    {0x220fe14186679801ul, 0xf0809cf27f703d52ul},  // 183
    {0x2206c483d7c6b786ul, 0xf0c10500d63aa658ul},  // 184
    {0x21fdb93fa0e0ccc5ul, 0xf10113b153c8ea7bul},  // 185
    {0x21f4bf3a31bcdcaaul, 0xf140c9faa1e5439eul},  // 186
    {0x21ebd639f1d86584ul, 0xf18028cf72976a4eul},  // 187
    {0x21e2fe06597361a6ul, 0xf1bf311e95d00de3ul},  // 188
    {0x21da3667eb0e8ccbul, 0xf1fde3d30e812642ul},  // 189
    {0x21d17f282d1a300eul, 0xf23c41d42727c808ul},  // 190
    {0x21c8d811a3d3c9e1ul, 0xf27a4c0585cbf805ul},  // 191
    {0x21c040efcb50f858ul, 0xf2b803473f7ad0f3ul},  // 192
    {0x21b7b98f11b61c1aul, 0xf2f56875eb3f2614ul},  // 193
    {0x21af41bcd19739baul, 0xf3327c6ab49ca6c8ul},  // 194
    {0x21a6d9474c81adf0ul, 0xf36f3ffb6d916240ul},  // 195
    {0x219e7ffda5ad572aul, 0xf3abb3faa02166ccul},  // 196
    {0x219635afdcd3e46dul, 0xf3e7d9379f70166aul},  // 197
    {0x218dfa2ec92d0643ul, 0xf423b07e986aa967ul},  // 198
    {0x2185cd4c148e4ae2ul, 0xf45f3a98a20738a4ul},  // 199
    {0x217daeda36ad7a5cul, 0xf49a784bcd1b8afeul},  // 200
    {0x21759eac708452feul, 0xf4d56a5b33cec44aul},  // 201
    {0x216d9c96c7d490d4ul, 0xf510118708a8f8ddul},  // 202
    {0x2165a86e02cb358cul, 0xf54a6e8ca5438db1ul},  // 203
    {0x215dc207a3c20fdful, 0xf5848226989d33c3ul},  // 204
    {0x2155e939e51e8b37ul, 0xf5be4d0cb51434aaul},  // 205
    {0x214e1ddbb54cd933ul, 0xf5f7cff41e09aeb8ul},  // 206
    {0x21465fc4b2d68f98ul, 0xf6310b8f55304840ul},  // 207
    {0x213eaecd2893dd60ul, 0xf66a008e4788cbcdul},  // 208
    {0x21370ace09f681c6ul, 0xf6a2af9e5a0f0a08ul},  // 209
    {0x212f73a0ef6db7cbul, 0xf6db196a761949d9ul},  // 210
    {0x2127e92012e25004ul, 0xf7133e9b156c7be5ul},  // 211
    {0x21206b264c4a39a7ul, 0xf74b1fd64e0753c6ul},  // 212
    {0x2118f98f0e52c28ful, 0xf782bdbfdda6577bul},  // 213
    {0x211194366320dc66ul, 0xf7ba18f93502e409ul},  // 214
    {0x210a3af8e926bb78ul, 0xf7f1322182cf15d1ul},  // 215
    {0x2102edb3d00e29a6ul, 0xf82809d5be7072dbul},  // 216
    {0x20fbac44d5b6edc2ul, 0xf85ea0b0b27b2610ul},  // 217
    {0x20f4768a4348ad08ul, 0xf894f74b06ef8b40ul},  // 218
    {0x20ed4c62ea57b1f0ul, 0xf8cb0e3b4b3bbdb3ul},  // 219
    {0x20e62dae221c087aul, 0xf900e6160002ccfeul},  // 220
    {0x20df1a4bc4ba6525ul, 0xf9367f6da0ab2e9cul},  // 221
    {0x20d8121c2c9e506eul, 0xf96bdad2acb5f5eful},  // 222
    {0x20d1150031e51549ul, 0xf9a0f8d3b0e04fdeul},  // 223
    {0x20ca22d927d8f54dul, 0xf9d5d9fd5010b366ul},  // 224
    {0x20c33b88da7c29aaul, 0xfa0a7eda4c112ce6ul},  // 225
    {0x20bc5ef18c233bdful, 0xfa3ee7f38e181ed0ul},  // 226
    {0x20b58cf5f31e4526ul, 0xfa7315d02f20c7bdul},  // 227
    {0x20aec5793770a74dul, 0xfaa708f58014d37cul},  // 228
    {0x20a8085ef096d530ul, 0xfadac1e711c832d1ul},  // 229
    {0x20a1558b2359c4b1ul, 0xfb0e4126bcc86bd7ul},  // 230
    {0x209aace23fafa72eul, 0xfb418734a9008bd9ul},  // 231
    {0x20940e491ea988d7ul, 0xfb74948f5532da4bul},  // 232
    {0x208d79a5006d7a47ul, 0xfba769b39e49640eul},  // 233
    {0x2086eedb8a3cead3ul, 0xfbda071cc67e6db5ul},  // 234
    {0x20806dd2c486dcc6ul, 0xfc0c6d447c5dd362ul},  // 235
    {0x2079f67119059faeul, 0xfc3e9ca2e1a05533ul},  // 236
    {0x2073889d50e7bf63ul, 0xfc7095ae91e1c760ul},  // 237
    {0x206d243e9303d929ul, 0xfca258dca9331635ul},  // 238
    {0x2066c93c62170aa8ul, 0xfcd3e6a0ca8906c2ul},  // 239
    {0x2060777e9b0db0f6ul, 0xfd053f6d26089673ul},  // 240
    {0x205a2eed73563032ul, 0xfd3663b27f31d529ul},  // 241
    {0x2053ef71773d7e6aul, 0xfd6753e032ea0efeul},  // 242
    {0x204db8f388552ea9ul, 0xfd9810643d6614c3ul},  // 243
    {0x20478b5cdbe2bb2ful, 0xfdc899ab3ff56c5eul},  // 244
    {0x20416696f957cfbful, 0xfdf8f02086af2c4bul},  // 245
    {0x203b4a8bb8d356e7ul, 0xfe29142e0e01401ful},  // 246
    {0x2035372541ab0f0dul, 0xfe59063c8822ce56ul},  // 247
    {0x202f2c4e08fd6dccul, 0xfe88c6b3626a72aaul},  // 248
    {0x202929f0d04b99e9ul, 0xfeb855f8ca88fb0dul},  // 249
    {0x20232ff8a41b45ebul, 0xfee7b471b3a9507dul},  // 250
    {0x201d3e50daa036dbul, 0xff16e281db76303bul},  // 251
    {0x201754e5126d446dul, 0xff45e08bcf06554eul},  // 252
    {0x201173a1312ca135ul, 0xff74aef0efafadd7ul},  // 253
    {0x200b9a71625f3b13ul, 0xffa34e1177c23362ul},  // 254
    {0x2005c94216230568ul, 0xffd1be4c7f2af942ul},  // 255
    {0x1ffffffffffffffful, 0xfffffffffffffffful},  // 256
};

// floor((B^2 - 1) / d) - B for a normalised d.
constexpr limb invert_limb_exact(limb d) {
  // A normalised d lies between B / 2 and B - 1, which puts the quotient between B + 1 and 2B - 1.
  // The cast to a limb therefore drops exactly one B. A smaller d would give a quotient of 2B or
  // more, and the cast would lose more than the one B the formula subtracts. A zero d is a
  // division by zero, which stops constant evaluation.
  return limb(~dlimb(0) / d);  // the quotient is B + x; keep x
}

// Builds the row for one base. Powers of two and other bases fill limb_base with different things:
// a bit count per digit for the first, the largest power of the base that fits a limb for the
// second. Code that reads a row has to know which kind of base it has before it uses limb_base or
// limb_base_inverse.
constexpr nxn_bases_t make_entry(int base) {
  // The all-zero row is also the final result for an index that is not a usable base.
  nxn_bases_t e{0, 0, 0, 0, 0};
  // This test must come before the column lookups: base - 2 would be a negative index for 0 and 1,
  // and 255, one past the end, for 257. The table at the end of the file asks for all three of
  // these rows and gets zeros.
  if (base < 2 || base > 256) return e;
  // The literal columns start at base 2, hence the offset: base 10 reads element 8.
  e.log_base_2 = log_columns[base - 2].log_base_2;
  e.log2_base_by_8 = log_columns[base - 2].log2_base_by_8;
  // Clearing the lowest set bit leaves zero just for a power of two: 16 & 15 = 0, but 10 & 9 = 8.
  // Zero itself would also pass, but it has been returned above.
  if ((base & (base - 1)) == 0) {
    // k becomes the number of bits in one digit, from 1 for base 2 to 8 for base 256. The loop
    // ends because base is known to be a power of two here.
    int k = 0;
    while ((1 << k) != base) ++k;
    // Whole digits only. When k does not divide 64 some bits stay unused: base 8 has k = 3 and
    // gets 21 digits, which fill 63 bits.
    e.digits_per_limb = 64 / k;
    // This is the bit count, not a power of the base. For base 16 the power that matches 16 digits
    // would be 2^64, which does not fit a limb, so 4 is stored.
    e.limb_base = limb(k);
    // With a bit count in limb_base there is no divisor to invert, so the inverse stays zero.
    e.limb_base_inverse = 0;
    return e;
  }
  // Largest c with base^c < 2^64.
  limb p = 1;
  // Throughout the loop p = base^c, starting from base^0 = 1, so p and c must be updated together.
  int c = 0;
  // The product is formed in a double limb because it can pass 2^64; in one limb it would wrap and
  // the loop could run on with a wrong p. For base 10 the loop stops at c = 19, since 10^20
  // exceeds 2^64, while 10^19 still fits. Equality with 2^64 cannot occur, because a base that is
  // not a power of two has no power equal to one.
  while (dlimb(p) * limb(base) < (dlimb(1) << 64)) {
    // This one-limb product cannot wrap: the loop condition has just shown that it is below 2^64.
    p *= limb(base);
    ++c;
  }
  // Any number of c digits is below p, so a chunk of this many digits fits in one limb.
  e.digits_per_limb = c;
  e.limb_base = p;
  // p is at least 1, so the count is defined. It is also at most 7: the loop ended with p * base
  // >= 2^64 and base is below 256, hence p > 2^56.
  int shift = __builtin_clzl(p);
  // The inverse belongs to p shifted left until its top bit is set, while limb_base keeps p
  // unshifted. A division that uses the inverse must shift by the same count. For base 36, p =
  // 36^12 lies between 2^62 and 2^63, so the shift is 1; for base 10, p = 10^19 has its top bit
  // set already and the shift is 0.
  e.limb_base_inverse = invert_limb_exact(p << shift);
  return e;
}

// Digit values by character code, in two overlapping views. Indexing from 0 ignores letter case,
// so A and a are both 10. Indexing from 208 tells the cases apart: A to Z are 10 to 35 and a to z
// are 36 to 61.
struct DigitTable {
  // The second view needs 208 + 256 = 464 entries. The views share indices 208 to 255, which are
  // codes 208 to 255 in the first and codes 0 to 47 in the second. Neither range holds a digit or
  // a letter, so the shared entries are 255 for both. A larger overlap would fail, since the
  // character 0 has code 48 and already sits at index 256 in the second view.
  unsigned char v[464];
};
// Fills both views in one pass over the digits and one over the letters.
constexpr DigitTable make_digit_values() {
  DigitTable t{};
  // Every entry is first marked as no digit, so this must run before the loops below overwrite the
  // valid ones. The marker 255 is above the largest real digit value, 61.
  for (auto& x : t.v) x = 255;
  for (int c = 0; c < 10; ++c) {
    t.v['0' + c] = (unsigned char)c;
    t.v[208 + '0' + c] = (unsigned char)c;
  }
  // The offsets from A and a rely on each alphabet having consecutive codes, as in ASCII.
  for (int c = 0; c < 26; ++c) {
    t.v['A' + c] = (unsigned char)(10 + c);
    t.v['a' + c] = (unsigned char)(10 + c);
    t.v[208 + 'A' + c] = (unsigned char)(10 + c);
    // Lower case follows upper case here, so z gets 36 + 25 = 61, while in the first view it gets
    // 10 + 25 = 35.
    t.v[208 + 'a' + c] = (unsigned char)(36 + c);
  }
  return t;
}
// A compile-time constant, so that the checks below and the initialiser of the exported array can
// both read it.
constexpr DigitTable digit_values = make_digit_values();

// The checks below tie the computed rows to known numbers, so a mistake in make_entry stops the
// build instead of giving wrong conversions.
static_assert(make_entry(10).digits_per_limb == 19);
static_assert(make_entry(10).limb_base == 0x8ac7230489e80000ul);
static_assert(make_entry(10).limb_base_inverse == 0xd83c94fb6d2ac34aul);
static_assert(make_entry(3).limb_base_inverse == 0x846d550e37b5063dul);
// Of the three inverses checked, this is the one whose power has to be shifted first; the powers
// for bases 3 and 10 already have their top bit set.
static_assert(make_entry(36).limb_base_inverse == 0xf24f62335024a295ul);
// Covers the power-of-two branch: 4 is the bits per digit, and 64 / 4 = 16 digits.
static_assert(make_entry(16).limb_base == 4 && make_entry(16).digits_per_limb == 16);
// The exact value for base 256 is 8 / 8 = 1, which would need 2^64, so the column holds all ones.
// It is also the last literal row, so a row lost from the list would show here.
static_assert(make_entry(256).log2_base_by_8 == ~limb(0));
// Checks both views at the end of the alphabet, and that the character just before A is still
// marked as no digit.
static_assert(digit_values.v['z'] == 35 && digit_values.v[208 + 'z'] == 61 &&
              digit_values.v[208 + 'Z'] == 35 && digit_values.v['@'] == 255);

}  // namespace
}  // namespace orvek

// Constant data, evaluated by the compiler: nothing runs at load.
#define ORVEK_ROW1(i) orvek::make_entry(i),
// Each single row brings its own trailing comma, so groups are written side by side without
// separators. Arguments are pasted without parentheses: a nested call becomes make_entry(0 + 16 +
// 4 + 1), which is right for sums, but an argument with an operator weaker than + would produce
// wrong indices.
#define ORVEK_ROW4(i) ORVEK_ROW1(i) ORVEK_ROW1(i + 1) ORVEK_ROW1(i + 2) ORVEK_ROW1(i + 3)
#define ORVEK_ROW16(i) ORVEK_ROW4(i) ORVEK_ROW4(i + 4) ORVEK_ROW4(i + 8) ORVEK_ROW4(i + 12)
#define ORVEK_ROW64(i) ORVEK_ROW16(i) ORVEK_ROW16(i + 16) ORVEK_ROW16(i + 32) ORVEK_ROW16(i + 48)

// Indexed directly by the base, so the order of the groups matters: row i must be make_entry(i).
// Four groups of 64 give rows 0 to 255 and two single rows give 256 and 257; rows 0, 1 and 257 are
// all zero. Too few initialisers would compile and leave zero rows at the end. constinit makes the
// build fail if a row stops being a constant expression.
constinit const nxn_bases_t nxn_bases[258] = {
    ORVEK_ROW64(0) ORVEK_ROW64(64) ORVEK_ROW64(128) ORVEK_ROW64(192) ORVEK_ROW1(256) ORVEK_ROW1(257)};

// The same doubling scheme as for the base rows, here copying single bytes out of digit_values.
#define ORVEK_DIGIT1(i) orvek::digit_values.v[i],
#define ORVEK_DIGIT4(i) ORVEK_DIGIT1(i) ORVEK_DIGIT1(i + 1) ORVEK_DIGIT1(i + 2) ORVEK_DIGIT1(i + 3)
#define ORVEK_DIGIT16(i) ORVEK_DIGIT4(i) ORVEK_DIGIT4(i + 4) ORVEK_DIGIT4(i + 8) ORVEK_DIGIT4(i + 12)
#define ORVEK_DIGIT64(i) ORVEK_DIGIT16(i) ORVEK_DIGIT16(i + 16) ORVEK_DIGIT16(i + 32) ORVEK_DIGIT16(i + 48)

// Seven groups of 64 and one of 16 make 448 + 16 = 464 entries, the same length as DigitTable. If
// the overlap offset or that length changes, this bound and the group list have to change with it;
// a list that is too short would leave zeros, which read as the valid digit 0 and not as the
// marker 255.
constinit const unsigned char onx_digit_value_tab[464] = {
    ORVEK_DIGIT64(0) ORVEK_DIGIT64(64) ORVEK_DIGIT64(128) ORVEK_DIGIT64(192) ORVEK_DIGIT64(256)
    ORVEK_DIGIT64(320) ORVEK_DIGIT64(384) ORVEK_DIGIT16(448)};
