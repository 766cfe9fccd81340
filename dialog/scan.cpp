#include "scan.h"

#include <cctype>
#include <cstdio>

namespace {

// The steps of a scan, held in numscan's state: each character either stays
// in its step, moves the scan on to a later one, or ends the number (done).
// They live here, not in scan.h, since no caller needs to know them.
enum : int {
  blanks,    // before the number
  sign,      // after its sign
  zero,      // after a leading 0, which may begin 0x
  mantissa,  // digits and point
  expmark,   // after e or p
  expdigits,
  word,     // in "infinity" or "nan"
  payload,  // in the parentheses after nan
  done,     // past the number: the rest is not read
};

constexpr long long expcap = 1000000000000LL;  // beyond any double's range

char low(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool decdigit(char c) {
  return c >= '0' && c <= '9';
}

// A digit of the mantissa. Leading zeros only move the point; digits beyond
// those kept leave a mark when they are not zero.
void digit(numscan& s, char c) {
  const bool hex = s.form == 'x';
  const int keep = !s.real ? keepint : hex ? keephex : keepdec;
  const int step = hex ? 4 : 1;  // a hex digit is four binary places
  s.ok = true;
  if (s.nd == 0 && c == '0') {
    if (s.point) s.shift -= step;
    return;
  }
  if (s.nd < keep)
    s.digs[s.nd++] = c;
  else if (c != '0')
    s.sticky = true;
  if (!s.point) s.shift += step;
}

void start(numscan& s, char c) {
  const char l = low(c);
  if (decdigit(c) || (s.real && c == '.')) {
    s.state = s.real && c == '0' ? zero : mantissa;
    if (c == '.')
      s.point = true;
    else
      digit(s, c);
  } else if (s.real && (l == 'i' || l == 'n')) {
    s.state = word;
    s.form = l;
    s.word = 1;
  } else {
    s.state = done;
  }
}

void inmantissa(numscan& s, char c) {
  const bool hex = s.form == 'x';
  const char l = low(c);
  if (hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : decdigit(c))
    digit(s, c);
  else if (s.real && c == '.' && !s.point)
    s.point = true;
  else if (s.real && s.ok && l == (hex ? 'p' : 'e')) {
    s.state = expmark;
    s.ok = false;  // "1e" wants an exponent digit
  } else {
    s.state = done;
  }
}

void inword(numscan& s, char c) {
  const char* w = s.form == 'i' ? "infinity" : "nan";
  const int len = s.form == 'i' ? 8 : 3;
  if (s.word < len && low(c) == w[s.word]) {
    ++s.word;
    s.ok = s.word == 3 || s.word == 8;
  } else if (s.form == 'n' && s.word == 3 && c == '(') {
    s.state = payload;
    s.ok = false;
  } else {
    s.state = done;
  }
}

}  // namespace

void scanbegin(numscan& s, bool real) {
  s = numscan{};
  s.real = real;
  s.form = 'd';
  s.state = blanks;
}

void scanput(void* p, char c) {
  numscan& s = *static_cast<numscan*>(p);
  switch (s.state) {
    case blanks:
      if (std::isspace(static_cast<unsigned char>(c))) return;
      s.state = sign;
      if (c == '+' || c == '-') {
        s.neg = c == '-';
        return;
      }
      start(s, c);
      return;
    case sign:
      start(s, c);
      return;
    case zero:
      s.state = mantissa;
      if (low(c) == 'x') {
        s.form = 'x';
        s.ok = false;  // "0x" wants a hex digit
        return;
      }
      inmantissa(s, c);
      return;
    case mantissa:
      inmantissa(s, c);
      return;
    case expmark:
      if (c == '+' || c == '-') {
        s.eneg = c == '-';
        s.state = expdigits;
        return;
      }
      [[fallthrough]];
    case expdigits:
      s.state = expdigits;
      if (!decdigit(c)) {
        s.state = done;
        return;
      }
      s.ok = true;
      s.expo = s.expo * 10 + (c - '0');
      if (s.expo > expcap) s.expo = expcap;
      return;
    case word:
      inword(s, c);
      return;
    case payload:
      if (c == ')') {
        s.ok = true;
        s.state = done;
      } else if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
        s.state = done;
      }
      return;
    default:
      return;
  }
}

const char* scanned(numscan& s) {
  if (!s.ok) return nullptr;
  const char* sg = s.neg ? "-" : "";
  const int nd = s.nd;
  if (s.form == 'i' || s.form == 'n') {
    std::snprintf(s.text, sizeof s.text, "%s%s", sg,
                  s.form == 'i' ? "inf" : "nan");
  } else if (nd == 0) {
    std::snprintf(s.text, sizeof s.text, "%s0", sg);
  } else if (!s.real) {
    std::snprintf(s.text, sizeof s.text, "%s%.*s", sg, nd, s.digs);
  } else {
    const long long e = s.shift + (s.eneg ? -s.expo : s.expo);
    std::snprintf(s.text, sizeof s.text, "%s%s%.*s%s%c%lld", sg,
                  s.form == 'x' ? "0x0." : "0.", nd, s.digs,
                  s.sticky ? "1" : "", s.form == 'x' ? 'p' : 'e', e);
  }
  return s.text;
}
