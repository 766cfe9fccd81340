// A console for tests and fuzzing: standard input from memory, a key that
// is or is not waiting, speaker ports that record what is written to them
// and when, and a clock that moves a millisecond each time it is read.
#pragma once

#include <cstddef>
#include <cstdint>

// Standard input becomes the n bytes at in (kept, not copied); with tty
// it behaves as a terminal, where keys are bytes taken one at a time.
void fakein(const char* in, std::size_t n, bool tty = false);

// Whether keyhit finds a key waiting.
void fakekey(bool waiting);

// The next read of standard input meets a stop and continue (Ctrl-Z, fg)
// first, after which the question waited under is shown again. The fake's
// input never fails: inerr is 0.
void fakestop();

// Port accesses, oldest first.
struct portio {
  bool out;  // a write; else a read
  int port;
  std::uint8_t value;
  long ms;  // the clock's count at the access
};
constexpr std::size_t maxportio = 64;
extern portio portlog[maxportio];
extern std::size_t nportio;

// Forgets the accesses and sets what port 0x61 reads as.
void fakeports(std::uint8_t gate);

// What the clock will read next, without moving it.
long fakenow();
