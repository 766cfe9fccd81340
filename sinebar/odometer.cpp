/*
 * Sums the blocks of one index tuple after another, counting in the result itself, and stops at
 * the first sum within 1e-8 of t.
 */
#include "odometer.h"

#include <cmath>

odoresult odometer(double t) {
  odoresult r{};
  int s = 0;
  while (s < nblk && blk[s] > t) ++s;
  // When every block exceeds t, the full search still runs, from index 0.
  if (s == nblk) s = 0;
  int start[10];
  int lim[10];
  int step[10];
  for (int p = 0; p < maxblk; ++p) {
    start[p] = s;
    lim[p] = nblk;
    step[p] = 1;
  }
  for (int n = 1; n <= maxblk; ++n) {
    for (int p = 0; p < n; ++p) r.sel[p] = start[p];
    for (;;) {
      ++r.visits;
      bool repeat = false;
      for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) repeat |= r.sel[a] == r.sel[b];
      // A tuple that repeats an index counts as a visit but is never summed.
      if (!repeat) {
        double sum = 0;
        bool over = false;
        for (int p = 0; p < n && !over; ++p) {
          sum += blk[r.sel[p]];
          over = sum - t > 1e-8;
        }
        if (!over && std::fabs(sum - t) < 1e-8) {
          r.n = n;
          return r;
        }
      }
      // A position that reaches its limit resets and carries left: from start 0 with limit 3, 0,2
      // becomes 1,0.
      int p = n - 1;
      for (; p >= 0; --p) {
        r.sel[p] += step[p];
        if (step[p] > 0 ? r.sel[p] < lim[p] : r.sel[p] > lim[p]) break;
        r.sel[p] = start[p];
      }
      if (p < 0) break;
    }
  }
  // Here n is still 0, though sel has been written.
  return r;
}
