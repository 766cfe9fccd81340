/*
 * Shows a prompt, takes one key or the first byte of a line, and folds it to a signed lower-case
 * code; the prompt is registered with inprompt just while the key is awaited.
 */
#include "keyin.h"

#include <cstdint>
#include <cstdio>

#include "lnin.h"
#include "platform/terminal.h"

namespace {

void show(const void* prompt) {
  std::printf("%s", static_cast<const char*>(prompt));
}

}  // namespace

int keyin(const char* prompt) {
  show(prompt);
  std::fflush(stdout);
  inprompt(show, prompt);
  int c = 13;
  if (intty()) {
    c = rawkey();
  } else {
    // Room for one character and the NUL; lnin still reads the line to its end.
    char line[2];
    if (lnin(line, sizeof line, false)) c = line[0];
  }
  inprompt(nullptr, nullptr);
  std::putchar('\n');
  const int k = static_cast<std::int8_t>(c);
  return k >= 'A' && k <= 'Z' ? k + ('a' - 'A') : k;
}
