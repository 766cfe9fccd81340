#include "clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// The alarm's length is counted on this clock, so it must count
// milliseconds, from about the start of the program.
TEST(msclock, counts_milliseconds_from_the_start) {
  const long t0 = msclock();
  EXPECT_GE(t0, 0);
  EXPECT_LT(t0, 60000);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const long t1 = msclock();
  // A truncated count can lose one, and a busy machine may oversleep.
  EXPECT_GE(t1 - t0, 199);
  EXPECT_LT(t1 - t0, 5000);
}
