#include "fake.h"
#include "terminal.h"

namespace {

const char* input = "";
std::size_t left = 0;
bool tty = false;
bool waiting = false;

}  // namespace

void fakein(const char* in, std::size_t n, bool t) {
  input = in;
  left = n;
  tty = t;
}

void fakekey(bool w) {
  waiting = w;
}

bool intty() {
  return tty;
}
bool outtty() {
  return false;
}
void scrset() {}

int inbyte() {
  if (left == 0) return -1;
  --left;
  return static_cast<unsigned char>(*input++);
}

int rawkey() {
  const int c = inbyte();
  return c < 0 ? 13 : c;
}

void keyson() {}
bool keyhit() {
  return waiting;
}
void keysoff() {}
