// The speaker ports of the PC as state: the interval timer's channel 2
// divisor, written low byte then high byte to 0x42 after a mode byte to
// 0x43, and the gate bits of 0x61, which sound the speaker when both are
// set.
#include "ports.h"
#include "speaker.h"

namespace {

std::uint8_t gatebits = 0;  // what was last written to port 0x61
std::uint16_t divisor = 0;
bool highnext = false;  // the next byte to 0x42 is the divisor's high byte

bool on(std::uint8_t g) {
  return (g & 0x03) == 0x03;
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
      if (on(v) != was) speaker(on(v) ? divisor : 0);
      break;
    }
  }
}
