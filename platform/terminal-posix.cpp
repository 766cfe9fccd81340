// The console on a POSIX terminal: ANSI colours, termios for single keys,
// and signal handlers that never leave the terminal out of line mode.
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "terminal.h"

namespace {

// Standard input, read through our own buffer so that a key pushed back
// after a multi-byte key reaches the next answer line.
unsigned char ib[4096];
std::size_t ipos = 0;
std::size_t ilen = 0;
bool ended = false;

// The terminal's own settings, and the ones in force while it is out of
// line mode (raw is then set); the signal handlers read both.
termios saved;
termios now;
volatile sig_atomic_t raw = 0;
bool handlers = false;

bool fill() {
  while (!ended) {
    const ssize_t n = read(STDIN_FILENO, ib, sizeof ib);
    if (n > 0) {
      ipos = 0;
      ilen = static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    ended = true;  // end of input, or an input that cannot be read
  }
  return false;
}

// Puts the terminal back in line mode and ends the program with the
// signal's usual outcome.
void onquit(int sig) {
  if (raw) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  signal(sig, SIG_DFL);
  raise(sig);
}

// Ctrl-Z: the shell gets its terminal in line mode; on fg the key question
// or the search goes on in the mode it had.
void onstop(int) {
  const int e = errno;
  if (raw) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  signal(SIGTSTP, SIG_DFL);
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &s, nullptr);
  raise(SIGTSTP);
  sigprocmask(SIG_BLOCK, &s, nullptr);
  signal(SIGTSTP, onstop);
  if (raw) tcsetattr(STDIN_FILENO, TCSANOW, &now);
  errno = e;
}

// Handles sig, unless whoever started us asked for it to be ignored (as
// nohup does for SIGHUP).
void take(int sig, const struct sigaction& sa) {
  struct sigaction old {};
  sigaction(sig, nullptr, &old);
  if (old.sa_handler != SIG_IGN) sigaction(sig, &sa, nullptr);
}

void catchsignals() {
  if (handlers) return;
  handlers = true;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sa.sa_handler = onquit;
  const int quits[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  for (int sig : quits) take(sig, sa);
  sa.sa_handler = onstop;
  take(SIGTSTP, sa);
}

// Takes the terminal out of line mode; min is the number of bytes a read
// waits for (0: a read never waits).
bool rawmode(cc_t min) {
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return false;
  catchsignals();
  termios t = saved;
  t.c_iflag &= ~static_cast<tcflag_t>(ICRNL);  // Enter arrives as CR (13)
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);  // key by key, unseen;
                                                       // Ctrl-C still signals
  t.c_cc[VMIN] = min;  // wait for one byte, or for none
  t.c_cc[VTIME] = 0;   // and for no time limit
  now = t;
  raw = 1;
  // TCSANOW keeps what was typed ahead: it is the next key or answer.
  return tcsetattr(STDIN_FILENO, TCSANOW, &now) == 0;
}

void linemode() {
  if (!raw) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  raw = 0;
}

// One byte from the terminal, waiting at most ms milliseconds (-1: no
// limit); -1 when none came.
int getb(int ms) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  for (;;) {
    const int r = poll(&p, 1, ms);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return -1;
    unsigned char c;
    const ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

// The bytes that follow the first one of a key come at once; 30 ms is
// ample for them and too short for a second key typed by hand.
constexpr int follow = 30;

// Drops the rest of a key that began with c: an escape sequence (ESC [ ...
// final byte, ESC O x, or ESC and one byte for Alt) or the continuation
// bytes of a UTF-8 character. A byte that turns out to begin something
// else is kept for the next read.
void dropkey(int c) {
  int more = 0;
  if (c == 0x1b) {
    const int b = getb(follow);
    if (b == '[') {
      for (int x; (x = getb(follow)) >= 0 && !(x >= 0x40 && x <= 0x7e);) {
      }
    } else if (b == 'O') {
      getb(follow);
    }
    return;
  }
  if (c >= 0xc0 && c < 0xe0)
    more = 1;
  else if (c >= 0xe0 && c < 0xf0)
    more = 2;
  else if (c >= 0xf0 && c < 0xf8)
    more = 3;
  for (; more > 0; --more) {
    const int b = getb(follow);
    if (b < 0) return;
    if ((b & 0xc0) != 0x80) {
      ib[0] = static_cast<unsigned char>(b);
      ipos = 0;
      ilen = 1;
      return;
    }
  }
}

}  // namespace

bool intty() {
  static const bool t = isatty(STDIN_FILENO);
  return t;
}

bool outtty() {
  static const bool t = isatty(STDOUT_FILENO);
  return t;
}

void scrset() {
  if (!outtty()) return;
  // Green background, bright yellow text, clear, home.
  std::fputs("\x1b[42m\x1b[93m\x1b[2J\x1b[H", stdout);
}

int inbyte() {
  if (ipos == ilen && !fill()) return -1;
  return ib[ipos++];
}

int rawkey() {
  if (ipos < ilen) return ib[ipos++];
  if (ended) return 13;  // after Ctrl-D every answer is the default
  int c;
  if (rawmode(1)) {
    c = getb(-1);
    if (c >= 0) dropkey(c);
  } else {
    c = inbyte();  // a terminal that refuses raw mode still gives bytes
  }
  linemode();
  return c < 0 ? 13 : c;
}

void keyson() {
  if (intty()) rawmode(0);
}

bool keyhit() {
  // Answers left over in a file or pipe are not keys.
  if (!intty() || !raw) return false;
  if (ipos < ilen) return true;
  pollfd p{STDIN_FILENO, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

void keysoff() {
  linemode();
}
