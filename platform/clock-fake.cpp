/*
 * Time is a counter that only msclock advances; fakenow just peeks.
 */
#include "clock.h"
#include "fake.h"

namespace {

long now = 0;

}  // namespace

long msclock() {
  return now++;
}

long fakenow() {
  return now;
}
