// The handlers behind the POSIX console: a program that ends or stops by a
// signal leaves the terminal in line mode and the speaker silent, and one
// that goes on lets the reader know, so that the question comes again.
#include <signal.h>

#include <cerrno>

#include "signals.h"
#include "speaker.h"
#include "ttymode.h"

namespace {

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

// Ctrl-Z, and the stops of a job in the background that reads the
// terminal or changes it.
constexpr int stops[] = {SIGTSTP, SIGTTIN, SIGTTOU};

struct state {
  sigset_t handled;  // the fatal ones, the stops and the continue
  bool installed = false;
  volatile sig_atomic_t resumed = 0;
};
state sig;

// What a program that ends or stops leaves behind. Safe in a handler.
void restore() {
  ttyrestore();
  speaker(0);
}

// Lets s take its default action, which ends or stops the program, with s
// let in for that moment only.
void bydefault(int s) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(s, &dfl, nullptr);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, s);
  raise(s);  // held until it is let in
  sigprocmask(SIG_UNBLOCK, &one, nullptr);
  sigprocmask(SIG_BLOCK, &one, nullptr);
}

// Ends the program with the signal's usual outcome, the terminal restored.
void onquit(int s) {
  restore();
  bydefault(s);
}

void onstop(int s);

// The handler for s; a stop's handler is taken back while it stops.
struct sigaction action(void (*handler)(int), int s) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sa.sa_mask = sig.handled;  // no handler interrupts another
  // A read that stopped the program in the background must not go on in
  // the terminal's line mode when it is continued: it fails with EINTR, and
  // the reader starts again in its own mode. Writes and waits retry.
  sa.sa_flags = s == SIGTTIN || s == SIGTTOU ? 0 : SA_RESTART;
  return sa;
}

// A stop: the shell gets its terminal in line mode; when the program goes
// on, the reader puts the terminal back in its mode (in the foreground
// only) and the question comes again.
void onstop(int s) {
  const int e = errno;
  restore();
  bydefault(s);  // stopped in here until continued
  const struct sigaction again = action(onstop, s);
  sigaction(s, &again, nullptr);
  sig.resumed = 1;
  errno = e;
}

// Continued after any stop, a kill -STOP too, or by a continue alone.
void oncont(int) {
  sig.resumed = 1;
}

// Handles s, unless whoever started us set it otherwise: ignored (as
// nohup does for SIGHUP), or handled already (as a sanitizer's runtime does
// for faults).
void take(int s, void (*handler)(int)) {
  struct sigaction old {};
  if (sigaction(s, nullptr, &old) != 0) return;
  if ((old.sa_flags & SA_SIGINFO) != 0 || old.sa_handler != SIG_DFL) return;
  const struct sigaction sa = action(handler, s);
  sigaction(s, &sa, nullptr);
}

}  // namespace

void catchsignals() {
  if (sig.installed) return;
  sig.installed = true;
  sigemptyset(&sig.handled);
  for (int s : fatal) sigaddset(&sig.handled, s);
#ifdef SIGRTMIN
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) sigaddset(&sig.handled, s);
#endif
  for (int s : stops) sigaddset(&sig.handled, s);
  sigaddset(&sig.handled, SIGCONT);
  for (int s : fatal) take(s, onquit);
#ifdef SIGRTMIN
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) take(s, onquit);
#endif
  for (int s : stops) take(s, onstop);
  take(SIGCONT, oncont);
}

sigset_t hold() {
  sigset_t old;
  sigprocmask(SIG_BLOCK, &sig.handled, &old);
  return old;
}

void unhold(const sigset_t& old) {
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

bool takeresumed() {
  const bool r = sig.resumed != 0;
  sig.resumed = 0;
  return r;
}
