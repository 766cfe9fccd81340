/*
 * Plays the terminal for tests: inbyte and rawkey take bytes one by one from the buffer given to
 * fakein, which is not copied and must outlive the reads, while keyhit reports only the flag set
 * by fakekey.
 */
#include "fake.h"
#include "terminal.h"

namespace {

const char* input = "";
std::size_t left = 0;
bool tty = false;
bool waiting = false;
bool stopped = false;
void (*question)(const void*) = nullptr;
const void* questionarg = nullptr;

// A stop and continue while the program waits: the question comes again.
void resume() {
  // Several stops before a read draw the question once; without a question the stop is just
  // forgotten.
  if (stopped && question) question(questionarg);
  stopped = false;
}

}  // namespace

void fakein(const char* in, std::size_t n, bool t) {
  input = in;
  left = n;
  tty = t;
}

void fakekey(bool w) {
  waiting = w;
}

void fakestop() {
  stopped = true;
}

bool intty() {
  return tty;
}
bool outtty() {
  return false;
}
void scrset() {}

int inbyte() {
  resume();
  if (left == 0) return -1;
  --left;
  return static_cast<unsigned char>(*input++);
}

int inerr() {
  return 0;
}

void inprompt(void (*show)(const void*), const void* arg) {
  question = show;
  questionarg = arg;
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
