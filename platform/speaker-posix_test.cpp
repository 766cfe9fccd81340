#include "speaker.h"

#include <gtest/gtest.h>

#include "testio.h"

namespace {

bool tty = false;

}  // namespace

bool outtty() {
  return tty;
}

// Standard output is captured in a file here, where the console's tone
// generator is out of reach, as on any terminal emulator: a tone is the
// bell, once, and silence writes nothing.
TEST(speaker, without_a_tone_generator_a_terminal_rings_its_bell_once) {
  const auto tone = [] {
    speaker(2711);
    speaker(0);
  };
  tty = true;
  EXPECT_EQ(captured(tone), "\a");
  tty = false;
  EXPECT_EQ(captured(tone), "");
}
