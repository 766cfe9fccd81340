// The console in a web page or under Node, compiled with emscripten: the
// JavaScript host that loads the program (web/host.js in the browser,
// web/pre.js under Node) owns the keys, the answer lines and the screen,
// and this file asks it for them; web/host-protocol.md sets down each call.
//
// Input has to wait in the browser for keys that come as events, which
// only arrive once the program hands the page's thread back. ASYNCIFY lets
// these calls suspend the program and resume it where it stood, so the
// dialogue keeps its plain blocking calls on the page's own thread. A
// worker could block instead, but only on SharedArrayBuffer and Atomics,
// which a browser gives a page only with cross-origin isolation headers
// that a plain static server does not send.
#include <emscripten.h>

#include <cstddef>
#include <cstdio>

#include "clock.h"
#include "ldisc.h"
#include "terminal.h"

namespace {

// Whether the host is a terminal: the page is one, a Node run with piped
// answers is not.
EM_JS(int, webtty, (), { return Module.host.tty ? 1 : 0; });

// The host answers the two calls below with a value, or with a promise of
// one when it has to wait; only then does the program suspend, so that a
// run with piped answers under Node never does and ends as a native one.
//
// Up to cap bytes of standard input into buf: on a terminal one answer
// line, edited and echoed by the host and ended with its line end. 0 once
// the input has ended.
EM_JS(int, webread, (unsigned char* buf, int cap), {
  return Asyncify.handleSleep(function(wake) {
    function got(b) {
      HEAPU8.set(b, buf);
      wake(b.length);
    }
    const r = Module.host.read(cap);
    if (r instanceof Promise)
      r.then(got);
    else
      got(r);
  });
});

// One key, unechoed and without Enter: the first byte of what the key
// sends. 13 when no key can come any more.
EM_JS(int, webkey, (), {
  return Asyncify.handleSleep(function(wake) {
    const r = Module.host.key();
    if (r instanceof Promise)
      r.then(wake);
    else
      wake(r);
  });
});

// The errno of a read of standard input that failed; 0 when none did. The
// page's own input never fails.
EM_JS(int, weberror, (),
      { return Module.host.error ? Module.host.error() : 0; });

// Whether a key is waiting, without taking it.
EM_JS(int, webwaiting, (), { return Module.host.waiting() ? 1 : 0; });

// Standard input, read through our own buffer as on POSIX, so that the
// rest of a line longer than the buffer reaches the next read.
unsigned char ib[4096];
std::size_t ipos = 0;
std::size_t ilen = 0;
bool ended = false;

bool fill() {
  if (ended) return false;
  const int n = webread(ib, static_cast<int>(sizeof ib));
  if (n <= 0) {
    ended = true;
    return false;
  }
  ipos = 0;
  ilen = static_cast<std::size_t>(n);
  return true;
}

// A key from bytes of a line already read, decoded as on a terminal (the
// rest of an escape sequence or of a UTF-8 character left out), else from
// the host, which sends the first byte of each key.
int keybyte(void*, int ms) {
  if (ipos < ilen) return ib[ipos++];
  if (ms >= 0) return ldtime;
  if (ended) return ldend;
  return webkey();
}

ldisc keys = [] {
  ldisc d;
  d.io = {keybyte, nullptr, nullptr, nullptr};
  d.echo = false;
  return d;
}();

// Keys pressed during the search come as events, which need the page's
// thread; handing it back every 50 ms lets them in and keeps the page
// alive without slowing the search.
constexpr long yieldevery = 50;
long lastyield = 0;

}  // namespace

bool intty() {
  static const bool t = webtty() != 0;
  return t;
}

bool outtty() {
  return intty();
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

int inerr() {
  return weberror();
}

// Neither a page nor Node stops the program and continues it: nothing to
// show again.
void inprompt(void (*)(const void*), const void*) {}

int rawkey() {
  return ldkey(keys);
}

void keyson() {
  lastyield = msclock();
}

bool keyhit() {
  if (!intty()) return false;
  if (ipos < ilen) return true;
  if (msclock() - lastyield >= yieldevery) {
    emscripten_sleep(0);
    lastyield = msclock();
  }
  return webwaiting() != 0;
}

void keysoff() {}
