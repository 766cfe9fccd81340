#include "tone.h"

#include <cstdint>

#include "platform/clock.h"
#include "platform/ports.h"

namespace {

constexpr std::int32_t pitclock = 1193180;  // the interval timer's input, Hz
constexpr int pitmode = 0x43;
constexpr int pitch2 = 0x42;
constexpr int gate = 0x61;
constexpr std::uint8_t speaker = 0x03;  // timer gate and speaker enable
constexpr std::uint8_t square2 = 0xB6;  // channel 2, low then high byte,
                                        // square wave, binary count

// Milliseconds since t0, compared as the 32-bit clock difference so that a
// wrap of the count does not stop the wait.
std::int32_t since(long t0) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(msclock()) -
                                   static_cast<std::uint32_t>(t0));
}

}  // namespace

void tone(int freq, long ms) {
  const bool audible = freq >= 19;
  if (audible) {
    const auto div = static_cast<std::uint16_t>(pitclock / freq);
    outport(pitmode, square2);
    outport(pitch2, static_cast<std::uint8_t>(div & 0xFF));
    outport(pitch2, static_cast<std::uint8_t>(div >> 8));
  }
  const long t0 = msclock();
  if (audible) outport(gate, inport(gate) | speaker);
  while (since(t0) < static_cast<std::int32_t>(ms)) {
  }
  if (audible)
    outport(gate, inport(gate) & static_cast<std::uint8_t>(~speaker));
}
