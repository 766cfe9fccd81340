#include "findstack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "odometer.h"
#include "platform/testio.h"
#include "testmsg.h"

namespace {

class findstack_t : public testing::Test {
 protected:
  void SetUp() override {
    blkprep();
    fakekey(false);
  }
};

std::vector<int> found() {
  return {sel.begin(), sel.begin() + nsel};
}

std::string printed(double h) {
  return captured([&] { findstack(h); });
}

}  // namespace

TEST_F(findstack_t, target_rounds_down_but_not_for_a_hair_below_a_multiple) {
  const struct {
    double h;
    std::uint32_t n;
  } cases[] = {
      {0.4301000002, 4301},
      {0.4301, 4301},
      {0.43019, 4301},
      {2.5094409, 25094},
      {0.3, 3000},
      {0.15, 1500},
      {0.06, 600},
      {1.0, 10000},
      {0.05, 500},
      {26.5295, 265295},
      {0.29999998, 2999},
      {0.1501, 1501},
      // 0.204 x 10000 is 2039.9999999999998 in double arithmetic.
      {0.204, 2040},
      // Beyond the count's range.
      {-0.5, 0},
      {NAN, 0},
      {1e300, 4294967295u},
      {INFINITY, 4294967295u},
  };
  for (const auto& c : cases) EXPECT_EQ(stktarget(c.h), c.n) << c.h;
}

// The counter's own figures: these pin the reference that the search is
// measured against.
TEST_F(findstack_t, the_counter_reaches_the_known_stacks_at_the_known_visit) {
  const struct {
    double t;
    long long visits;
    std::vector<double> blocks;
  } cases[] = {
      {0.4301, 23560, {0.2, 0.13, 0.1001}},
      {0.4300, 224, {0.3, 0.13}},
      {2.5094, 597709, {2.0, 0.3, 0.109, 0.1004}},
      {1.0, 1, {1.0}},
      {0.05, 1, {0.05}},
      {4.5, 95, {4.0, 0.5}},
      {0.1501, 3660, {0.1001, 0.05}},
      {0.2999, 19278, {0.149, 0.1009, 0.05}},
      {0.0599, 5, {}},
  };
  for (const auto& c : cases) {
    const odoresult r = odometer(c.t);
    EXPECT_EQ(r.visits, c.visits) << c.t;
    std::vector<double> b;
    for (int p = 0; p < r.n; ++p) b.push_back(blk[r.sel[p]]);
    EXPECT_EQ(b, c.blocks) << c.t;
    ASSERT_EQ(stksearch(c.t, nullptr), r.n ? 1 : 0) << c.t;
    EXPECT_EQ(found(), std::vector<int>(r.sel, r.sel + r.n)) << c.t;
  }
}

// Every combination of up to five blocks in the counter's order (fewest
// blocks first, then index sequences ascending); the first to match a
// target is the counter's answer, since any other order of the same blocks
// comes later.
TEST_F(findstack_t, matches_the_counter_for_every_target_of_the_set) {
  constexpr int lo = 500;
  constexpr int hi = 265295;
  std::vector<std::vector<int>> first(hi + 1);
  int c[maxblk];
  auto visit = [&](int n, double sum) {
    const long long t = std::llround(sum * 10000.0);
    if (t < lo || t > hi || !first[t].empty()) return;
    if (std::fabs(sum - t * 0.0001) < 1e-8) first[t].assign(c, c + n);
  };
  for (int n = 1; n <= maxblk; ++n) {
    // n nested ascending indices, written as a counter over positions.
    for (int p = 0; p < n; ++p) c[p] = p;
    for (;;) {
      double sum = 0;
      for (int p = 0; p < n; ++p) sum += blk[c[p]];
      visit(n, sum);
      int p = n - 1;
      while (p >= 0 && c[p] == nblk - n + p) --p;
      if (p < 0) break;
      ++c[p];
      for (int q = p + 1; q < n; ++q) c[q] = c[q - 1] + 1;
    }
  }
  int mismatches = 0;
  for (int t = lo; t <= hi && mismatches < 10; ++t) {
    const int r = stksearch(t * 0.0001, nullptr);
    if (r != (first[t].empty() ? 0 : 1) || (r == 1 && found() != first[t])) {
      ++mismatches;
      ADD_FAILURE() << "target " << t;
    }
  }
}

TEST_F(findstack_t, prints_the_heading_and_the_blocks_largest_first) {
  EXPECT_EQ(printed(0.4301000002),
            stackhead + "0.4301 in:\n\n0.2000\n0.1300\n0.1001\n");
  EXPECT_EQ(printed(0.3), stackhead + "0.3000 in:\n\n0.3000\n");
  EXPECT_EQ(printed(0.15), stackhead + "0.1500 in:\n\n0.1500\n");
  EXPECT_EQ(printed(4.3301270189),
            stackhead + "4.3301 in:\n\n4.0000\n0.1300\n0.1001\n0.1000\n");
}

TEST_F(findstack_t, a_height_no_five_blocks_reach_fails_at_once) {
  EXPECT_EQ(printed(0.06), stackhead + "0.0600 in:\n\n" + nosolution);
  EXPECT_EQ(printed(11.0), stackhead + "11.0000 in:\n\n" + nosolution);
  EXPECT_EQ(printed(26.5295), stackhead + "26.5295 in:\n\n" + nosolution);
}

// Short searches too: the key is looked for before the first combination.
TEST_F(findstack_t, a_waiting_key_leaves_only_the_heading) {
  fakekey(true);
  EXPECT_EQ(printed(0.4301000002), stackhead + "0.4301 in:\n\n");
  EXPECT_EQ(printed(1.0), stackhead + "1.0000 in:\n\n");
  EXPECT_EQ(printed(0.06), stackhead + "0.0600 in:\n\n");
  for (double t : {0.4301, 0.05, 0.0599})
    EXPECT_EQ(stksearch(t, [] { return true; }), -1) << t;
}
