#include "tone.h"

#include <gtest/gtest.h>

#include "platform/fake.h"

// The timer is given the pitch's divisor, and the speaker's gate stands
// open for the duration on the clock; the other bits of port 0x61 survive.
TEST(tone, programs_the_timer_and_gates_the_speaker_for_the_duration) {
  const struct {
    int freq;
    long ms;
    int divisor;
    long open;  // clock counts between the gate's opening and its closing
  } cases[] = {
      {440, 100, 2711, 100},
      {440, 1, 2711, 1},
      // The one reading that finds the time up comes after the opening.
      {440, 0, 2711, 1},
      {440, -5, 2711, 1},
      {19, 10, 62798, 10},  // the lowest pitch whose divisor fits 16 bits
      {20000, 10, 59, 10},
  };
  for (const auto& c : cases) {
    fakeports(0xA4);
    tone(c.freq, c.ms);
    const auto lo = static_cast<std::uint8_t>(c.divisor & 0xFF);
    const auto hi = static_cast<std::uint8_t>(c.divisor >> 8);
    const struct {
      bool out;
      int port;
      std::uint8_t value;
    } want[] = {
        {true, 0x43, 0xB6},  {true, 0x42, lo},   {true, 0x42, hi},
        {false, 0x61, 0xA4}, {true, 0x61, 0xA7}, {false, 0x61, 0xA7},
        {true, 0x61, 0xA4},
    };
    ASSERT_EQ(nportio, std::size(want)) << c.freq << " Hz " << c.ms << " ms";
    for (std::size_t i = 0; i < nportio; ++i) {
      EXPECT_EQ(portlog[i].out, want[i].out) << i;
      EXPECT_EQ(portlog[i].port, want[i].port) << i;
      EXPECT_EQ(portlog[i].value, want[i].value)
          << "access " << i << ", " << c.freq << " Hz " << c.ms << " ms";
    }
    EXPECT_EQ(portlog[6].ms - portlog[4].ms, c.open)
        << c.freq << " Hz " << c.ms << " ms";
  }
}

// The time passes in silence: the clock is read at the start and then
// until the duration is up.
TEST(tone, below_19_hz_there_is_no_divisor_and_no_sound) {
  for (int f : {18, 0, -440}) {
    fakeports(0);
    const long before = fakenow();
    tone(f, 10);
    EXPECT_EQ(nportio, 0u) << f;
    EXPECT_EQ(fakenow() - before, 1 + 10) << f;
  }
}
