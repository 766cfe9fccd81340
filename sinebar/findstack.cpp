#include "findstack.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/terminal.h"

std::array<int, maxblk> sel;
int nsel = 0;
std::array<std::uint8_t, nblk> used;

namespace {

constexpr double tol = 1e-8;  // sums of four-decimal sizes match within it
constexpr long pollevery = 1024;

bool (*halt)() = nullptr;
long visits = 0;
bool stopped = false;

bool stopnow() {
  if ((++visits % pollevery) == 0 && halt && halt()) stopped = true;
  return stopped;
}

// The most that j blocks from index i on can add: blk is sorted, so they
// are the next j.
double most(int i, int j) {
  double s = 0;
  for (int k = i; k < i + j; ++k) s += blk[k];
  return s;
}

// The least that any j blocks can add: the last j.
double least(int j) {
  return most(nblk - j, j);
}

// Fills positions p to nsel - 1 with ascending indices from i on, the
// blocks before them adding up to sum. A block that overshoots even with
// the smallest blocks after it is passed over; once a block falls short
// even with the largest after it, every smaller one does too.
bool place(int p, int i, double sum, double t) {
  const int left = nsel - p;
  const double rest = least(left - 1);
  for (int k = i; k <= nblk - left; ++k) {
    if (stopnow()) return false;
    const double s = sum + blk[k];
    if (s + rest - t > tol) continue;
    if (s + most(k + 1, left - 1) - t < -tol) return false;
    if (left == 1 ? std::fabs(s - t) < tol : place(p + 1, k + 1, s, t)) {
      sel[p] = k;
      return true;
    }
    if (stopped) return false;
  }
  return false;
}

}  // namespace

std::uint32_t stktarget(double h) {
  constexpr std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
  const double n = std::floor(h * 10000.0 + 1e-4);
  if (!(n >= 0)) return 0;
  return n < top ? static_cast<std::uint32_t>(n) : top;
}

double stkheight(double h) {
  return stktarget(h) * 0.0001;
}

int stksearch(double t, bool (*stop)()) {
  halt = stop;
  visits = 0;
  stopped = stop && stop();
  for (nsel = 1; nsel <= maxblk && !stopped; ++nsel)
    if (place(0, 0, 0, t)) return 1;
  nsel = 0;
  return stopped ? -1 : 0;
}

void findstack(double h) {
  const double t = stkheight(h);
  std::printf(
      "\nBlocks from standard 81 gage block set needed to form stack = "
      "%.4lf in:\n\n",
      t);
  std::fflush(stdout);
  keyson();
  const int found = stksearch(t, keyhit);
  keysoff();
  if (found < 0) return;
  if (found == 0) {
    std::puts("\nCAN'T FIND A SOLUTION\n");
    return;
  }
  used.fill(0);
  for (int p = 0; p < nsel; ++p) used[sel[p]] = 1;
  for (int i = 0; i < nblk; ++i)
    if (used[i]) std::printf("%.4lf\n", blk[i]);
}
