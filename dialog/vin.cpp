#include "vin.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cf.h"
#include "lnin.h"
#include "platform/terminal.h"
#include "scan.h"
#include "vpr.h"

namespace {

// One value of any type code but text.
union value {
  std::int8_t c;
  std::int16_t s;
  std::uint16_t us;
  std::int32_t l;
  std::uint32_t ul;
  float f;
  double d;
};

// The whole part of x reduced to its low bits, as two's complement does;
// fmod is exact, so this holds for every finite double. Infinities and NaN
// have no whole part and give 0.
std::uint64_t lowbits(double x, int bits) {
  if (!std::isfinite(x)) return 0;
  const double m = std::ldexp(1.0, bits);
  double r = std::fmod(std::trunc(x), m);
  if (r < 0) r += m;
  return static_cast<std::uint64_t>(r);
}

// Stores the whole number w (taken modulo 2 to the width) in v's member
// for type code t.
void setint(value& v, std::int8_t t, std::uint64_t w) {
  switch (t) {
    case tchar:
      v.c = static_cast<std::int8_t>(w);
      break;
    case tshort:
    case tint:
      v.s = static_cast<std::int16_t>(w);
      break;
    case tushort:
    case tuint:
      v.us = static_cast<std::uint16_t>(w);
      break;
    case tlong:
      v.l = static_cast<std::int32_t>(w);
      break;
    default:
      v.ul = static_cast<std::uint32_t>(w);
  }
}

int width(std::int8_t t) {
  return t == tchar ? 8 : t <= tuint ? 16 : 32;
}

value convert(std::int8_t t, double def) {
  value v{};
  if (t == tfloat)
    v.f = static_cast<float>(def);
  else if (t == tdouble)
    v.d = def;
  else
    setint(v, t, lowbits(def, width(t)));
  return v;
}

// Reads the answer into v with the conversion for t, as scanf would; false
// when the answer holds no value. Integers beyond 64 bits saturate before
// they are cut to the width, as the C library's own scan does.
bool answer(std::int8_t t, value& v) {
  if (t == tchar) {
    char line[2];
    lnin(line, sizeof line, true);
    v.c = static_cast<std::int8_t>(line[0]);
    return line[0] != '\0';
  }
  numscan s;
  scanbegin(s, t == tfloat || t == tdouble);
  lnin(scanput, &s, true);
  const char* num = scanned(s);
  if (!num) return false;
  if (t == tfloat)
    v.f = std::strtof(num, nullptr);
  else if (t == tdouble)
    v.d = std::strtod(num, nullptr);
  else if (t == tshort || t == tint || t == tlong)
    setint(v, t, static_cast<std::uint64_t>(std::strtoll(num, nullptr, 10)));
  else
    setint(v, t, std::strtoull(num, nullptr, 10));
  return true;
}

void store(void* target, std::int8_t t, const value& v) {
  const std::size_t size = t == tchar     ? 1
                           : t <= tuint   ? 2
                           : t == tdouble ? 8
                                          : 4;
  std::memcpy(target, &v, size);
}

// A prompt as it stands on the screen, so that it can be shown again.
struct question {
  const char* label;
  const char* spec;
  const char* units;
  const char* text;  // a string target's content, its default
  std::int8_t t;
  value d;
};

// What follows "label [": the default, the units, "] ? ".
void tail(const question& q) {
  if (q.t == tstr) {
    std::printf("%s] ? ", q.text);
    return;
  }
  vpr("", &q.d, q.spec);
  if (*q.units)
    std::printf(" %s] ? ", q.units);
  else
    std::printf("] ? ");
}

void again(const void* p) {
  const question& q = *static_cast<const question*>(p);
  std::printf("%s [", q.label);
  tail(q);
}

}  // namespace

void vin(const char* label, void* target, const char* spec, double def,
         const char* units) {
  std::printf("%s [", label);
  const std::int8_t t = cf(spec);
  if (t != tstr && (t < tchar || t > tdouble)) {
    std::puts("VIN ERROR");
    return;
  }
  char* text = static_cast<char*>(target);
  const question q{label, spec, units,
                   text,  t,    t == tstr ? value{} : convert(t, def)};
  tail(q);
  std::fflush(stdout);
  inprompt(again, &q);
  if (t == tstr) {
    char line[vinstr];
    if (lnin(line, sizeof line, true) && line[0])
      std::memcpy(text, line, std::strlen(line) + 1);
  } else {
    value v{};
    store(target, t, answer(t, v) ? v : q.d);
  }
  inprompt(nullptr, nullptr);
}
