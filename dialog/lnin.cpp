#include "lnin.h"

#include <cstdio>

#include "platform/terminal.h"

void lnin(void (*put)(void* to, char c), void* to, bool echo) {
  const bool tty = intty();
  bool cr = false;  // a CR held back until we know whether it ends the line
  auto keep = [&](int c) {
    // Once the output has failed, writing the rest of a long line only
    // fails again, byte by byte.
    if (echo && !tty && !std::ferror(stdout)) std::putc(c, stdout);
    put(to, static_cast<char>(c));
  };
  int c;
  while ((c = inbyte()) >= 0 && c != '\n') {
    if (cr) keep('\r');
    cr = c == '\r';
    if (!cr) keep(c);
  }
  // A terminal echoes the line end it is given, but not the end of input.
  if (echo && (!tty || c < 0)) std::putc('\n', stdout);
}

namespace {

struct room {
  char* buf;
  std::size_t cap;
  std::size_t n;
};

void store(void* to, char c) {
  room& r = *static_cast<room*>(to);
  if (r.n + 1 < r.cap) r.buf[r.n++] = c;
}

}  // namespace

std::size_t lnin(char* buf, std::size_t cap, bool echo) {
  room r{buf, cap, 0};
  lnin(store, &r, echo);
  if (cap) buf[r.n] = '\0';
  return r.n;
}
