// The speaker on Windows: a square wave that loops on the sound device from
// the moment the gate opens to the moment it closes, as the PC speaker's
// would.
#include <windows.h>
// mmsystem.h needs the types of windows.h.
#include <mmsystem.h>

#include <cstring>

#include "speaker.h"

namespace {

// One second of 8-bit mono sound at 22,050 samples a second, behind its
// RIFF header.
constexpr std::uint32_t rate = 22050;
constexpr std::uint32_t header = 44;
unsigned char wave[header + rate];

void put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void put16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

void square(std::uint32_t hz) {
  std::memcpy(wave, "RIFF", 4);
  put32(wave + 4, header - 8 + rate);
  std::memcpy(wave + 8, "WAVEfmt ", 8);
  put32(wave + 16, 16);
  put16(wave + 20, 1);  // PCM
  put16(wave + 22, 1);  // mono
  put32(wave + 24, rate);
  put32(wave + 28, rate);  // bytes a second
  put16(wave + 32, 1);     // bytes a sample
  put16(wave + 34, 8);     // bits a sample
  std::memcpy(wave + 36, "data", 4);
  put32(wave + 40, rate);
  for (std::uint32_t i = 0; i < rate; ++i)
    wave[header + i] = (2 * i * hz / rate) % 2 ? 0x40 : 0xC0;
}

}  // namespace

void speaker(std::uint16_t divisor) {
  if (divisor == 0) {
    PlaySoundA(nullptr, nullptr, 0);
    return;
  }
  square(1193180u / divisor);
  PlaySoundA(reinterpret_cast<LPCSTR>(wave), nullptr,
             SND_MEMORY | SND_ASYNC | SND_LOOP | SND_NODEFAULT);
}
