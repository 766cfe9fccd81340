#include "blocks.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "dialog/tone.h"
#include "findstack.h"

std::array<double, nblk> blk = {
    4.0,    3.0,    2.0,    1.0,    0.95,   0.9,    0.85,   0.8,    0.75,
    0.7,    0.65,   0.6,    0.55,   0.5,    0.45,   0.4,    0.35,   0.3,
    0.25,   0.2,    0.15,   0.149,  0.148,  0.147,  0.146,  0.145,  0.144,
    0.143,  0.142,  0.141,  0.14,   0.139,  0.138,  0.137,  0.136,  0.135,
    0.134,  0.133,  0.132,  0.131,  0.13,   0.129,  0.128,  0.127,  0.126,
    0.125,  0.124,  0.123,  0.122,  0.121,  0.12,   0.119,  0.118,  0.117,
    0.116,  0.115,  0.114,  0.113,  0.112,  0.111,  0.11,   0.109,  0.108,
    0.107,  0.106,  0.105,  0.104,  0.103,  0.102,  0.101,  0.1009, 0.1008,
    0.1007, 0.1006, 0.1005, 0.1004, 0.1003, 0.1002, 0.1001, 0.1,    0.05,
};

double blktot = 0;

void blkprep() {
  // The table is stored in order, so the first pass finds nothing to swap;
  // the sort keeps the table right should an entry ever be added out of
  // place.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < nblk; ++i) {
      if (blk[i] < blk[i + 1]) {
        std::swap(blk[i], blk[i + 1]);
        swapped = true;
      }
    }
  }
  blktot = 0;
  for (double b : blk) blktot += b;
}

namespace {

void alarm() {
  tone(440, 100);
}

}  // namespace

void blkchk(double h) {
  // The height is judged as the search would build it: one a hair below the
  // smallest block, which the search counts as that block, is no alarm.
  const double t = stkheight(h);
  if (std::isnan(h)) {
    // No stack can be sought for a height that is not a number.
    alarm();
    std::puts("\nCAN'T FIND A SOLUTION\n");
  } else if (t < blk[nblk - 1]) {
    alarm();
    std::puts("required stack size smaller than smallest available block\n");
  } else if (t > blktot) {
    alarm();
    std::puts("required stack size larger than total length of all blocks\n");
  } else {
    findstack(h);
  }
}
