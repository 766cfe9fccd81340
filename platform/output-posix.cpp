// Writes that wait on EAGAIN, as the reads do. The C library has no such
// mode, so on glibc standard output and standard error become streams of
// our own over the same descriptors, buffered as the library would buffer
// them.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "output.h"

namespace {

#ifdef __GLIBC__
// All of n bytes to the descriptor held in c, waiting whenever it cannot
// take more; fewer only on a real failure.
ssize_t waitwrite(void* c, const char* buf, std::size_t n) {
  const int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(c));
  std::size_t done = 0;
  while (done < n) {
    const ssize_t w = write(fd, buf + done, n - done);
    if (w > 0) {
      done += static_cast<std::size_t>(w);
    } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, -1);
    } else if (w == 0 || errno != EINTR) {
      break;
    }
  }
  return done ? static_cast<ssize_t>(done) : -1;
}

FILE* waiting(int fd, int buffering) {
  const cookie_io_functions_t io{nullptr, waitwrite, nullptr, nullptr};
  FILE* f = fopencookie(reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)),
                        "w", io);
  if (f) std::setvbuf(f, nullptr, buffering, BUFSIZ);
  return f;
}
#endif

}  // namespace

void waitingoutput() {
#ifdef __GLIBC__
  static bool done = false;
  if (done) return;
  done = true;
  std::fflush(stdout);
  if (FILE* f = waiting(STDOUT_FILENO, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF))
    stdout = f;
  if (FILE* f = waiting(STDERR_FILENO, _IONBF)) stderr = f;
#endif
}
