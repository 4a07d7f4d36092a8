#include "core/common/utf8_blocks.h"

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace quillon {

namespace {

// The table method of Keiser and Lemire ("Validating UTF-8 in less than one
// instruction per byte", 2021): each byte and the one before it select error
// classes from three 16-entry tables, whose AND is non-zero exactly where the
// pair is not valid UTF-8; the bytes that must be third and fourth bytes of a
// character are checked apart.
constexpr std::uint8_t kTooShort = 1 << 0;    // lead then no continuation
constexpr std::uint8_t kTooLong = 1 << 1;     // ASCII then continuation
constexpr std::uint8_t kOverlong3 = 1 << 2;   // E0 80..9F
constexpr std::uint8_t kTooLarge = 1 << 3;    // F4 90..BF, F5..FF
constexpr std::uint8_t kSurrogate = 1 << 4;   // ED A0..BF
constexpr std::uint8_t kOverlong2 = 1 << 5;   // C0, C1
constexpr std::uint8_t kTooLarge1000 = 1 << 6;  // F5..FF 80..8F
constexpr std::uint8_t kOverlong4 = 1 << 6;   // F0 80..8F
constexpr std::uint8_t kTwoConts = 1 << 7;    // continuation then continuation
constexpr std::uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

#define QUILLON_SSSE3 __attribute__((target("ssse3")))

QUILLON_SSSE3 inline __m128i table(const std::uint8_t (&t)[16]) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
}

QUILLON_SSSE3 inline __m128i high_nibbles(__m128i v) { return _mm_and_si128(_mm_srli_epi16(v, 4), _mm_set1_epi8(0x0F)); }

// Error classes of each byte with the byte before it (the last of `previous`
// for the first).
QUILLON_SSSE3 inline __m128i block_errors(__m128i input, __m128i previous) {
  static constexpr std::uint8_t kByte1High[16] = {
      kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,  // 0___
      kTwoConts, kTwoConts, kTwoConts, kTwoConts,                                      // 10__
      kTooShort | kOverlong2,                                                          // 1100
      kTooShort,                                                                       // 1101
      kTooShort | kOverlong3 | kSurrogate,                                             // 1110
      kTooShort | kTooLarge | kTooLarge1000 | kOverlong4,                              // 1111
  };
  static constexpr std::uint8_t kByte1Low[16] = {
      kCarry | kOverlong3 | kOverlong2 | kOverlong4,  // ____0000
      kCarry | kOverlong2,                            // ____0001
      kCarry,
      kCarry,
      kCarry | kTooLarge,                  // ____0100
      kCarry | kTooLarge | kTooLarge1000,  // ____0101 and up
      kCarry | kTooLarge | kTooLarge1000,
      kCarry | kTooLarge | kTooLarge1000,
      kCarry | kTooLarge | kTooLarge1000,
      kCarry | kTooLarge | kTooLarge1000,
      kCarry | kTooLarge | kTooLarge1000,
      kCarry | kTooLarge | kTooLarge1000,
      kCarry | kTooLarge | kTooLarge1000,
      kCarry | kTooLarge | kTooLarge1000 | kSurrogate,  // ____1101
      kCarry | kTooLarge | kTooLarge1000,
      kCarry | kTooLarge | kTooLarge1000,
  };
  static constexpr std::uint8_t kByte2High[16] = {
      kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,  // 0___
      kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge1000 | kOverlong4,             // 1000
      kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge,                              // 1001
      kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,                              // 1010
      kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,                              // 1011
      kTooShort, kTooShort, kTooShort, kTooShort,                                              // 11__
  };
  const __m128i prev1 = _mm_alignr_epi8(input, previous, 15);
  const __m128i special = _mm_and_si128(
      _mm_and_si128(_mm_shuffle_epi8(table(kByte1High), high_nibbles(prev1)),
                    _mm_shuffle_epi8(table(kByte1Low), _mm_and_si128(prev1, _mm_set1_epi8(0x0F)))),
      _mm_shuffle_epi8(table(kByte2High), high_nibbles(input)));
  // Two continuations in a row are an error unless the byte two back leads a
  // three- or four-byte character, or the byte three back a four-byte one.
  const __m128i prev2 = _mm_alignr_epi8(input, previous, 14);
  const __m128i prev3 = _mm_alignr_epi8(input, previous, 13);
  const __m128i third = _mm_subs_epu8(prev2, _mm_set1_epi8(static_cast<char>(0xE0 - 0x80)));
  const __m128i fourth = _mm_subs_epu8(prev3, _mm_set1_epi8(static_cast<char>(0xF0 - 0x80)));
  const __m128i must_continue = _mm_and_si128(_mm_or_si128(third, fourth), _mm_set1_epi8(static_cast<char>(0x80)));
  return _mm_xor_si128(must_continue, special);
}

// Non-zero where the block ends inside a character: a lead byte among the last
// three that wants more bytes than remain.
QUILLON_SSSE3 inline __m128i incomplete_end(__m128i input) {
  const __m128i last_allowed = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                             static_cast<char>(0xF0 - 1), static_cast<char>(0xE0 - 1),
                                             static_cast<char>(0xC0 - 1));
  return _mm_subs_epu8(input, last_allowed);
}

// The running state of a check: the errors so far, the previous block, and
// whether that block ended inside a character.
struct BlockState {
  __m128i errors;
  __m128i previous;
  __m128i pending;
};

QUILLON_SSSE3 inline void check_block(BlockState& state, __m128i input) {
  if (_mm_movemask_epi8(input) == 0) {
    state.errors = _mm_or_si128(state.errors, state.pending);  // ASCII cannot finish a character
    state.pending = _mm_setzero_si128();
  } else {
    state.errors = _mm_or_si128(state.errors, block_errors(input, state.previous));
    state.pending = incomplete_end(input);
  }
  state.previous = input;
}

QUILLON_SSSE3 std::size_t valid_prefix_ssse3(const unsigned char* s, std::size_t n) {
  BlockState state{_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) check_block(state, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(state.errors, _mm_setzero_si128())) != 0xFFFF) return 0;
  // Valid but for a character the last block may leave unfinished: end
  // before its lead byte.
  std::size_t end = i;
  while (end > 0 && i - end < 3 && (s[end - 1] & 0xC0) == 0x80) --end;
  if (end > 0 && s[end - 1] >= 0xC0) --end;
  return end;
}

}  // namespace

bool utf8_blocks_available() {
  static const bool has_ssse3 = __builtin_cpu_supports("ssse3");
  return has_ssse3;
}

std::size_t valid_utf8_prefix(const unsigned char* s, std::size_t n) { return valid_prefix_ssse3(s, n); }

}  // namespace quillon

#else

namespace quillon {

bool utf8_blocks_available() { return false; }
std::size_t valid_utf8_prefix(const unsigned char*, std::size_t) { return 0; }

}  // namespace quillon

#endif
