/*
 * Checks the exact text vpr prints, and the number of decimals ndec picks, against expected
 * results. Every vpr test goes through one helper, which turns a double into the type the spec
 * names, hands vpr its address and returns the captured output. The ndec test calls that function
 * directly, and so has to supply storage of the right type itself.
 */
#include "vpr.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "cf.h"
#include "ndec.h"
#include "platform/testio.h"
#include "testmsg.h"

namespace {

// What vpr prints for v, converted to the type that spec names.
std::string shown(const char* label, double v, const char* spec) {
  return bytype(cf(spec), [&](auto zero) {
    // Converting a double outside the range of an integer type is undefined, so a case's value
    // must fit the type its spec names.
    const auto x = static_cast<decltype(zero)>(v);
    return captured([&] { vpr(label, &x, spec); });
  });
}

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double qnan = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(vpr, shows_values_with_fewest_decimals_grouping_and_engineering_form) {
  // The 'e' in "deg" is found in the printed text, so "lf deg" gives the engineering form, while
  // inf is kept out by the isfinite check. For 0.0123 the mantissa starts as 1.23 with exponent -2
  // and steps to 12.3 with -3.
  const struct {
    double v;
    const char* spec;
    const char* want;
  } cases[] = {
      {5.0, "lf", "5"},
      {4.93468141, "lf", "4.93468141"},
      {30.0, "lf", "30"},
      {1.0 / 3, "lf", "0.333333333"},
      {0.0000000001, "lf", "0"},
      {0.1, "f", "0.1"},
      {1234567.5, "lf", "1,234,567.5"},
      {-1234.5, "lf", "-1,234.5"},
      {-123.4, "lf", "-123.4"},
      {3.14159, "%.4lf", "3.1416"},
      {12345.0, "le", "12.345 E3"},
      {12000.0, "le", "12 E3"},
      {0.0123, "le", "12.3 E-3"},
      {0.000123, "le", "123 E-6"},
      {-0.00123, "le", "-1.23 E-3"},
      {30.0, "lf deg", "30 E0 deg"},
      {1234, "d", "1,234"},
      {65535, "u", "65,535"},
      {1234567, "ld", "1,234,567"},
      {-1234, "hd", "-1234"},
      {65535, "hu", "65535"},
      {'A', "c", "A"},
      // Values the engineering rewrite and the grouping must survive.
      {0.0, "le", "0 E0"},
      {-0.0, "le", "0 E0"},
      {0.0, "f", "0"},
      {inf, "lf", "inf"},
      {-inf, "le", "-inf"},
      {inf, "lf deg", "inf deg"},
      {qnan, "lf", "nan"},
      {4.9406564584124654e-324, "le", "4.940656458 E-324"},
      {1e-310, "le", "100 E-312"},
      {1e300, "le", "1 E300"},
      {999.5, "%.0le", "999.5 E0"},
      {-2147483648.0, "ld", "-2,147,483,648"},
      {4294967295.0, "lu", "4,294,967,295"},
      {-128, "c", "\x80"},
      // Around powers of 1000, where the exponent steps by three.
      {1.0, "le", "1 E0"},
      {999.0, "le", "999 E0"},
      {1000.0, "le", "1 E3"},
      {999999.0, "le", "999.999 E3"},
      {1e6, "le", "1 E6"},
      {0.001, "le", "1 E-3"},
      {0.000999, "le", "999 E-6"},
      {1e-6, "le", "1 E-6"},
      // An upper-case E is an exponent form too.
      {12345.0, "lE", "12.345 E3"},
      {0.0000123, "G", "12.3 E-6"},
      {-1e9, "lG", "-1 E9"},
      {1234567.0, "lG", "1,234,567"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shown("", c.v, c.spec), c.want) << c.v << " " << c.spec;
}

TEST(vpr, the_largest_doubles_display_whole) {
  std::string want;
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.0f", -DBL_MAX);
  const std::string out = shown("", -DBL_MAX, "lf");
  for (char ch : out)
    if (ch != ',') want += ch;
  EXPECT_EQ(want, digits);
  // A sign, 309 digits and a comma for each full group of three after the first digit: 308 / 3 =
  // 102.
  EXPECT_EQ(out.size(), 1 + 309 + 102u);
  EXPECT_EQ(shown("", DBL_MAX, "%.10lf").size(), 309 + 102 + 11u);
}

TEST(vpr, label_and_newline) {
  EXPECT_EQ(shown("x", 0.25, "lf\n"), "x = 0.25\n");
  // The format rebuilt for a float or double keeps only what follows the conversion letter, so
  // this leading newline is lost and vpr adds one at the end.
  EXPECT_EQ(shown("", 0.25, "\nlf"), "0.25\n");
  EXPECT_EQ(shown("", 0.25, "lf"), "0.25");
  EXPECT_EQ(shown("x", 7, "d\n"), "x = 7\n");
}

TEST(vpr, a_spec_it_cannot_classify_prints_only_the_errors) {
  // The label is missing because vpr returns on an error before printing it.
  EXPECT_EQ(shown("x", 0.25, "q"), cferror + "vpr ERROR\n");
}

TEST(vpr, a_result_too_long_for_its_room_is_an_error_not_a_cut_value) {
  EXPECT_EQ(shown("", 1.0, "%.2000lf"), "vpr ERROR\n");
  // The room holds 1023 characters and the NUL.
  EXPECT_EQ(shown("", 1.0, "%.1021lf"), "1." + std::string(1021, '0'));
  EXPECT_EQ(shown("", 1.0, "%.1022lf"), "vpr ERROR\n");
  // The commas of the grouping count: 1e308 has 309 digits and 102 commas.
  EXPECT_EQ(shown("", 1e308, "%.611lf").size(), 1023u);
  // The 922 characters fit before grouping; the 102nd comma would make 1024 and leave no place for
  // the NUL, so group refuses it.
  EXPECT_EQ(shown("", 1e308, "%.612lf"), "vpr ERROR\n");
}

// With 'g' the precision counts significant digits, so 1234.5 needs 5. NaN and infinity never
// compare as close enough and give 10.
TEST(ndec, fewest_decimals_within_the_absolute_threshold) {
  const struct {
    double v;
    const char* spec;
    int want;
  } cases[] = {
      {5.0, "lf", 0},     {4.93468141, "lf", 8}, {1.0 / 3, "lf", 9},
      {2.0 / 3, "lf", 9}, {1e-10, "lf", 0},      {0.1, "f", 1},
      {qnan, "lf", 10},   {inf, "lf", 10},       {0.5, "le", 0},
      {1234.5, "lg", 5},
  };
  for (const auto& c : cases) {
    // ndec reads through an untyped pointer by the spec's type, so an "f" case must point at a
    // real float.
    const float f = static_cast<float>(c.v);
    const void* v = cf(c.spec) == tfloat ? static_cast<const void*>(&f)
                                         : static_cast<const void*>(&c.v);
    EXPECT_EQ(ndec(v, c.spec), c.want) << c.v << " " << c.spec;
  }
}
