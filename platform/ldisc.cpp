#include "ldisc.h"

#include <cstring>

namespace {

constexpr int esc = 0x1b;

void put(ldisc& d, const char* s, std::size_t n) {
  if (d.echo && n) d.io.put(d.io.ctx, s, n);
}

void say(ldisc& d, const char* s) {
  put(d, s, std::strlen(s));
}

// The next byte read, the one read ahead first.
int next(ldisc& d, int ms) {
  if (d.hasheld) {
    d.hasheld = false;
    return d.held;
  }
  return d.io.get(d.io.ctx, ms);
}

bool control(unsigned char c) {
  return c < 0x20 || c == 0x7f;
}

bool continuation(unsigned char c) {
  return (c & 0xc0) == 0x80;
}

// How many bytes follow c in a UTF-8 character.
int trailing(int c) {
  if (c >= 0xc0 && c < 0xe0) return 1;
  if (c >= 0xe0 && c < 0xf0) return 2;
  if (c >= 0xf0 && c < 0xf8) return 3;
  return 0;
}

// A byte as the line shows it: itself, or ^X for a control byte.
void show(ldisc& d, unsigned char c) {
  if (control(c)) {
    const char s[] = {'^', static_cast<char>(c == 0x7f ? '?' : c + 0x40)};
    put(d, s, sizeof s);
  } else {
    const char s = static_cast<char>(c);
    put(d, &s, 1);
  }
}

// Takes back the last character of the line and its echo.
void rubout(ldisc& d) {
  if (d.len == 0) return;
  while (d.len > 1 && continuation(d.line[d.len - 1])) --d.len;
  const unsigned char c = d.line[--d.len];
  for (int w = control(c) ? 2 : 1; w > 0; --w) say(d, "\b \b");
}

bool blank(unsigned char c) {
  return c == ' ' || c == '\t';
}

// Keeps what was read ahead (a byte, the end, a continue) to be taken
// next; a wait that ran out left nothing.
void hold(ldisc& d, int c) {
  if (c == ldtime) return;
  d.held = c;
  d.hasheld = true;
}

// The rest of a key whose first byte was c, read and left out. A byte that
// turns out to begin something else is held for what comes next. Returns
// whether the key was a bracketed-paste marker, which is no key at all.
bool restofkey(ldisc& d, int c) {
  if (c == esc) {
    const int b = next(d, ldfollow);
    if (b < 0) {
      hold(d, b);
      return false;
    }
    if (b == 'O') {  // SS3: one byte names the key
      const int x = next(d, ldfollow);
      if (x >= 0x40 && x <= 0x7e) return false;
      hold(d, x);
      return false;
    }
    if (b != '[') {
      // Alt with a printable key; anything else begins something else.
      if (b < 0x20 || b > 0x7e) hold(d, b);
      return false;
    }
    // CSI: parameter and intermediate bytes up to a final byte; the Linux
    // console's F1 to F5 are ESC [ [ and a letter.
    char p[5]{};  // the first parameter bytes, to tell the paste markers
    std::size_t n = 0;
    for (;;) {
      const int x = next(d, ldfollow);
      if (x == '[' && n == 0) {
        const int f = next(d, ldfollow);
        if (f >= 0x40 && f <= 0x7e) return false;
        hold(d, f);
        return false;
      }
      if (x >= 0x40 && x <= 0x7e) {
        if (x != '~' || n != 3) return false;
        return p[0] == '2' && p[1] == '0' && (p[2] == '0' || p[2] == '1');
      }
      if (x >= 0x20 && x <= 0x3f) {
        if (n < sizeof p - 1) p[n] = static_cast<char>(x);
        ++n;
        continue;
      }
      hold(d, x);
      return false;
    }
  }
  for (int more = trailing(c); more > 0; --more) {
    const int b = next(d, ldfollow);
    if (b >= 0 && continuation(static_cast<unsigned char>(b))) continue;
    hold(d, b);
    return false;
  }
  return false;
}

// Hands on what the line holds; with eol, the line end after it.
void finish(ldisc& d, bool eol) {
  d.done = true;
  d.eol = eol;
  d.given = 0;
}

// Reads and edits the line until it ends, the input ends or the room is
// full.
void edit(ldisc& d) {
  for (;;) {
    const int c = next(d, -1);
    if (c == ldcont) {
      ldredraw(d);
      continue;
    }
    if (c < 0) {  // ldtime cannot come without a limit; take it as the end
      d.ended = true;
      finish(d, false);
      return;
    }
    const auto b = static_cast<unsigned char>(c);
    const bool lf = d.aftercr && b == '\n';
    d.aftercr = false;
    if (lf && d.len == 0) continue;  // the rest of the CR LF before
    if (b == '\r' || b == '\n') {
      d.aftercr = b == '\r';
      say(d, "\n");
      finish(d, true);
      return;
    }
    if (d.ch.eof && b == d.ch.eof) {
      if (d.len == 0) {
        d.ended = true;
        finish(d, false);
        return;
      }
      continue;
    }
    if (b == 0x7f || b == 0x08 || (d.ch.erase && b == d.ch.erase)) {
      rubout(d);
      continue;
    }
    if (d.ch.kill && b == d.ch.kill) {
      while (d.len) rubout(d);
      continue;
    }
    if (d.ch.werase && b == d.ch.werase) {
      while (d.len && blank(d.line[d.len - 1])) rubout(d);
      while (d.len && !blank(d.line[d.len - 1])) rubout(d);
      continue;
    }
    if (b == esc) {
      restofkey(d, b);
      continue;
    }
    d.line[d.len++] = b;
    show(d, b);
    if (d.len == ldroom) {
      finish(d, false);
      return;
    }
  }
}

}  // namespace

int ldbyte(ldisc& d) {
  for (;;) {
    if (d.done) {
      if (d.given < d.len) return d.line[d.given++];
      const bool eol = d.eol;
      d.done = false;
      d.len = 0;
      d.given = 0;
      if (eol) return '\n';
    }
    if (d.ended) return -1;
    edit(d);
  }
}

int ldkey(ldisc& d) {
  for (;;) {
    if (d.ended) return 13;
    const int c = next(d, -1);
    if (c == ldcont) {
      ldredraw(d);
      continue;
    }
    if (c < 0) {
      d.ended = true;
      return 13;
    }
    const bool lf = d.aftercr && c == '\n';
    d.aftercr = c == '\r';
    if (lf) continue;
    if (c == '\r' || c == '\n') return 13;
    if (restofkey(d, c)) continue;  // a paste begins or ends
    return c;
  }
}

void ldcrlf(ldisc& d) {
  if (!d.aftercr || d.hasheld || d.ended) return;
  const int c = d.io.get(d.io.ctx, 0);
  if (c == '\n') {
    d.aftercr = false;
    return;
  }
  hold(d, c);
}

bool ldwaiting(const ldisc& d) {
  return (d.hasheld && d.held >= 0) || (d.done && (d.given < d.len || d.eol));
}

std::size_t ldleft(const ldisc& d) {
  return (d.hasheld && d.held >= 0 ? 1 : 0) + (d.len - d.given) +
         (d.done && d.eol);
}

void ldredraw(ldisc& d) {
  if (!d.echo) return;
  say(d, "\r\x1b[K");
  if (d.io.ask) d.io.ask(d.io.ctx);
  if (d.done) return;
  for (std::size_t i = 0; i < d.len; ++i) show(d, d.line[i]);
}
