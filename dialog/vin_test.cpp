/*
 * Runs vin on canned input and compares the stored value and, in many cases, the exact bytes
 * printed, first for the different kinds of target and then for unusual input such as unknown
 * specifications, very long lines, NUL bytes and a stop while waiting. The helpers ask and asktwo
 * present the input as redirected, so the echoed answer is part of the expected output; the
 * terminal test calls answered itself. Targets are often reused, so a value left from an earlier
 * call shows whether the next one stored anything.
 */
#include "vin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/terminal.h"
#include "platform/testio.h"
#include "testmsg.h"

namespace {

// Runs vin with the given answers as standard input (not a terminal) and
// returns what it printed.
template <class T>
std::string ask(const std::string& in, T& target, const char* spec, double def,
                const char* units = "", const char* label = "x") {
  return answered(in, [&] { vin(label, &target, spec, def, units); });
}

// Runs vin for the doubles a and b, both with the default 1, with the
// given answers as standard input, and returns what it printed.
std::string asktwo(const std::string& in, double& a, double& b) {
  // Both questions draw on the same input, so a first question that took too much or too little of
  // it would spoil the second answer.
  return answered(in, [&] {
    vin("a", &a, "lf", 1.0, "");
    vin("b", &b, "lf", 1.0, "");
  });
}

constexpr double inf = std::numeric_limits<double>::infinity();

}  // namespace

TEST(vin, prompt_shows_the_default_and_units_and_echoes_the_answer) {
  double d = 0;
  EXPECT_EQ(ask("12.5\n", d, "lf", 30.0, "deg", "degrees"),
            "degrees [30 deg] ? 12.5\n");
  EXPECT_EQ(d, 12.5);
  EXPECT_EQ(ask("\n", d, "lf", 5.0, "", "Distance between sine bar rolls"),
            "Distance between sine bar rolls [5] ? \n");
  EXPECT_EQ(d, 5.0);
  // At the end of input only the line end is echoed.
  EXPECT_EQ(ask("", d, "lf", 30.0, "deg", "degrees"), "degrees [30 deg] ? \n");
  EXPECT_EQ(d, 30.0);
}

// A terminal shows what is typed itself, but not the end of input.
TEST(vin, on_a_terminal_only_the_end_of_input_is_echoed) {
  double d = 0;
  const auto typed = [&](const std::string& in) {
    return answered(
        in, [&] { vin("x", &d, "lf", 30.0, ""); }, true);
  };
  EXPECT_EQ(typed("12.5\n"), "x [30] ? ");
  EXPECT_EQ(d, 12.5);
  EXPECT_EQ(typed(""), "x [30] ? \n");
  EXPECT_EQ(d, 30.0);
}

TEST(vin, doubles_scan_as_scanf_would) {
  // A wanted 30 means that the answer held no value and the default was stored. "infin" stops
  // between "inf" and "infinity", and "1e" lacks its exponent digit; neither falls back on the
  // shorter number. "1,234" simply ends at the comma.
  const struct {
    const char* in;
    double want;
  } cases[] = {
      {"\n", 30.0},          {"12.5\n", 12.5},      {"abc\n", 30.0},
      {"2.5 inches\n", 2.5}, {"   \n", 30.0},       {"  7\n", 7.0},
      {"1,234\n", 1.0},      {"1e\n", 30.0},        {"1e+\n", 30.0},
      {"1e3\n", 1000.0},     {"1e999\n", inf},      {"-1e999\n", -inf},
      {"inf\n", inf},        {"-Infinity\n", -inf}, {"infin\n", 30.0},
      {"0x1p-3\n", 0.125},   {"0x\n", 30.0},        {"0x1p\n", 30.0},
      {"+.5\n", 0.5},        {".\n", 30.0},         {"-\n", 30.0},
      {"12.5\r\n", 12.5},    {"1e-999\n", 0.0},     {"\t\v\f 4\n", 4.0},
  };
  for (const auto& c : cases) {
    // -1 is none of the wanted results, so a target left unwritten would be noticed.
    double d = -1;
    ask(c.in, d, "lf", 30.0);
    EXPECT_EQ(d, c.want) << c.in;
  }
  for (const char* in : {"nan\n", "-NaN\n", "nan(12ab_)\n"}) {
    double d = 0;
    ask(in, d, "lf", 30.0);
    EXPECT_TRUE(std::isnan(d)) << in;
  }
  double d = 0;
  // The parenthesis is not closed, so the number is unfinished and the default is taken.
  ask("nan(\n", d, "lf", 30.0);
  EXPECT_EQ(d, 30.0);
  ask("-0\n", d, "lf", 30.0);
  EXPECT_EQ(d, 0.0);
  // -0.0 compares equal to 0.0, so the sign needs a check of its own.
  EXPECT_TRUE(std::signbit(d));
}

