/*
 * Counts from static initialization, in steps of typically 10 to 16 ms.
 */
#include <windows.h>

#include "clock.h"

namespace {

const ULONGLONG start = GetTickCount64();

}  // namespace

long msclock() {
  return static_cast<long>(GetTickCount64() - start);
}
