#include "clock.h"

long msclock() {
  static long t = 0;
  return t++;
}
