/*
 * Finds the number of decimals by trial: it formats the value with 0, 1, 2 and more decimals,
 * reads each text back and stops at the first that is close enough.
 */
#include "ndec.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cf.h"

int ndec(const void* v, const char* spec) {
  const std::int8_t t = cf(spec);
  const double x = t == tfloat ? *static_cast<const float*>(v)
                               : *static_cast<const double*>(v);
  const char* c = convch(spec);
  const char letter = c ? *c : 'f';
  for (int n = 0; n <= 9; ++n) {
    char fmt[8];
    char txt[numlen];
    std::snprintf(fmt, sizeof fmt, "%%.%d%s%c", n, t == tdouble ? "l" : "",
                  letter);
    std::snprintf(txt, sizeof txt, fmt, x);
    double back = std::strtod(txt, nullptr);
    // 0.1f is about 0.10000000149, so 0.1 read back as a double would miss it by more than 1e-9;
    // as a float it matches exactly.
    if (t == tfloat) back = static_cast<float>(back);
    if (std::fabs(x - back) < 1e-9) return n;
  }
  // Infinities and NaN end here too, since their difference is NaN and no comparison with it
  // holds.
  return 10;
}
