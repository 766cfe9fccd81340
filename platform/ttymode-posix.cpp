// The terminal's modes on POSIX. The program changes them only while it has
// the terminal in the foreground, so that a job in the background never
// takes the shell's terminal out of line mode.
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "signals.h"
#include "ttymode.h"

namespace {

// The user's settings, and the program's; own is set while the program's
// are in force. The handlers read them; they change only while the
// handled signals are held off.
struct modes {
  termios user{};
  termios mine{};
  bool known = false;  // user holds the user's settings
  volatile sig_atomic_t own = 0;
};
modes tty;

void atend() {
  const sigset_t old = hold();
  ttyrestore();
  unhold(old);
}

}  // namespace

bool foreground() {
  const pid_t g = tcgetpgrp(STDIN_FILENO);
  return g == getpgrp() || (g < 0 && errno == ENOTTY);
}

namespace {

// Sets the program's mode from the terminal's settings now, in the
// foreground, with the signals held. Where the flag was set it stays set,
// even should this fail, for the terminal may still hold the program's
// settings, which a handler must then give back.
bool setmode() {
  const sig_atomic_t was = tty.own;
  termios t{};
  if (tcgetattr(STDIN_FILENO, &t) != 0) return was != 0;
  // After a stop the shell may have set the terminal as the user wants it
  // now; settings in line mode are the user's, ours are not.
  if (!tty.known || (t.c_lflag & ICANON) != 0) {
    if (!tty.known) std::atexit(atend);
    tty.user = t;
    tty.known = true;
  }
  t = tty.user;
  // Enter arrives as CR and an LF as itself, as the keys send them.
  t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
  // Byte by byte, unechoed; Ctrl-C, Ctrl-\ and Ctrl-Z still signal, and
  // Ctrl-S and Ctrl-Q still pause and resume the output.
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  t.c_cc[VMIN] = 1;   // a read waits for one byte
  t.c_cc[VTIME] = 0;  // and for no time limit
  tty.mine = t;
  // The settings are complete before the flag tells a handler to use them,
  // and the flag is set before the terminal changes.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tty.own = 1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  // TCSANOW keeps what was typed ahead: it is the next key or answer.
  if (tcsetattr(STDIN_FILENO, TCSANOW, &tty.mine) != 0) tty.own = was;
  return tty.own != 0;
}

}  // namespace

bool ownmode() {
  if (tty.own) return true;
  if (!foreground()) return false;
  return setmode();
}

// Whether the terminal holds exactly the program's settings.
bool ours(const termios& t) {
  const termios& m = tty.mine;
  return t.c_iflag == m.c_iflag && t.c_oflag == m.c_oflag &&
         t.c_cflag == m.c_cflag && t.c_lflag == m.c_lflag &&
         std::memcmp(t.c_cc, m.c_cc, sizeof t.c_cc) == 0;
}

void ttyresumed() {
  if (!tty.own) return;
  // Continued with no stop a handler saw (a continue alone, or after kill
  // -STOP): the program's settings may still be in force, so the flag is
  // never cleared here in the foreground. Were it cleared until the next
  // read, a signal let in meanwhile would end or stop the program and
  // leave the terminal raw.
  if (foreground()) {
    setmode();
    return;
  }
  tty.own = 0;
  // A stop that no handler sees (kill -STOP) leaves the program's settings
  // to the shell, which may not set its own; continued in the background,
  // the program gives the user's back while the terminal still holds
  // exactly its own. The handled signals are held, so the change is let
  // through from the background.
  termios t{};
  if (!foreground() && tcgetattr(STDIN_FILENO, &t) == 0 && ours(t))
    tcsetattr(STDIN_FILENO, TCSANOW, &tty.user);
}

bool inownmode() {
  return tty.own != 0;
}

ldchars userchars() {
  ldchars c;
  if (!tty.known) return c;
  c.erase = tty.user.c_cc[VERASE];
  c.kill = tty.user.c_cc[VKILL];
  c.werase = tty.user.c_cc[VWERASE];
  c.eof = tty.user.c_cc[VEOF];
  return c;
}

void ttyrestore() {
  if (!tty.own) return;
  tty.own = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  // From the background the change would reach the shell's terminal.
  const int e = errno;
  if (foreground()) tcsetattr(STDIN_FILENO, TCSANOW, &tty.user);
  errno = e;
}
