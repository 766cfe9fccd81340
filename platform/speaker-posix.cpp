// The speaker ports on POSIX: the state the writes describe, sounded
// through the Linux console's tone generator, which takes the timer divisor
// itself, or else as the terminal's bell.
#include <sys/ioctl.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/kd.h>
#endif

#include <cstdio>

#include "ports.h"
#include "terminal.h"

namespace {

std::uint8_t gatebits = 0;  // what was last written to port 0x61
std::uint16_t divisor = 0;
bool highnext = false;  // the next byte to 0x42 is the divisor's high byte

bool on(std::uint8_t g) {
  return (g & 0x03) == 0x03;
}

void sound(bool start) {
#ifdef KIOCSOUND
  if (ioctl(STDOUT_FILENO, KIOCSOUND, start ? divisor : 0) == 0) return;
#endif
  if (start && outtty()) {
    std::fputc('\a', stdout);
    std::fflush(stdout);
  }
}

}  // namespace

std::uint8_t inport(int port) {
  return port == 0x61 ? gatebits : 0;
}

void outport(int port, std::uint8_t v) {
  switch (port) {
    case 0x43:
      highnext = false;
      break;
    case 0x42:
      if (highnext)
        divisor = static_cast<std::uint16_t>((divisor & 0x00ff) | v << 8);
      else
        divisor = static_cast<std::uint16_t>((divisor & 0xff00) | v);
      highnext = !highnext;
      break;
    case 0x61: {
      const bool was = on(gatebits);
      gatebits = v;
      if (on(v) != was) sound(on(v));
      break;
    }
  }
}
