#include "vin.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "cf.h"
#include "lnin.h"
#include "platform/terminal.h"
#include "scan.h"
#include "vpr.h"

namespace {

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

// The default in the type T of the target: for an integer type its whole
// part taken modulo 2 to the width of T, else the nearest value of T.
template <class T>
T convert(double def) {
  if constexpr (std::is_floating_point_v<T>)
    return static_cast<T>(def);
  else
    return static_cast<T>(lowbits(def, static_cast<int>(8 * sizeof(T))));
}

// Reads the answer into v, of code t's type T, with the conversion for t,
// as scanf would; false when the answer holds no value. Integers beyond 64
// bits saturate before they are cut to the width, as the C library's own
// scan does.
template <class T>
bool answer(std::int8_t t, T& v) {
  if (t == tchar) {
    char line[2];
    lnin(line, sizeof line, true);
    v = static_cast<T>(line[0]);
    return line[0] != '\0';
  }
  numscan s;
  scanbegin(s, std::is_floating_point_v<T>);
  lnin(scanput, &s, true);
  const char* num = scanned(s);
  if (!num) return false;
  if constexpr (std::is_same_v<T, float>)
    v = std::strtof(num, nullptr);
  else if constexpr (std::is_same_v<T, double>)
    v = std::strtod(num, nullptr);
  else if constexpr (std::is_signed_v<T>)
    v = static_cast<T>(std::strtoll(num, nullptr, 10));
  else
    v = static_cast<T>(std::strtoull(num, nullptr, 10));
  return true;
}

// A question as it stands on the screen, so that it can be shown again
// when the program is stopped and continued while it waits.
struct question {
  const char* label;
  const char* spec;
  const char* units;
  const void* def;  // the default, in the target's type; for text, the text
  bool text;
};

// What follows "label [": the default, for a number its units, and "] ? ".
void tail(const question& q) {
  if (q.text) {
    std::printf("%s] ? ", static_cast<const char*>(q.def));
    return;
  }
  vpr("", q.def, q.spec);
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

// Puts the rest of the prompt on the screen and reads the answer, with the
// question kept for as long as the answer is awaited.
template <class F>
void ask(const question& q, F&& read) {
  tail(q);
  std::fflush(stdout);
  inprompt(again, &q);
  read();
  inprompt(nullptr, nullptr);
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
  if (t == tstr) {
    char* text = static_cast<char*>(target);
    ask({label, spec, units, text, true}, [&] {
      char line[vinstr];
      if (lnin(line, sizeof line, true) && line[0])
        std::memcpy(text, line, std::strlen(line) + 1);
    });
    return;
  }
  bytype(t, [&](auto zero) {
    using T = decltype(zero);
    const T d = convert<T>(def);
    ask({label, spec, units, &d, false}, [&] {
      T v{};
      if (!answer(t, v)) v = d;
      std::memcpy(target, &v, sizeof v);
    });
  });
}
