// The console on a POSIX terminal: ANSI colours, and the reading. On a
// terminal the program keeps the terminal out of line mode from the screen
// set-up to its end and does its own line discipline (ldisc.h), so that
// what the screen shows as an answer is the answer taken: the kernel's
// would hide the typed part from the program, which could then neither draw
// it again after a continue nor join a CR and an LF that come apart.
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "ldisc.h"
#include "output.h"
#include "signals.h"
#include "terminal.h"
#include "ttymode.h"

namespace {

// Standard input when it is not a terminal, read through our own buffer.
struct piped {
  unsigned char buf[4096];
  std::size_t pos = 0;
  std::size_t len = 0;
};

// The state of standard input, whichever it is.
struct input {
  piped p;
  ldisc d;
  bool ready = false;  // d is set up
  bool ended = false;
  int err = 0;  // what ended standard input, when it could not be read
  // The question waited under, drawn again after a continue.
  void (*question)(const void*) = nullptr;
  const void* questionarg = nullptr;
};
input in;

// One read of at most n bytes, after a wait of at most ms milliseconds
// (-1: no limit) for standard input to have bytes, its end or an error to
// give: what read gives, or -1 with errno ETIMEDOUT when the time ran out,
// or ldcont when the program was continued meanwhile. Bytes that are there
// are read before a stop can come between, so that they are not left to
// the shell while the program waits for bytes gone.
ssize_t readin(void* buf, std::size_t n, int ms) {
  for (;;) {
    const sigset_t old = hold();
    // Continued: the question comes again, but only in the foreground; in
    // the background it would land on the shell's line, and the read that
    // stops the program there brings another continue with fg.
    if (takeresumed()) {
      ttyresumed();
      if (foreground()) {
        unhold(old);
        return ldcont;
      }
    }
    // A job in the background reads at once: the read stops it (and fails
    // with EINTR when it goes on), or fails where it cannot be stopped, as
    // job control has it. Its terminal stays as the shell set it.
    if (intty() && !ownmode() && !foreground()) {
      unhold(old);
      const ssize_t got = read(STDIN_FILENO, buf, n);
      if (got < 0 && errno == EINTR) continue;
      return got;
    }
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(STDIN_FILENO, &fds);
    const timespec t{ms / 1000, (ms % 1000) * 1000000L};
    const int r = pselect(STDIN_FILENO + 1, &fds, nullptr, nullptr,
                          ms < 0 ? nullptr : &t, &old);
    if (r < 0 && errno == EINTR) {
      unhold(old);
      continue;
    }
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

// Notes why the input ended.
void end(ssize_t n) {
  if (n < 0) in.err = errno;
  in.ended = true;
}

bool fill() {
  catchsignals();
  while (!in.ended) {
    const ssize_t n = readin(in.p.buf, sizeof in.p.buf, -1);
    if (n > 0) {
      in.p.pos = 0;
      in.p.len = static_cast<std::size_t>(n);
      return true;
    }
    if (n == 0 || (n < 0 && n != ldcont && !retry())) end(n);
  }
  return false;
}

// The terminal's bytes for the line discipline, one read each, so that
// the program reads only what it takes and the rest stays with the
// terminal for whoever reads it next.
int ttyget(void*, int ms) {
  while (!in.ended) {
    unsigned char c;
    const ssize_t n = readin(&c, 1, ms);
    if (n == 1) return c;
    if (n == ldcont) {
      if (in.question) return ldcont;
      continue;
    }
    if (n < 0 && errno == ETIMEDOUT) return ldtime;
    if (n == 0 || !retry()) end(n);  // a terminal that hung up, or an error
  }
  return ldend;
}

// The echo goes where the terminal's own would: to the screen, which is
// standard input's terminal when standard output is not one.
void ttyput(void*, const char* s, std::size_t n) {
  if (!outtty()) {
    while (n > 0) {
      const ssize_t w = write(STDIN_FILENO, s, n);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return;
      s += w;
      n -= static_cast<std::size_t>(w);
    }
    return;
  }
  std::fwrite(s, 1, n, stdout);
  std::fflush(stdout);
}

// The question waited under; drawn again only where the prompts show.
void ttyask(void*) {
  if (in.question && outtty()) {
    in.question(in.questionarg);
    std::fflush(stdout);
  }
}

// The line discipline, on a terminal that is standard input, in the
// program's mode from here on where the program has the terminal.
ldisc& disc() {
  if (!in.ready) {
    catchsignals();
    const sigset_t old = hold();
    ownmode();
    unhold(old);
    in.d.io = {ttyget, ttyput, ttyask, nullptr};
    in.d.ch = userchars();
    in.ready = true;
  }
  return in.d;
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
  waitingoutput();
  // Out of line mode before the first question, so that nothing typed from
  // here on is echoed by the terminal ahead of its question.
  if (intty()) disc();
  if (!outtty()) return;
  // Green background, bright yellow text, clear, home.
  std::fputs("\x1b[42m\x1b[93m\x1b[2J\x1b[H", stdout);
}

int inbyte() {
  if (intty()) return ldbyte(disc());
  if (in.p.pos == in.p.len && !fill()) return -1;
  return in.p.buf[in.p.pos++];
}

int inerr() {
  return in.err;
}

void inprompt(void (*show)(const void*), const void* arg) {
  in.question = show;
  in.questionarg = arg;
}

int rawkey() {
  return ldkey(disc());
}

void keyson() {
  if (intty()) ldcrlf(disc());
}

bool keyhit() {
  // Answers left over in a file or pipe are not keys.
  if (!intty()) return false;
  ldisc& d = disc();
  if (ldwaiting(d)) return true;
  const sigset_t old = hold();
  // After a continue the terminal is put back in the program's mode, in
  // the foreground; in the background no key is the program's.
  if (takeresumed()) ttyresumed();
  const bool own = ownmode();
  unhold(old);
  if (!own) return false;
  pollfd p{STDIN_FILENO, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

void keysoff() {}
