// Arbitrary values shown by vpr and entered by vin with each conversion
// specification the dialogue library supports, held against what is worked
// out here: the text shown, and the value or default stored. The first
// byte picks the specification, the next eight are the value (and the
// default), the rest are answer lines, each given to vin in turn.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <type_traits>

#include "dialog/types.h"
#include "dialog/vin.h"
#include "dialog/vpr.h"
#include "fuzz/reading.h"
#include "platform/fake.h"

namespace {

constexpr const char* specs[] = {
    "lf",      "f",       "le",   "e",        "lg",     "g",      "lE",  "G",
    "%.4lf",   "%10.3le", "%g",   "%.2f mm",  "lf deg", "le deg", "f\n", "\nlf",
    "d",       "u",       "i",    "ld",       "lu",     "hd",     "hu",  "c",
    "s",       "%s = ",   "%5d",  "%-8lu|",   "%+hd",   "d\n",    "q",   "h",
    "%08.3lf", "%.0le",   "%#lg", "%12.10lf",
};

// How a value of each type code is stored, from the one definition of the
// codes' types: its bytes and, for a whole number, whether it is signed.
// Code 1 is a text in a room of vinstr bytes.
enum class kind { whole, text, single, dbl };
struct storage {
  kind k;
  std::size_t bytes;
  bool sign;
};
template <std::int8_t T>
constexpr storage whole() {
  return {kind::whole, sizeof(ctype<T>), std::is_signed_v<ctype<T>>};
}
constexpr storage stored[] = {
    whole<tchar>(),
    {kind::text, vinstr, false},
    whole<tshort>(),
    whole<tushort>(),
    whole<tint>(),
    whole<tuint>(),
    whole<tlong>(),
    whole<tulong>(),
    {kind::single, sizeof(ctype<tfloat>), true},
    {kind::dbl, sizeof(ctype<tdouble>), true},
};

// The type code of a specification, from the letters it holds.
int code(const char* spec) {
  auto has = [&](const char* l) { return std::strpbrk(spec, l) != nullptr; };
  if (has("c")) return 0;
  if (has("s")) return 1;
  int t = -1;
  if (has("di")) t = 4;
  if (has("u")) t = 5;
  if (has("eEfFgG")) t = 8;
  if (has("h")) t -= 2;
  if (has("lL")) t += t == 8 ? 1 : 2;
  return t;
}

// A value in the room of any type code.
struct value {
  alignas(8) unsigned char b[vinstr];
};

std::int64_t wholeat(const value& v, const storage& s) {
  std::uint64_t u = 0;
  std::memcpy(&u, v.b, s.bytes);  // little-endian, as the targets run
  const int bits = static_cast<int>(s.bytes * 8);
  if (s.sign && (u >> (bits - 1) & 1)) u |= ~std::uint64_t{0} << (bits - 1);
  return static_cast<std::int64_t>(u);
}

void setwhole(value& v, const storage& s, std::uint64_t w) {
  std::memcpy(v.b, &w, s.bytes);
}

double realat(const value& v, const storage& s) {
  if (s.k == kind::single) {
    float f;
    std::memcpy(&f, v.b, sizeof f);
    return f;
  }
  double d;
  std::memcpy(&d, v.b, sizeof d);
  return d;
}

void setreal(value& v, const storage& s, double x) {
  if (s.k == kind::single) {
    const float f = static_cast<float>(x);
    std::memcpy(v.b, &f, sizeof f);
  } else {
    std::memcpy(v.b, &x, sizeof x);
  }
}

[[noreturn]] void fail(const char* what, const char* spec,
                       const std::string& want, const std::string& got) {
  std::fprintf(stderr,
               "dialog_fuzz: %s, spec \"%s\"\n--- want\n%s\n--- got\n%s\n---\n",
               what, spec, want.c_str(), got.c_str());
  std::abort();
}

// The output since the last take, caught in memory.
struct capture {
  char* buf = nullptr;
  std::size_t len = 0;
  std::size_t seen = 0;
  std::FILE* mem = nullptr;
  std::FILE* saved = nullptr;
};

void begin(capture& c) {
  c.mem = open_memstream(&c.buf, &c.len);
  if (!c.mem) std::abort();
  c.saved = stdout;
  stdout = c.mem;
}

std::string take(capture& c) {
  std::fflush(c.mem);
  std::string s(c.buf + c.seen, c.len - c.seen);
  c.seen = c.len;
  return s;
}

void end(capture& c) {
  std::fclose(c.mem);
  stdout = c.saved;
  std::free(c.buf);
}

// printf's text, which the library keeps as a C string: a NUL char ends it.
template <class... A>
std::string format(const std::string& f, A... a) {
  char buf[2048];
  return std::snprintf(buf, sizeof buf, f.c_str(), a...) < 0 ? std::string()
                                                             : buf;
}

// The conversion letter of a specification and what follows it.
const char* convletter(const char* spec) {
  const char* from = std::strchr(spec, '%');
  return std::strpbrk(from ? from : spec, "eEfFgG");
}

// Reads text back as a value of code t: a float is narrowed.
double back(const std::string& text, int t) {
  const double d = std::strtod(text.c_str(), nullptr);
  return t == 8 ? static_cast<float>(d) : d;
}

// The fewest decimals, up to 9, with which the conversion letter c shows x
// so that it reads back within 1e-9; else 10.
int fewest(double x, char c, int t) {
  for (int n = 0; n <= 9; ++n) {
    const std::string f =
        std::string("%.") + std::to_string(n) + (t == 9 ? "l" : "") + c;
    if (std::fabs(x - back(format(f, x), t)) < 1e-9) return n;
  }
  return 10;
}

bool isdig(char c) {
  return c >= '0' && c <= '9';
}

// The integer digits of text: the run of digits just before its last
// point, or when it has none, its last run of digits. [from, to).
void intdigits(const std::string& s, std::size_t& from, std::size_t& to) {
  const std::size_t dot = s.rfind('.');
  if (dot != std::string::npos) {
    to = dot;
  } else {
    to = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
      if (isdig(s[i])) to = i + 1;
  }
  from = to;
  while (from > 0 && isdig(s[from - 1])) --from;
}

// The grouped text must be the plain one with a comma between every three
// integer digits, counted from the right, and nowhere else.
void checkgroups(const std::string& plain, const std::string& got,
                 const char* spec) {
  std::size_t from;
  std::size_t to;
  intdigits(plain, from, to);
  std::string want = plain;
  for (std::size_t p = to; p >= from + 4; p -= 3) want.insert(p - 3, ",");
  if (got != want) fail("digits grouped wrongly", spec, want, got);
}

// The engineering form of x: "mantissa E exponent" and the words of the
// specification, with a mantissa from 1 to below 1000 (or 0) whose text
// reads back to x scaled by the exponent, a multiple of three.
void checkeng(double x, int t, const std::string& got, const char* spec) {
  const std::string tail = convletter(spec) + 1;
  const std::size_t e = got.find(" E");
  if (e == std::string::npos || got.size() < tail.size() ||
      got.compare(got.size() - tail.size(), tail.size(), tail) != 0)
    fail("not in engineering form", spec, "m E x" + tail, got);
  const std::string mant = got.substr(0, e);
  const std::string ex = got.substr(e + 2, got.size() - tail.size() - e - 2);
  std::size_t i = mant[0] == '-' ? 1 : 0;
  std::size_t digits = 0;
  std::size_t decimals = 0;
  bool point = false;
  for (; i < mant.size(); ++i) {
    if (mant[i] == '.' && !point) {
      point = true;
    } else if (isdig(mant[i])) {
      ++digits;
      decimals += point;
    } else {
      fail("a mantissa that is no plain number", spec, "", got);
    }
  }
  char* stop = nullptr;
  const long x3 = std::strtol(ex.c_str(), &stop, 10);
  if (ex.empty() || *stop || !(ex[0] == '-' || isdig(ex[0])) || x3 % 3 != 0 ||
      digits == 0 || decimals > 10)
    fail("a wrong exponent or mantissa", spec, "", got);
  const long double m = std::strtold(mant.c_str(), nullptr);
  if (x == 0) {
    if (mant != "0" || x3 != 0)
      fail("zero not shown as 0 E0", spec, "0 E0", got);
    return;
  }
  if ((m < 0) != (x < 0)) fail("the mantissa's sign", spec, "", got);
  const long double am = std::fabs(m);
  const long double want = std::fabs(static_cast<long double>(x)) *
                           std::pow(10.0L, static_cast<long double>(-x3));
  // Each step of the mantissa is rounded to the value's type, and its
  // decimals are the fewest that bring it back within 1e-9 of the mantissa.
  const long double tol = want * (t == 8 ? 1e-6L : 1e-14L) + 2e-9L;
  if (std::fabs(am - want) > tol)
    fail("the mantissa does not read back", spec, "", got);
  // A mantissa a hair below 1000 takes the fewest decimals that bring it
  // back within 1e-9, none, and shows as 1000.
  if (am < 1 || am > 1000 || (am == 1000 && want < 1000 - tol))
    fail("the mantissa is not from 1 to below 1000", spec, "", got);
}

// What vpr must show of the value at v with spec, label first.
void checkvpr(const char* label, const value& v, const char* spec,
              const std::string& got) {
  const int t = code(spec);
  if (t < 0 || t > 9) {
    if (got != "cf ERROR\nvpr ERROR\n") fail("no error", spec, "", got);
    return;
  }
  const std::string f = std::strchr(spec, '%') ? spec : std::string("%") + spec;
  const storage& s = stored[t];
  std::string plain;  // the value as printf shows it with the whole format
  std::int64_t w = 0;
  double x = 0;
  int n = 10;
  const char* c = convletter(spec);
  if (s.k == kind::text) {
    plain = format(f, reinterpret_cast<const char*>(v.b));
  } else if (s.k == kind::whole) {
    w = wholeat(v, s);
    if (t == 5)
      plain = format(f, static_cast<unsigned>(w));
    else if (t == 6)
      plain = format(f, static_cast<long>(w));
    else if (t == 7)
      plain = format(f, static_cast<unsigned long>(w));
    else
      plain = format(f, static_cast<int>(w));
  } else if (std::strchr(spec, '%')) {
    x = realat(v, s);
    plain = format(f, x);
  } else {
    x = realat(v, s);
    n = fewest(x, *c, t);
    plain = format(std::string("%.") + std::to_string(n) + (t == 9 ? "l" : "") +
                       *c + (c + 1),
                   x);
  }
  // The label, and a newline after the text when the specification holds
  // one and the text does not.
  const std::string lab = *label ? std::string(label) + " = " : std::string();
  const bool nl =
      std::strchr(spec, '\n') && plain.find('\n') == std::string::npos;
  if (got.compare(0, lab.size(), lab) != 0 ||
      (nl && (got.empty() || got.back() != '\n')))
    fail("the label or the newline", spec, lab + plain, got);
  const std::string r = got.substr(lab.size(), got.size() - lab.size() - nl);
  if (s.k == kind::text) {
    if (r != plain) fail("the text", spec, plain, r);
    return;
  }
  if (s.k == kind::whole) {
    if (t <= 3) {
      if (r != plain) fail("the whole number", spec, plain, r);
      return;
    }
    std::string digits;
    for (char c : r)
      if (c != ',') digits += c;
    if (std::strtoll(digits.c_str(), nullptr, 10) != w)
      fail("the whole number does not read back", spec, plain, r);
    checkgroups(plain, r, spec);
    return;
  }
  if (plain.find_first_of("eE") != std::string::npos && std::isfinite(x)) {
    checkeng(x, t, r, spec);
    return;
  }
  std::string nocomma;
  for (char ch : r)
    if (ch != ',') nocomma += ch;
  if (n < 10 && std::fabs(back(nocomma, t) - x) >= 1e-9)
    fail("the text does not read back", spec, plain, r);
  checkgroups(plain, r, spec);
}

std::string hex(const value& v) {
  std::string s;
  for (unsigned char b : v.b) s += format("%02x", b);
  return s;
}

// The value vin must store for code t from the double default def.
value defaulted(const value& old, int t, double def) {
  value d = old;
  const storage& s = stored[t];
  if (s.k == kind::single || s.k == kind::dbl) {
    setreal(d, s, def);
  } else if (s.k == kind::whole) {
    // The whole part in two's complement modulo 2^64, which every width
    // divides. Below 2^53 it converts directly; above, the double is a
    // 53-bit integer times a power of two, all of whose bits leave the 64
    // once that power reaches 64.
    std::uint64_t w = 0;
    if (std::isfinite(def)) {
      int e;
      const double fr = std::frexp(std::trunc(def), &e);
      if (e <= 53) {
        w = static_cast<std::uint64_t>(
            static_cast<std::int64_t>(std::trunc(def)));
      } else if (e - 53 < 64) {
        const auto m = static_cast<std::int64_t>(std::ldexp(fr, 53));
        w = static_cast<std::uint64_t>(m) << (e - 53);
      }
    }
    setwhole(d, s, w);
  }
  return d;
}

// One vin call with its label and units, checked whole: the prompt with the
// default shown, the answer echoed, and what was stored.
void checkvin(capture& cap, reading::input& in, value& v, const char* spec,
              double def, const char* label, const char* units) {
  const value before = v;
  const reading::input was = in;
  vin(label, v.b, spec, def, units);
  const std::string got = take(cap);
  const int t = code(spec);
  std::string want = std::string(label) + " [";
  if (t < 0 || t > 9) {
    want += "cf ERROR\nVIN ERROR\n";
    if (got != want) fail("vin's error", spec, want, got);
    if (std::memcmp(v.b, before.b, sizeof v.b) != 0)
      fail("a target changed after an error", spec, "", got);
    in = was;  // nothing was read
    return;
  }
  const std::string l = reading::nextline(in).text;
  const storage& s = stored[t];
  value expect = defaulted(before, t, def);
  const value shown = expect;
  std::string tail = *units ? std::string(" ") + units + "] ? " : "] ? ";
  const std::string answer = l.substr(0, l.find('\0'));
  if (s.k == kind::text) {
    tail = "] ? ";
    expect = before;
    if (!answer.empty()) {
      const std::size_t n = std::min(answer.size(), vinstr - 1);
      std::memcpy(expect.b, answer.data(), n);
      expect.b[n] = 0;
    }
  } else if (t == 0) {
    if (!answer.empty()) expect.b[0] = static_cast<unsigned char>(answer[0]);
  } else {
    const std::string num = reading::numtext(answer, s.k != kind::whole);
    if (!num.empty()) {
      if (s.k == kind::single) {
        const float f = std::strtof(num.c_str(), nullptr);
        std::memcpy(expect.b, &f, sizeof f);
      } else if (s.k == kind::dbl) {
        setreal(expect, s, std::strtod(num.c_str(), nullptr));
      } else if (s.sign) {
        setwhole(
            expect, s,
            static_cast<std::uint64_t>(std::strtoll(num.c_str(), nullptr, 10)));
      } else {
        setwhole(expect, s, std::strtoull(num.c_str(), nullptr, 10));
      }
    }
  }
  const std::string echo = l + "\n";
  if (got.compare(0, want.size(), want) != 0 ||
      got.size() < want.size() + tail.size() + echo.size() ||
      got.compare(got.size() - echo.size(), echo.size(), echo) != 0 ||
      got.compare(got.size() - echo.size() - tail.size(), tail.size(), tail) !=
          0)
    fail("vin's prompt or echo", spec, want + "..." + tail + echo, got);
  const std::string dflt = got.substr(
      want.size(), got.size() - want.size() - tail.size() - echo.size());
  if (s.k == kind::text) {
    const std::string text(reinterpret_cast<const char*>(before.b));
    if (dflt != text) fail("vin's text shown", spec, text, dflt);
  } else {
    checkvpr("", shown, spec, dflt);
  }
  bool same = std::memcmp(v.b, expect.b, sizeof v.b) == 0;
  if (!same && (s.k == kind::single || s.k == kind::dbl)) {
    // NaNs need only agree in sign; the bytes beyond the value must still
    // be untouched.
    const double a = realat(v, s);
    const double b = realat(expect, s);
    same =
        std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b) &&
        std::memcmp(v.b + s.bytes, expect.b + s.bytes, sizeof v.b - s.bytes) ==
            0;
  }
  if (!same) fail("vin stored a wrong value", spec, hex(expect), hex(v));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 9) return 0;
  const char* spec = specs[data[0] % std::size(specs)];
  value v{};
  std::memcpy(v.b, data + 1, 8);
  double def;
  std::memcpy(&def, data + 1, sizeof def);
  reading::input in{reinterpret_cast<const char*>(data + 9),
                    reinterpret_cast<const char*>(data + size), false};
  fakein(in.p, size - 9);

  capture cap;
  begin(cap);
  vpr("x", v.b, spec);
  checkvpr("x", v, spec, take(cap));
  // Every answer line is entered, and one more after the end of input.
  for (int k = 0; k < 64; ++k) {
    const bool more = in.p < in.end;
    checkvin(cap, in, v, spec, def, k % 2 ? "y" : "x", k % 2 ? "" : "mm");
    vpr("", v.b, spec);
    checkvpr("", v, spec, take(cap));
    if (!more || code(spec) < 0) break;
  }
  end(cap);
  return 0;
}
