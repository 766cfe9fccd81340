// The speaker on POSIX: the Linux console's tone generator, which takes
// the timer divisor itself, or else the terminal's bell.
#include <sys/ioctl.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/kd.h>
#endif

#include <cstdio>

#include "speaker.h"
#include "terminal.h"

// Silence is one ioctl and nothing else, so that a signal handler can ask
// for it.
void speaker(std::uint16_t divisor) {
#ifdef KIOCSOUND
  if (ioctl(STDOUT_FILENO, KIOCSOUND, static_cast<unsigned long>(divisor)) == 0)
    return;
#endif
  if (divisor && outtty()) {
    std::fputc('\a', stdout);
    std::fflush(stdout);
  }
}
