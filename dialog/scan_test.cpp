/*
 * Compares the text that scanned gives with the C library's reading of the whole input, on random
 * short strings and on long mantissas, and then checks fixed cases around a rounding tie and long
 * runs of zeros. The helper scan resets the state, feeds it character by character and returns a
 * pointer into that same state, so a text must be used before the next scan with the same numscan.
 */
#include "scan.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

const char* scan(const std::string& in, bool real, numscan& s) {
  scanbegin(s, real);
  for (char c : in) scanput(&s, c);
  return scanned(s);
}

// Compares the bits, so 0.0 and -0.0 differ. Two NaNs count as the same when their signs agree,
// whatever their other bits.
bool same(double a, double b) {
  if (std::isnan(a) || std::isnan(b))
    return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// Where the whole answer is a number the C library can read itself, the
// short text must read to the very same value.
TEST(scan, the_short_text_reads_as_the_whole_answer) {
  // The fixed seed makes a failure repeatable.
  std::mt19937 rng(20261221);
  const std::string alphabet = "0123456789000.+-eEpPxXinfatyINFAN() ,";
  numscan s;
  for (int i = 0; i < 300000; ++i) {
    std::string in;
    for (int n = 1 + static_cast<int>(rng() % 14); n > 0; --n)
      in += alphabet[rng() % alphabet.size()];
    const char* text = scan(in, true, s);
    char* end;
    const double whole = std::strtod(in.c_str(), &end);
    // A null text is not held against strtod, because the rules differ: strtod reads "1e" as 1,
    // while scanned gives null.
    if (text) {
      ASSERT_NE(end, in.c_str()) << in;
      ASSERT_TRUE(same(std::strtod(text, nullptr), whole)) << in << " " << text;
      const float f = std::strtof(in.c_str(), nullptr);
      ASSERT_TRUE(same(std::strtof(text, nullptr), f)) << in;
    }
    text = scan(in, false, s);
    const long long ll = std::strtoll(in.c_str(), &end, 10);
    // Decimal integers have no such half-finished forms, so here both must agree on whether there
    // is a number at all.
    ASSERT_EQ(text != nullptr, end != in.c_str()) << in;
    if (text) {
      ASSERT_EQ(std::strtoll(text, nullptr, 10), ll) << in;
      ASSERT_EQ(std::strtoull(text, nullptr, 10),
                std::strtoull(in.c_str(), nullptr, 10))
          << in;
    }
  }
}

// Mantissas far longer than the digits kept, around every kind of exponent.
TEST(scan, long_mantissas_round_as_the_whole) {
  std::mt19937 rng(7);
  numscan s;
  for (int i = 0; i < 2000; ++i) {
    std::string in = rng() % 2 ? "-" : "";
    const int lead = static_cast<int>(rng() % 400);
    in += std::string(lead, '0');
    // Lengths from 700 to 1599 fall on both sides of the 800 digits kept.
    const int len = 700 + static_cast<int>(rng() % 900);
    for (int k = 0; k < len; ++k) {
      // Long runs of one digit make ties and near-ties likely.
      const char d = rng() % 8 ? (k % 2 ? '9' : '0') : char('0' + rng() % 10);
      in += d;
      // The position is drawn anew for each digit, so there may be no point, one or several; a
      // second point ends the number for both readers.
      if (k == static_cast<int>(rng() % 50)) in += '.';
    }
    if (rng() % 2)
      in += "e" + std::to_string(static_cast<int>(rng() % 1400) - 1000);
    const char* text = scan(in, true, s);
    ASSERT_NE(text, nullptr) << i;
    ASSERT_TRUE(
        same(std::strtod(text, nullptr), std::strtod(in.c_str(), nullptr)))
        << i;
    ASSERT_TRUE(
        same(std::strtof(text, nullptr), std::strtof(in.c_str(), nullptr)))
        << i;
  }
}

TEST(scan, a_digit_far_beyond_a_tie_still_breaks_it) {
  // This is 1 + 2 to the -53, exactly halfway between 1 and the next double, so it rounds to the
  // even neighbour 1.0. In the second check the final 1 lies beyond the digits kept, and the
  // sticky mark alone tips the result upwards.
  const std::string tie =
      "1.00000000000000011102230246251565404236316680908203125";
  numscan s;
  EXPECT_EQ(std::strtod(scan(tie, true, s), nullptr), 1.0);
  EXPECT_EQ(
      std::strtod(scan(tie + std::string(3000, '0') + "1", true, s), nullptr),
      std::nextafter(1.0, 2.0));
  EXPECT_EQ(std::strtod(scan("0x" + std::string(3000, '0') + "1p3", true, s),
                        nullptr),
            8.0);
  // Each hex zero after the 1 is worth four binary places: 3000 of them multiply by 2 to the
  // 12000, which p-12000 cancels.
  EXPECT_EQ(
      std::strtod(scan("0x1" + std::string(3000, '0') + "p-12000", true, s),
                  nullptr),
      1.0);
}
