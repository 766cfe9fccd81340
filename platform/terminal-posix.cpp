// The console on a POSIX terminal: ANSI colours, termios for single keys,
// and signal handlers that never leave the terminal out of line mode.
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "speaker.h"
#include "terminal.h"

namespace {

// Standard input, read through our own buffer so that a key pushed back
// after a multi-byte key reaches the next answer line.
unsigned char ib[4096];
std::size_t ipos = 0;
std::size_t ilen = 0;
bool ended = false;
int err = 0;  // what ended standard input, when it could not be read

// Whether the next byte begins an answer line, and whether the line being
// read came without the terminal's echo, so that we show it.
bool linestart = true;
bool unseen = false;

// The question waited under, shown again after a stop.
void (*question)(const void*) = nullptr;
const void* questionarg = nullptr;

// The terminal's own settings, and the ones in force while it is out of
// line mode (raw is then set); the signal handlers read both. Both are
// changed only while the handled signals are held off.
termios saved;
termios now;
volatile sig_atomic_t raw = 0;
volatile sig_atomic_t resumed = 0;  // continued after a stop

// Every signal whose default action ends the program, so that none leaves
// the terminal raw or the speaker sounding.
constexpr int fatal[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,
    SIGFPE,    SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM,
    SIGXCPU,   SIGXFSZ, SIGSYS,  SIGPROF, SIGVTALRM,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

sigset_t handled;  // those, the stop and the continue
struct sigaction stopaction {};
bool handlers = false;

// Blocks the handled signals; unhold(hold()) lets them in again.
sigset_t hold() {
  sigset_t old;
  sigprocmask(SIG_BLOCK, &handled, &old);
  return old;
}

void unhold(const sigset_t& old) {
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

// What a program that ends or stops leaves behind: the terminal in line
// mode, the speaker silent. Safe in a signal handler.
void restore() {
  if (raw) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  speaker(0);
}

// Lets sig take its default action, which ends or stops the program, with
// sig let in for that moment only.
void bydefault(int sig) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, sig);
  raise(sig);  // held until it is let in
  sigprocmask(SIG_UNBLOCK, &s, nullptr);
  sigprocmask(SIG_BLOCK, &s, nullptr);
}

// Ends the program with the signal's usual outcome, the terminal restored.
void onquit(int sig) {
  restore();
  bydefault(sig);
}

// Ctrl-Z: the shell gets its terminal in line mode; on fg the key question
// or the search goes on in the mode it had, and the question is shown
// again.
void onstop(int) {
  const int e = errno;
  restore();
  bydefault(SIGTSTP);  // stopped in here until continued
  sigaction(SIGTSTP, &stopaction, nullptr);
  if (raw) tcsetattr(STDIN_FILENO, TCSANOW, &now);
  resumed = 1;
  errno = e;
}

// Continued after any stop, a kill -STOP too.
void oncont(int) {
  const int e = errno;
  if (raw) tcsetattr(STDIN_FILENO, TCSANOW, &now);
  resumed = 1;
  errno = e;
}

// Handles sig, unless whoever started us set it otherwise: ignored (as
// nohup does for SIGHUP), or handled already (as a sanitizer's runtime does
// for faults).
void take(int sig, void (*handler)(int)) {
  struct sigaction old {};
  if (sigaction(sig, nullptr, &old) != 0) return;
  if ((old.sa_flags & SA_SIGINFO) != 0 || old.sa_handler != SIG_DFL) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_mask = handled;  // no handler interrupts another
  sa.sa_flags = SA_RESTART;
  if (handler == onstop) stopaction = sa;
  sigaction(sig, &sa, nullptr);
}

void catchsignals() {
  if (handlers) return;
  handlers = true;
  sigemptyset(&handled);
  for (int sig : fatal) sigaddset(&handled, sig);
#ifdef SIGRTMIN
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&handled, sig);
#endif
  sigaddset(&handled, SIGTSTP);
  sigaddset(&handled, SIGCONT);
  for (int sig : fatal) take(sig, onquit);
#ifdef SIGRTMIN
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) take(sig, onquit);
#endif
  take(SIGTSTP, onstop);
  take(SIGCONT, oncont);
}

// Takes the terminal out of line mode; min is the number of bytes a read
// waits for (0: a read never waits).
bool rawmode(cc_t min) {
  catchsignals();
  const sigset_t old = hold();
  bool ok = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (ok) {
    termios t = saved;
    t.c_iflag &= ~static_cast<tcflag_t>(ICRNL);  // Enter arrives as CR (13)
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);  // key by key,
                                                         // unseen; Ctrl-C
                                                         // still signals
    t.c_cc[VMIN] = min;  // wait for one byte, or for none
    t.c_cc[VTIME] = 0;   // and for no time limit
    now = t;
    // The settings are complete before the flag tells a handler to use
    // them, and the flag is set before the terminal changes.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    raw = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    // TCSANOW keeps what was typed ahead: it is the next key or answer.
    ok = tcsetattr(STDIN_FILENO, TCSANOW, &now) == 0;
    if (!ok) raw = 0;
  }
  unhold(old);
  return ok;
}

