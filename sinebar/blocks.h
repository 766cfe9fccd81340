// The standard 81-piece inch gage block set and the check that a stack
// height lies within its reach.
#pragma once

#include <array>

constexpr int nblk = 81;   // blocks in the set
constexpr int maxblk = 5;  // the most blocks one stack may hold

// Block sizes in inches, largest first.
extern std::array<double, nblk> blk;

// The length of all blocks together, once blkprep has run.
extern double blktot;

// Brings blk into descending order and totals it.
void blkprep();

// Sounds the alarm and says why when no stack can reach height h, taken as
// the search rounds it (stkheight); else looks for the stack.
void blkchk(double h);
