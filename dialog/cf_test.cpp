/*
 * Checks codes and conversion letters on fixed specifications; captured collects what cf prints,
 * so the message is compared along with the result.
 */
#include "cf.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testio.h"
#include "testmsg.h"

TEST(cf, classifies_by_the_letters_it_holds) {
  const struct {
    const char* spec;
    int code;
  } cases[] = {
      {"lf", 9},    {"f", 8},  {"ld", 6},     {"lu", 7}, {"hd", 2}, {"hu", 3},
      {"d", 4},     {"c", 0},  {"%s = ", 1},  {"u", 5},  {"i", 4},  {"le", 9},
      {"%.4lf", 9}, {"Lg", 9}, {"lf deg", 9}, {"hf", 6},
  };
  for (const auto& c : cases) {
    int code = 0;
    EXPECT_EQ(captured([&] { code = cf(c.spec); }), "") << c.spec;
    EXPECT_EQ(code, c.code) << c.spec;
  }
}

// Size letters count even when no type was found: "h" takes 2 from the starting -1 and gives -3.
TEST(cf, a_spec_without_a_type_letter_is_reported) {
  for (const auto& [spec, code] : {std::pair{"q", -1}, {"h", -3}, {"", -1}}) {
    int got = 0;
    EXPECT_EQ(captured([&got, spec = spec] { got = cf(spec); }), cferror)
        << spec;
    EXPECT_EQ(got, code) << spec;
  }
}

TEST(convch, looks_past_the_words_ahead_of_a_complete_format) {
  EXPECT_STREQ(convch("lf"), "f");
  // The pointer returned runs on to the end of the spec, so the comparison covers the rest of the
  // text too.
  EXPECT_STREQ(convch("le deg"), "e deg");
  EXPECT_STREQ(convch("Force %.2lf lb"), "f lb");
  EXPECT_EQ(convch("d"), nullptr);
}