void linemode() {
  const sigset_t old = hold();
  if (raw) {
    raw = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  }
  unhold(old);
}

// Puts the question waited under back on the screen, over whatever the
// line the cursor is on holds.
void reshow() {
  if (!question || !intty() || !outtty()) return;
  std::fputs("\r\x1b[K", stdout);
  question(questionarg);
  std::fflush(stdout);
}

// One read of standard input, after a wait of at most ms milliseconds (-1:
// no limit) for it to have bytes, its end or an error to give: what read
// gives, or -1 with errno ETIMEDOUT when the time ran out. A stop and fg
// during the wait show the question again. Bytes that are there are read
// before a stop can come between, so that they are not left to the shell
// while the program waits for bytes gone.
ssize_t readin(void* buf, std::size_t n, int ms) {
  // A job in the background reads at once: the read stops it, or fails
  // where it cannot be stopped, as job control has it. So does a program
  // whose terminal is not its own, which no job control stops.
  if (intty() && tcgetpgrp(STDIN_FILENO) != getpgrp())
    return read(STDIN_FILENO, buf, n);
  const sigset_t old = hold();
  for (;;) {
    if (resumed) {
      resumed = 0;
      unhold(old);
      reshow();
      hold();
      continue;
    }
    fd_set in;
    FD_ZERO(&in);
    FD_SET(STDIN_FILENO, &in);
    const timespec t{ms / 1000, (ms % 1000) * 1000000L};
    const int r = pselect(STDIN_FILENO + 1, &in, nullptr, nullptr,
                          ms < 0 ? nullptr : &t, &old);
    if (r < 0 && errno == EINTR) continue;
    if (r == 0) {
      unhold(old);
      errno = ETIMEDOUT;
      return -1;
    }
    // Bytes that are waiting are read at once; the end of the input, an
    // error, or bytes another reader took, with the signals let in.
    int ready = 0;
    if (r > 0 && ioctl(STDIN_FILENO, FIONREAD, &ready) == 0 && ready > 0) {
      const ssize_t got = read(STDIN_FILENO, buf, n);
      const int e = errno;
      unhold(old);
      errno = e;
      return got;
    }
    unhold(old);
    return read(STDIN_FILENO, buf, n);
  }
}

// Whether a failed read is only a pause: a signal, or input that another
// program set not to wait.
bool retry() {
  return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
}

bool fill() {
  catchsignals();
  while (!ended) {
    const ssize_t n = readin(ib, sizeof ib, -1);
    if (n > 0) {
      ipos = 0;
      ilen = static_cast<std::size_t>(n);
      return true;
    }
    if (n == 0 || !retry()) {
      if (n < 0) err = errno;
      ended = true;
    }
  }
  return false;
}

// One byte from the terminal, waiting at most ms milliseconds (-1: no
// limit); -1 when none came.
int getb(int ms) {
  while (!ended) {
    unsigned char c;
    const ssize_t n = readin(&c, 1, ms);
    if (n == 1) return c;
    if (n < 0 && errno == ETIMEDOUT) return -1;
    if (n == 0 || !retry()) {  // a terminal that hung up, or an error
      if (n < 0) err = errno;
      ended = true;
    }
  }
  return -1;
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

// The next byte read from the terminal; a CR and an LF that came right
// behind it in the same read are one line end.
int termbyte() {
  const int c = ib[ipos++];
  if (c == '\r' && ipos < ilen && ib[ipos] == '\n') ++ipos;
  return c;
}

// Whether the line that begins at the next byte ends with a CR: it came
// while the terminal neither translated nor echoed what it was sent.
bool crline() {
  for (std::size_t i = ipos; i < ilen; ++i)
    if (ib[i] == '\r' || ib[i] == '\n') return ib[i] == '\r';
  return false;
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
  catchsignals();
  if (!outtty()) return;
  // Green background, bright yellow text, clear, home.
  std::fputs("\x1b[42m\x1b[93m\x1b[2J\x1b[H", stdout);
}

int inbyte() {
  if (ipos == ilen && !fill()) return -1;
  if (!intty()) return ib[ipos++];
  if (linestart) {
    unseen = outtty() && crline();
    linestart = false;
  }
  int c = termbyte();
  if (c == '\r') c = '\n';
  if (c == '\n') linestart = true;
  if (unseen) std::putc(c, stdout);
  return c;
}

int inerr() {
  return err;
}

void inprompt(void (*show)(const void*), const void* arg) {
  question = show;
  questionarg = arg;
}

int rawkey() {
  int c;
  if (ipos < ilen) {
    c = termbyte();  // typed ahead of the question
  } else if (ended) {
    return 13;  // after Ctrl-D every answer is the default
  } else if (rawmode(1)) {
    c = getb(-1);
    if (c >= 0) dropkey(c);
    linemode();
  } else {
    c = inbyte();  // a terminal that refuses raw mode still gives bytes
  }
  // Enter typed ahead in line mode has become a newline.
  return c < 0 || c == '\n' ? 13 : c;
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
