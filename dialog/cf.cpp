/*
 * Turns the letters of a conversion specification into a type code by arithmetic on the codes, so
 * it depends on their numeric order in types.h.
 */
#include "cf.h"

#include <cstdio>
#include <cstring>

namespace {

bool has(const char* spec, const char* letters) {
  return std::strpbrk(spec, letters) != nullptr;
}

}  // namespace

std::int8_t cf(const char* spec) {
  if (has(spec, "c")) return tchar;
  if (has(spec, "s")) return tstr;
  int t = -1;
  if (has(spec, "di")) t = tint;
  if (has(spec, "u")) t = tuint;
  if (has(spec, "eEfFgG")) t = tfloat;
  if (has(spec, "h")) t -= 2;
  // The long integer codes lie two above the plain ones, 4 to 6 for "ld", but tdouble lies just
  // one above tfloat.
  if (has(spec, "lL")) t += t == tfloat ? 1 : 2;
  if (t < 0) std::puts("cf ERROR");
  return static_cast<std::int8_t>(t);
}

const char* convch(const char* spec) {
  const char* from = std::strchr(spec, '%');
  return std::strpbrk(from ? from : spec, "eEfFgG");
}
