/*
 * Subtracts a monotonic reading taken at static initialization, so setting the system time changes
 * nothing.
 */
#include <time.h>

#include "clock.h"

namespace {

long long ms() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

const long long start = ms();

}  // namespace

long msclock() {
  return static_cast<long>(ms() - start);
}
