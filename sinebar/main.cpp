#include <cstdio>

#include "run.h"

int main() {
  run();
  // Output that could not be written (a full disk, a closed standard
  // output) must not pass for a finished run.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("sinebar: the output could not be written\n", stderr);
    return 1;
  }
  return 0;
}
