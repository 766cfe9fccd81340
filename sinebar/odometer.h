// The brute-force block search that findstack replaced: a counter over
// every ordered choice of block indices, last position fastest, fewest
// blocks first. Tests and benchmarks measure findstack against it.
#pragma once

#include "blocks.h"

struct odoresult {
  long long visits;  // combinations tested, the matching one included
  int n;             // blocks in the stack found; 0 for none
  int sel[maxblk];   // their indices, by position
};

odoresult odometer(double t);
