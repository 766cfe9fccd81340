#include "vpr.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "cf.h"
#include "ndec.h"

namespace {

// A whole format holds the words of a complete specification around the
// conversion; a result holds any value and those words with room to spare.
constexpr std::size_t fmtlen = 256;
constexpr std::size_t reslen = 1024;

// snprintf that tells whether the text came out whole.
template <std::size_t N, class... A>
bool put(char (&buf)[N], const char* fmt, A... a) {
  const int n = std::snprintf(buf, N, fmt, a...);
  return n >= 0 && static_cast<std::size_t>(n) < N;
}

bool isdig(char c) {
  return c >= '0' && c <= '9';
}

// Inserts a comma between groups of three integer digits, counted back from
// the decimal point or, when there is none, from the last digit.
bool group(char* r, std::size_t cap) {
  std::size_t len = std::strlen(r);
  std::ptrdiff_t p;
  if (const char* dot = std::strrchr(r, '.')) {
    p = dot - r - 3;
  } else {
    p = -1;
    for (std::size_t i = 0; i < len; ++i)
      if (isdig(r[i])) p = static_cast<std::ptrdiff_t>(i) - 2;
  }
  for (; p > 0; p -= 3) {
    if (!isdig(r[p - 1])) continue;
    if (len + 1 >= cap) return false;
    std::memmove(r + p + 1, r + p, len - static_cast<std::size_t>(p) + 1);
    r[p] = ',';
    ++len;
  }
  return true;
}

// |x| scaled by 10 to the power -e; a subnormal x needs 10 to a power above
// the double range, so that scaling is done in two steps.
double scale(double x, int e) {
  double a = std::fabs(x);
  int k = -e;
  if (k > 300) {
    a *= 1e300;
    k -= 300;
  }
  return a * std::pow(10.0, k);
}

// The engineering form of x: a mantissa of at least 1 and an exponent that
// is a multiple of three. M is float or double, and every step of the
// mantissa is stored in it. Zero has no logarithm and stays "0 E0".
template <class M>
bool eng(char (&r)[reslen], double x, const char* tail) {
  M m = 0;
  int e = 0;
  if (x != 0) {
    e = static_cast<int>(std::floor(std::log10(std::fabs(x))));
    m = static_cast<M>(scale(x, e));
    while (!(e % 3 == 0 && m >= 1)) {
      m = static_cast<M>(m * 10);
      --e;
    }
    if (x < 0) m = -m;
  }
  constexpr bool isf = sizeof(M) == sizeof(float);
  char f[fmtlen];
  return put(f, "%%.%d%s E%%-d%s", ndec(&m, isf ? "f" : "lf"), isf ? "f" : "lf",
             tail) &&
         put(r, f, static_cast<double>(m), e);
}

// Formats the float or double x into r.
template <class T>
bool real(char (&r)[reslen], T x, const void* v, const char* spec,
          char (&f)[fmtlen], bool& engform) {
  constexpr bool isd = std::is_same_v<T, double>;
  const char* c = convch(spec);
  const char* tail = c ? c + 1 : "";
  if (!std::strchr(spec, '%') &&
      !put(f, "%%.%d%s%c%s", ndec(v, spec), isd ? "l" : "", *c, tail))
    return false;
  if (!put(r, f, static_cast<double>(x))) return false;
  // Infinities and NaN have no engineering form and stay as printf wrote
  // them.
  engform = std::strpbrk(r, "eE") != nullptr && std::isfinite(x);
  if (!engform) return true;
  return eng<T>(r, x, tail);
}

// The argument that printf takes for an integer of type T: int or unsigned
// for the 8- and 16-bit types, as the promotion of an argument would give,
// and long or unsigned long for the 32-bit ones, whose codes scan and show
// with an 'l'.
template <class T>
using printfarg = std::conditional_t<
    (sizeof(T) < sizeof(std::int32_t)),
    std::conditional_t<std::is_signed_v<T>, int, unsigned>,
    std::conditional_t<std::is_signed_v<T>, long, unsigned long>>;

}  // namespace

void vpr(const char* label, const void* v, const char* spec) {
  const std::int8_t t = cf(spec);
  char f[fmtlen];
  char r[reslen];
  bool engform = false;
  bool ok = t >= tchar && t <= tdouble &&
            put(f, "%s%s", std::strchr(spec, '%') ? "" : "%", spec);
  if (ok) {
    if (t == tstr)
      ok = put(r, f, static_cast<const char*>(v));
    else
      ok = bytype(t, [&](auto zero) {
        using T = decltype(zero);
        const T x = *static_cast<const T*>(v);
        if constexpr (std::is_floating_point_v<T>)
          return real(r, x, v, spec, f, engform);
        else
          return put(r, f, static_cast<printfarg<T>>(x));
      });
  }
  if (ok && t > tushort && !engform) ok = group(r, sizeof r);
  if (!ok) {
    std::puts("vpr ERROR");
    return;
  }
  if (*label) std::printf("%s = ", label);
  std::printf(std::strchr(spec, '\n') && !std::strchr(r, '\n') ? "%s\n" : "%s",
              r);
}
