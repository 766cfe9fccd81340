#include "lnin.h"

#include <cstdio>

#include "platform/terminal.h"

namespace {

bool blank(int c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::size_t lnin(char* buf, std::size_t cap, bool trim, bool echo) {
  const bool tty = intty();
  std::size_t n = 0;
  bool cr = false;  // a CR held back until we know whether it ends the line
  auto keep = [&](int c) {
    // Once the output has failed, writing the rest of a long line only
    // fails again, byte by byte.
    if (echo && !tty && !std::ferror(stdout)) std::putc(c, stdout);
    if (trim && n == 0 && blank(c)) return;
    if (n + 1 < cap) buf[n++] = static_cast<char>(c);
  };
  int c;
  while ((c = inbyte()) >= 0 && c != '\n') {
    if (cr) keep('\r');
    cr = c == '\r';
    if (!cr) keep(c);
  }
  // A terminal echoes the line end it is given, but not the end of input.
  if (echo && (!tty || c < 0)) std::putc('\n', stdout);
  if (cap) buf[n] = '\0';
  return n;
}