TEST(vin, integers_are_cut_to_their_type_width) {
  std::int16_t i = 0;
  EXPECT_EQ(ask("\n", i, "d", 7.9), "x [7] ? \n");
  EXPECT_EQ(i, 7);
  // The grouping comma is for display only: typed back, it ends the number, and 1 is stored
  // instead of 1234.
  EXPECT_EQ(ask("1,234\n", i, "d", 1234.0), "x [1,234] ? 1,234\n");
  EXPECT_EQ(i, 1);
  // 70000 - 65536 = 4464; defaults and typed answers are cut to 16 bits alike.
  EXPECT_EQ(ask("\n", i, "d", 70000.0), "x [4,464] ? \n");
  EXPECT_EQ(i, 4464);
  ask("70000\n", i, "d", 0);
  EXPECT_EQ(i, 4464);
  ask("-1.5\n", i, "d", 0);
  EXPECT_EQ(i, -1);

  std::uint16_t u = 0;
  // -1 modulo 65536 is 65535, and the prompt already shows the converted default.
  EXPECT_EQ(ask("\n", u, "u", -1.0), "x [65,535] ? \n");
  EXPECT_EQ(u, 65535);
  ask("-1\n", u, "u", 0);
  EXPECT_EQ(u, 65535);

  std::int16_t s = 0;
  // The "h" types are shown without the grouping commas that "d" and "u" get.
  EXPECT_EQ(ask("\n", s, "hd", 1234.0), "x [1234] ? \n");
  EXPECT_EQ(s, 1234);
  std::uint16_t us = 0;
  EXPECT_EQ(ask("\n", us, "hu", 65535.0), "x [65535] ? \n");
  EXPECT_EQ(us, 65535);
  ask("70000\n", us, "hu", 0);
  EXPECT_EQ(us, 4464);

  std::int32_t l = 0;
  ask("99999999999999999999\n", l, "ld", 0);  // saturates, then is cut
  // strtoll stops at 2 to the 63 minus 1, whose low 32 bits are all ones, which is -1 when signed.
  EXPECT_EQ(l, -1);
  ask("-2147483648\n", l, "ld", 0);
  EXPECT_EQ(l, INT32_MIN);
  std::uint32_t ul = 0;
  // This is 2 to the 32 plus 1, so the low 32 bits leave 1.
  ask("4294967297\n", ul, "lu", 0);
  EXPECT_EQ(ul, 1u);
  ask("100000000000000000000\n", ul, "lu", 0);  // 21 digits saturate too
  EXPECT_EQ(ul, 4294967295u);
}

TEST(vin, defaults_without_a_whole_part_become_zero) {
  // 1e30 does have a whole part, but it is a multiple of 65536, so its low 16 bits are zero as
  // well.
  const double defaults[] = {std::nan(""), inf, -inf, 1e30};
  for (double def : defaults) {
    std::int16_t i = 5;
    EXPECT_EQ(ask("\n", i, "d", def), "x [0] ? \n") << def;
    EXPECT_EQ(i, 0) << def;
  }
}

TEST(vin, chars_take_the_first_character_blank_included) {
  std::int8_t c = 0;
  EXPECT_EQ(ask("\n", c, "c", 65.0), "x [A] ? \n");
  EXPECT_EQ(c, 'A');
  // A char answer bypasses the number scanner, so a leading blank is the answer and is not
  // skipped.
  ask(" b\n", c, "c", 65.0);
  EXPECT_EQ(c, ' ');
  ask("q\n", c, "c", 65.0);
  EXPECT_EQ(c, 'q');
}

TEST(vin, floats_are_rounded_once) {
  float f = 0;
  EXPECT_EQ(ask("\n", f, "f", 0.1), "x [0.1] ? \n");
  EXPECT_EQ(f, 0.1f);
  // 2 to the 24 plus 1 lies halfway between two floats and goes to the even one, 16777216.
  ask("16777217\n", f, "f", 0);
  EXPECT_EQ(f, 16777216.0f);
  ask("1e39\n", f, "f", 0);
  EXPECT_EQ(f, std::numeric_limits<float>::infinity());
}

