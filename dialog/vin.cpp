#include "vin.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "cf.h"
#include "lnin.h"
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

}  // namespace

void vin(const char* label, void* target, const char* spec, double def,
         const char* units) {
  std::printf("%s [", label);
  const std::int8_t t = cf(spec);
  if (t == tstr) {
    char* text = static_cast<char*>(target);
    std::printf("%s] ? ", text);
    std::fflush(stdout);
    char line[vinstr];
    if (lnin(line, sizeof line, true) && line[0])
      std::memcpy(text, line, std::strlen(line) + 1);
    return;
  }
  if (t < tchar || t > tdouble) {
    std::puts("VIN ERROR");
    return;
  }
  bytype(t, [&](auto zero) {
    using T = decltype(zero);
    const T d = convert<T>(def);
    vpr("", &d, spec);
    if (*units)
      std::printf(" %s] ? ", units);
    else
      std::printf("] ? ");
    std::fflush(stdout);
    T v{};
    if (!answer(t, v)) v = d;
    std::memcpy(target, &v, sizeof v);
  });
}
