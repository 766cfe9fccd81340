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

TEST(blocks, heights_outside_the_set_sound_the_alarm_and_say_why) {
  blkprep();
  const struct {
    double h;
    std::string want;  // empty: the height is passed to the search
  } cases[] = {
      {0.05, ""},           {0.0499, toosmall},
      {-2.0, toosmall},     {-INFINITY, toosmall},
      {26.5295, ""},        {26.53, toolarge},
      {INFINITY, toolarge}, {NAN, nosolution},
  };
  for (const auto& c : cases) {
    fakeports(0);
    const std::string out = captured([&] { blkchk(c.h); });
    if (c.want.empty()) {
      EXPECT_EQ(out.rfind(stackhead, 0), 0u) << c.h;
      EXPECT_EQ(nportio, 0u) << c.h;
    } else {
      EXPECT_EQ(out, c.want) << c.h;
      EXPECT_GT(nportio, 0u) << "no alarm for " << c.h;
    }
  }
}
