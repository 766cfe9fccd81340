// Arbitrary values shown by vpr and entered by vin with each conversion
// specification the dialogue library supports. The first byte picks the
// specification, the next eight are the value (and the default), the rest
// are answer lines.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <cmath>
#include <cstdlib>
#include <string>

#include "dialog/cf.h"
#include "dialog/scan.h"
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

// The short text of an answer that the C library can read whole must read
// to the same value.
void samevalue(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  if (line.find_first_of(std::string("\n\0", 2)) != std::string::npos) return;
  numscan s;
  scanbegin(s, true);
  for (char c : line) scanput(&s, c);
  const char* text = scanned(s);
  if (!text) return;
  const double a = std::strtod(text, nullptr);
  const double b = std::strtod(line.c_str(), nullptr);
  if (std::isnan(a) != std::isnan(b) || (!std::isnan(a) && a != b) ||
      std::signbit(a) != std::signbit(b))
    std::abort();
}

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
  samevalue(data + 9, size - 9);
  return 0;
}
