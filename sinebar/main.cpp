#include <cstdio>
#include <cstring>

#include "platform/terminal.h"
#include "run.h"

int main() {
  run();
  // Input that could not be read gave every answer its default, as at the
  // end of input: the run is complete, but it is not what was asked for.
  int status = 0;
  if (const int e = inerr()) {
    std::fprintf(stderr, "sinebar: standard input: %s\n", std::strerror(e));
    status = 1;
  }
  // Output that could not be written (a full disk, a closed standard
  // output) must not pass for a finished run.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fputs("sinebar: the output could not be written\n", stderr);
    return 1;
  }
  return status;
}
