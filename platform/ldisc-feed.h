// A terminal for the line discipline's tests and fuzzing: reads in order, the
// bytes of one read at once and the next read later than any key's bytes
// follow each other, a continue where a read is marked so, and the echo and
// the questions drawn kept as the screen.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ldisc.h"

// A read, or a continue after a stop met while waiting.
struct ldread {
  std::string bytes;
  bool cont = false;
};

struct ldfeed {
  std::vector<ldread> reads{{}};  // one empty read, for bytes to be added to
  std::size_t r = 0;
  std::size_t i = 0;
  std::size_t taken = 0;  // bytes handed to the discipline
  std::string screen;

  static int get(void* ctx, int ms) {
    ldfeed& f = *static_cast<ldfeed*>(ctx);
    while (f.r < f.reads.size()) {
      const ldread& s = f.reads[f.r];
      if (s.cont) {
        ++f.r;
        return ldcont;
      }
      if (f.i < s.bytes.size()) {
        ++f.taken;
        return static_cast<unsigned char>(s.bytes[f.i++]);
      }
      // The next read comes later than a wait with a limit.
      ++f.r;
      f.i = 0;
      if (ms >= 0) return ldtime;
    }
    return ldend;
  }
  static void put(void* ctx, const char* s, std::size_t n) {
    static_cast<ldfeed*>(ctx)->screen.append(s, n);
  }
  static void ask(void* ctx) { static_cast<ldfeed*>(ctx)->screen += "Q ? "; }

  ldio io() { return {get, put, ask, this}; }
};
