#include "blocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/testio.h"
#include "testmsg.h"

TEST(blocks, preparation_keeps_the_stored_order_and_totals_the_set) {
  const auto stored = blk;
  blkprep();
  EXPECT_EQ(blk, stored);
  EXPECT_EQ(blk[0], 4.0);
  EXPECT_EQ(blk[nblk - 1], 0.05);
  for (int i = 0; i + 1 < nblk; ++i) EXPECT_GT(blk[i], blk[i + 1]) << i;
  EXPECT_EQ(blktot, std::nextafter(26.5295, 27.0));
}

TEST(blocks, preparation_sorts_a_table_out_of_order) {
  const auto stored = blk;
  std::swap(blk[3], blk[40]);
  std::swap(blk[0], blk[80]);
  blkprep();
  EXPECT_EQ(blk, stored);
}

namespace {

// Whether the fake ports saw the alarm: 440 Hz (timer divisor 2711) with
// the speaker's gate open for 100 ms on the clock.
bool alarmed() {
  const struct {
    bool out;
    int port;
    int value;
  } want[] = {{true, 0x43, 0xB6},  {true, 0x42, 0x97}, {true, 0x42, 0x0A},
              {false, 0x61, 0x00}, {true, 0x61, 0x03}, {false, 0x61, 0x03},
              {true, 0x61, 0x00}};
  if (nportio != std::size(want)) return false;
  for (std::size_t i = 0; i < nportio; ++i)
    if (portlog[i].out != want[i].out || portlog[i].port != want[i].port ||
        portlog[i].value != want[i].value)
      return false;
  return portlog[6].ms - portlog[4].ms == 100;
}

}  // namespace

// Heights are judged as the search rounds them, to whole ten-thousandths
// with a hair below a multiple counting as that multiple, up to the limits
// at their exact doubles.
TEST(blocks, heights_outside_the_set_sound_the_alarm_and_say_why) {
  blkprep();
  fakekey(false);
  const std::string smallest = stackhead + "0.0500 in:\n\n0.0500\n";
  const std::string all = stackhead + "26.5295 in:\n\n" + nosolution;
  const struct {
    double h;
    std::string want;
    bool alarm;
  } cases[] = {
      {0.05, smallest, false},
      {std::nextafter(0.05, 0.0), smallest, false},
      {0.04999999995, smallest, false},
      {0.0499999, toosmall, true},
      {0.0499, toosmall, true},
      {0.0, toosmall, true},
      {-2.0, toosmall, true},
      {-INFINITY, toosmall, true},
      {blktot, all, false},
      {26.5295, all, false},
      {26.5295999, all, false},
      {std::nextafter(26.5296, 0.0), toolarge, true},
      {26.53, toolarge, true},
      {1e300, toolarge, true},
      {INFINITY, toolarge, true},
      {NAN, nosolution, true},
      {-NAN, nosolution, true},
  };
  for (const auto& c : cases) {
    fakeports(0);
    EXPECT_EQ(captured([&] { blkchk(c.h); }), c.want) << c.h;
    EXPECT_EQ(alarmed(), c.alarm) << c.h;
  }
}
