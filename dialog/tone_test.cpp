#include "tone.h"

#include <gtest/gtest.h>

#include "platform/fake.h"

namespace {

bool operator==(const portio& a, const portio& b) {
  return a.out == b.out && a.port == b.port && a.value == b.value;
}

}  // namespace

TEST(tone, programs_the_timer_and_gates_the_speaker_around_the_wait) {
  for (long ms : {100L, 0L, -5L}) {
    fakeports(0xA4);  // the other bits of port 0x61 must survive
    tone(440, ms);
    const portio want[] = {
        {true, 0x43, 0xB6},  {true, 0x42, 0x97}, {true, 0x42, 0x0A},
        {false, 0x61, 0xA4}, {true, 0x61, 0xA7}, {false, 0x61, 0xA7},
        {true, 0x61, 0xA4},
    };
    ASSERT_EQ(nportio, std::size(want)) << ms;
    for (std::size_t i = 0; i < nportio; ++i)
      EXPECT_TRUE(portlog[i] == want[i]) << "access " << i << " ms " << ms;
  }
}

TEST(tone, below_19_hz_there_is_no_divisor_and_no_sound) {
  for (int f : {0, 18, -440}) {
    fakeports(0);
    tone(f, 10);
    EXPECT_EQ(nportio, 0u) << f;
  }
}
