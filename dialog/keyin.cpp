#include "keyin.h"

#include <cstdint>
#include <cstdio>

#include "lnin.h"
#include "platform/terminal.h"

int keyin(const char* prompt) {
  std::printf("%s", prompt);
  std::fflush(stdout);
  int c = 13;
  if (intty()) {
    c = rawkey();
  } else {
    char line[2];
    if (lnin(line, sizeof line, false)) c = line[0];
  }
  std::putchar('\n');
  const int k = static_cast<std::int8_t>(c);
  return k >= 'A' && k <= 'Z' ? k + ('a' - 'A') : k;
}
