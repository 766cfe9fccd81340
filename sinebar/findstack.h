// The search for a stack of gage blocks that builds a height.
#pragma once

#include <array>
#include <cstdint>

#include "blocks.h"

// The stack found by the last search: its blocks by position (indices
// into blk, ascending) and how many there are.
extern std::array<int, maxblk> sel;
extern int nsel;

// Flags for the blocks of the stack found, by index into blk.
extern std::array<std::uint8_t, nblk> used;

// The height h in whole ten-thousandths of an inch, rounded down. A height
// less than 1e-8 in below a multiple counts as that multiple: the double
// nearest a four-decimal height may lie a hair below it. A height below 0,
// or not a number, gives 0; one beyond the count's range, its largest.
std::uint32_t stktarget(double h);

// The height that a stack for h must build, in inches: stktarget(h) ten-
// thousandths. The range check and the search both go by it.
double stkheight(double h);

// Finds the stack of fewest blocks, each used at most once, whose sizes add
// up to t within 1e-8; among stacks of that many blocks the one whose
// largest block is largest, then its second largest, and so on. stop is
// asked at the start and every so often; when it says yes the search ends.
// Returns 1 with sel and nsel set, 0 when no stack of up to maxblk blocks
// matches, -1 when stopped.
int stksearch(double t, bool (*stop)());

// Prints the target that h rounds to and the blocks that build it, largest
// first, or that there is none. A key pressed during the search ends it
// and the output with the heading.
void findstack(double h);
