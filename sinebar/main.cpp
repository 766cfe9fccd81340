#include <cstdio>

#include "run.h"

int main() {
  run();
  return 0;
}
