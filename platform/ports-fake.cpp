// The ports for tests: port 0x61 keeps what was written to it, and every
// access is recorded in portlog, with the clock's count, for the test to
// read back.
#include "fake.h"
#include "ports.h"

portio portlog[maxportio];
std::size_t nportio = 0;

namespace {

std::uint8_t gatebits = 0;

void log(bool out, int port, std::uint8_t v) {
  if (nportio < maxportio) portlog[nportio++] = {out, port, v, fakenow()};
}

}  // namespace

void fakeports(std::uint8_t gate) {
  gatebits = gate;
  nportio = 0;
}

std::uint8_t inport(int port) {
  const std::uint8_t v = port == 0x61 ? gatebits : 0;
  log(false, port, v);
  return v;
}

void outport(int port, std::uint8_t v) {
  if (port == 0x61) gatebits = v;
  log(true, port, v);
}