TEST(vin, text_targets_keep_their_content_on_an_empty_answer) {
  char t[vinstr] = "abc";
  // The units "mm" do not appear, since a text prompt shows just the present content.
  EXPECT_EQ(ask("\n", t, "s", 0, "mm"), "x [abc] ? \n");
  EXPECT_STREQ(t, "abc");
  ask("def ghi\n", t, "s", 0, "mm");
  EXPECT_STREQ(t, "def ghi");
  ask(std::string(100, 'z') + "\n", t, "s", 0);
  EXPECT_EQ(std::strlen(t), vinstr - 1);
  // The shorter answer must bring its own NUL, or the z's of the previous one would show behind
  // it.
  ask("xy\n", t, "s", 0);
  EXPECT_STREQ(t, "xy");
}

TEST(vin, a_spec_it_cannot_classify_reads_nothing) {
  double d = 3;
  // The label and bracket are printed before the specification is classified, so both messages
  // follow an open bracket.
  EXPECT_EQ(ask("12\n", d, "q", 5.0, "deg"), "x [" + cferror + "VIN ERROR\n");
  EXPECT_EQ(d, 3);
}

TEST(vin, long_lines_are_read_whole) {
  // Nothing of a long line is left for the next answer, and a number
  // behind any number of blanks is still read.
  const std::string in =
      std::string(100000, '9') + "\n" + std::string(10000, ' ') + "12.5\n";
  double a = 0;
  double b = 0;
  const std::string out = asktwo(in, a, b);
  EXPECT_EQ(a, inf);
  EXPECT_EQ(b, 12.5);
  // The first 100,001 bytes are the nines and their newline. The echo is complete although the
  // scanner keeps no more than 800 digits.
  EXPECT_EQ(out,
            "a [1] ? " + in.substr(0, 100001) + "b [1] ? " + in.substr(100001));
}

TEST(vin, numbers_longer_than_any_room_are_read_whole) {
  const std::string zeros(5000, '0');
  // The zeros cancel against the exponent or carry no weight: 1 followed by 5000 zeros, times 10
  // to the -5000, is 1, and an exponent of 5000 zeros and a 1 is just 1, giving -50.
  const struct {
    std::string in;
    double want;
  } reals[] = {
      {"1" + zeros + "e-5000\n", 1.0},
      {"0." + zeros + "1e5001\n", 1.0},
      {zeros + "12.5\n", 12.5},
      {"-" + zeros + "5e" + zeros + "1\n", -50.0},
      {"1e" + zeros + "\n", 1.0},
  };
  for (const auto& c : reals) {
    double d = 0;
    ask(c.in, d, "lf", 30.0);
    EXPECT_EQ(d, c.want) << c.in.substr(0, 20);
  }
  // Leading zeros do not use up the 25 digits kept of an integer, so 70000 arrives whole and is
  // then cut to 4464.
  std::int16_t i = 0;
  ask(zeros + "70000\n", i, "hd", 0);
  EXPECT_EQ(i, 4464);
  ask("-" + zeros + "5\n", i, "d", 0);
  EXPECT_EQ(i, -5);
}

TEST(vin, an_answer_ends_at_a_nul_byte) {
  // The literal is split so that \0 and 7 are not read as one octal escape. The length 5 carries
  // the NUL along and leaves out the last newline, so the 8 is ended by the end of input.
  const std::string in(
      "5\0"
      "7\n8\n",
      5);
  double a = 0;
  double b = 0;
  asktwo(in, a, b);
  // The NUL ends the number but not the line: the 7 is read and dropped, and the next answer
  // starts at 8.
  EXPECT_EQ(a, 5.0);
  EXPECT_EQ(b, 8.0);
}

TEST(vin, after_a_stop_the_prompt_is_shown_again_whole) {
  double d = 0;
  fakestop();
  // The second prompt is rebuilt by vin's callback from the kept question, with label, default and
  // units.
  EXPECT_EQ(ask("12.5\n", d, "lf", 30.0, "deg", "degrees"),
            "degrees [30 deg] ? degrees [30 deg] ? 12.5\n");
  std::int16_t i = 0;
  fakestop();
  EXPECT_EQ(ask("\n", i, "d", 1234.0, "", "count"),
            "count [1,234] ? count [1,234] ? \n");
  char text[vinstr] = "abc";
  fakestop();
  EXPECT_EQ(ask("xyz\n", text, "s", 0, "mm", "name"),
            "name [abc] ? name [abc] ? xyz\n");
  // With the answer in, the question is gone (and with it the prompt on
  // vin's stack): a stop shows nothing.
  fakestop();
  fakein("", 0);
  EXPECT_EQ(captured([] { inbyte(); }), "");
}
