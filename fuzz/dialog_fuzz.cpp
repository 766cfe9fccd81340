// Arbitrary values shown by vpr and entered by vin with each conversion
// specification the dialogue library supports. The first byte picks the
// specification, the next eight are the value (and the default), the rest
// are answer lines.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "dialog/cf.h"
#include "dialog/vin.h"
#include "dialog/vpr.h"
#include "platform/fake.h"

namespace {

constexpr const char* specs[] = {
    "lf",      "f",       "le",   "e",        "lg",     "g",      "lE",  "G",
    "%.4lf",   "%10.3le", "%g",   "%.2f mm",  "lf deg", "le deg", "f\n", "\nlf",
    "d",       "u",       "i",    "ld",       "lu",     "hd",     "hu",  "c",
    "s",       "%s = ",   "%5d",  "%-8lu|",   "%+hd",   "d\n",    "q",   "h",
    "%08.3lf", "%.0le",   "%#lg", "%12.10lf",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 9) return 0;
  const char* spec = specs[data[0] % std::size(specs)];
  union {
    unsigned char bytes[vinstr];
    double d;
  } v{};
  std::memcpy(v.bytes, data + 1, 8);
  v.bytes[vinstr - 1] = 0;  // a text value ends within its room
  double def;
  std::memcpy(&def, data + 1, sizeof def);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  vpr("x", &v, spec);
  fakein(reinterpret_cast<const char*>(data + 9), size - 9);
  vin("x", &v, spec, def, "mm");
  vpr("", &v, spec);
  vin("y", &v, spec, def, "");
  return 0;
}
