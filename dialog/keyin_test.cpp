/*
 * Drives keyin with canned input, both as a terminal and as redirected input. The tests check the
 * code returned, the bytes printed, how much of the input is used up, and the prompt after a
 * simulated stop.
 */
#include "keyin.h"

#include <gtest/gtest.h>

#include <string>

#include "lnin.h"
#include "platform/testio.h"

namespace {

int key(const std::string& in, bool tty, std::string* out = nullptr) {
  int k = 0;
  const std::string o = answered(
      in, [&] { k = keyin("mode ? "); }, tty);
  if (out) *out = o;
  return k;
}

}  // namespace

TEST(keyin, codes_are_signed_bytes_with_letters_folded_to_lower_case) {
  // '@' and '[' are the neighbours of 'A' and 'Z' and must not be folded. The byte 0x82 is 130,
  // which as a signed byte is 130 - 256 = -126.
  const struct {
    const char* in;
    int want;
  } cases[] = {{"x", 'x'}, {"X", 'x'},     {"d", 'd'},  {"A", 'a'},
               {"Z", 'z'}, {"@", '@'},     {"[", '['},  {"\r", 13},
               {"", 13},   {"\x82", -126}, {"\xff", -1}};
  for (bool tty : {true, false})
    for (const auto& c : cases)
      EXPECT_EQ(key(c.in, tty), c.want) << c.in << " tty " << tty;
}

TEST(keyin, the_key_is_not_echoed_and_the_prompt_line_is_ended) {
  std::string out;
  key("x", true, &out);
  EXPECT_EQ(out, "mode ? \n");
  key("xyz\n", false, &out);
  EXPECT_EQ(out, "mode ? \n");
}

TEST(keyin, without_a_terminal_the_key_takes_a_whole_line) {
  EXPECT_EQ(key("\n", false), 13);
  // lnin drops the CR that ends a line, so the line is empty and the key stays at its starting
  // value 13.
  EXPECT_EQ(key("\r\n", false), 13);
  // The rest of the key's line is dropped; the next line is the next answer.
  const std::string in = "Xyz\nnext\n";
  int k = 0;
  char line[16];
  answered(in, [&] {
    k = keyin("mode ? ");
    lnin(line, sizeof line, false);
  });
  EXPECT_EQ(k, 'x');
  EXPECT_STREQ(line, "next");
}

TEST(keyin, after_a_stop_the_prompt_is_shown_again) {
  for (bool tty : {true, false}) {
    std::string out;
    fakestop();
    EXPECT_EQ(key("x\n", tty, &out), 'x');
    // The first prompt is keyin's own; the second comes from show, called back through inprompt.
    EXPECT_EQ(out, "mode ? mode ? \n") << "tty " << tty;
  }
}
