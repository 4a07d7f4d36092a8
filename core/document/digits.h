#pragma once
// Decimal digit helpers shared by the parser and number reading: both read long
// runs of digits eight at a time.

#include <cstdint>
#include <cstring>

namespace quillon {

inline constexpr std::uint64_t kPow10u[] = {1ull,
                                            10ull,
                                            100ull,
                                            1000ull,
                                            10000ull,
                                            100000ull,
                                            1000000ull,
                                            10000000ull,
                                            100000000ull,
                                            1000000000ull,
                                            10000000000ull,
                                            100000000000ull,
                                            1000000000000ull,
                                            10000000000000ull,
                                            100000000000000ull,
                                            1000000000000000ull,
                                            10000000000000000ull,
                                            100000000000000000ull,
                                            1000000000000000000ull,
                                            10000000000000000000ull};

// True when the eight bytes at p are all ASCII digits.
inline bool eight_digits_at(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return ((v & 0xF0F0F0F0F0F0F0F0ull) | (((v + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) ==
         0x3333333333333333ull;
}

// Eight ASCII digits as their value, in a few multiplications.
inline std::uint32_t eight_digits_value(const char* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  v -= 0x3030303030303030ull;
  v = v * 10 + (v >> 8);
  v = (((v & 0x000000FF000000FFull) * 0x000F424000000064ull) +
       (((v >> 16) & 0x000000FF000000FFull) * 0x0000271000000001ull)) >>
      32;
  return static_cast<std::uint32_t>(v);
#else
  std::uint32_t v = 0;
  for (int i = 0; i < 8; ++i) v = v * 10 + static_cast<std::uint32_t>(p[i] - '0');
  return v;
#endif
}

// Writes v < 10^8 as eight ASCII digits (leading zeros included) at p,
// splitting it in lanes of one 64-bit word instead of dividing digit by digit.
inline void write_eight_digits(char* p, std::uint32_t v) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // Two lanes of four digits, then four of two, then eight of one; each
  // division is a multiply and shift exact for the lane's range.
  std::uint64_t fours = (v / 10000) | (static_cast<std::uint64_t>(v % 10000) << 32);
  std::uint64_t high = ((fours * 10486) >> 20) & 0x0000007F0000007Full;  // ÷100 below 10^4
  std::uint64_t twos = ((fours - 100 * high) << 16) | high;
  std::uint64_t tens = ((twos * 103) >> 10) & 0x000F000F000F000Full;  // ÷10 below 100
  std::uint64_t ascii = (tens | ((twos - 10 * tens) << 8)) + 0x3030303030303030ull;
  std::memcpy(p, &ascii, 8);
#else
  for (int i = 7; i >= 0; --i) {
    p[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
#endif
}

}  // namespace quillon
