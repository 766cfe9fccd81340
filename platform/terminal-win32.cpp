// The console on Windows: console text attributes for the colours, the C
// runtime's unbuffered key functions for single keys.
#include <conio.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "ldisc.h"
#include "terminal.h"

namespace {

bool console(DWORD which) {
  DWORD mode;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

bool ended = false;
int err = 0;  // what ended standard input, when it could not be read
bool binary = false;

// The next byte of standard input, or ldend.
int nextbyte() {
  if (ended) return ldend;
  // Bytes as they come: a Ctrl-Z or a NUL in an answer file is part of an
  // answer, not its end, and CR before a line end is dropped by the reader.
  if (!binary) {
    _setmode(_fileno(stdin), _O_BINARY);
    binary = true;
  }
  errno = 0;
  const int c = std::getchar();
  if (c == EOF) {
    ended = true;
    if (std::ferror(stdin)) err = errno ? errno : EIO;
    return ldend;
  }
  return c;
}

// The console edits and echoes an answer line itself; what it shares with
// a terminal's discipline is the line end: CR, LF or CR LF, the LF of a CR
// LF counted with its CR even when a paste brings it later. A wait with a
// limit cannot be kept on the console's input, so it ends at once.
int consolebyte(void*, int ms) {
  if (ms >= 0) return ldtime;
  return nextbyte();
}

ldisc& disc() {
  static ldisc d = [] {
    ldisc x;
    x.io = {consolebyte, nullptr, nullptr, nullptr};
    x.echo = false;
    x.ch = {0, 0, 0, 0};
    return x;
  }();
  return d;
}

}  // namespace

bool intty() {
  static const bool t = console(STD_INPUT_HANDLE);
  return t;
}

bool outtty() {
  static const bool t = console(STD_OUTPUT_HANDLE);
  return t;
}

void scrset() {
  if (!outtty()) return;
  std::fflush(stdout);
  const HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
  constexpr WORD yellowongreen = 0x2E;  // text colour 14, background 2
  SetConsoleTextAttribute(h, yellowongreen);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(h, &info)) return;
  const DWORD cells =
      static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done;
  const COORD home{0, 0};
  FillConsoleOutputCharacterA(h, ' ', cells, home, &done);
  FillConsoleOutputAttribute(h, yellowongreen, cells, home, &done);
  SetConsoleCursorPosition(h, home);
}

int inbyte() {
  if (intty()) return ldbyte(disc());
  const int c = nextbyte();
  return c == ldend ? -1 : c;
}

int inerr() {
  return err;
}

// A console program is never stopped and continued: nothing to show again.
void inprompt(void (*)(const void*), const void*) {}

int rawkey() {
  if (ended) return 13;  // after the end of input every answer is the default
  const int c = _getch();
  // Function and cursor keys come as two codes, 0 or 0xE0 first.
  if (c == 0 || c == 0xE0) _getch();
  return c;
}

void keyson() {}

bool keyhit() {
  return intty() && _kbhit() != 0;
}

void keysoff() {}
