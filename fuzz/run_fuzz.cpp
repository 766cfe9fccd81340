// Arbitrary bytes as one whole run, held against a run worked out here: the
// transcript, the values, and a stack checked against every total the
// standard set can make. The first byte chooses the console: bit 0 makes
// standard input a terminal, bit 1 has a key waiting when the blocks are
// sought. The rest is standard input.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/reading.h"
#include "platform/fake.h"
#include "sinebar/run.h"

namespace {

// The standard 81-piece inch set in ten-thousandths of an inch, largest
// first.
constexpr std::array<int, 81> set = {
    40000, 30000, 20000, 10000, 9500, 9000, 8500, 8000, 7500, 7000, 6500, 6000,
    5500,  5000,  4500,  4000,  3500, 3000, 2500, 2000, 1500, 1490, 1480, 1470,
    1460,  1450,  1440,  1430,  1420, 1410, 1400, 1390, 1380, 1370, 1360, 1350,
    1340,  1330,  1320,  1310,  1300, 1290, 1280, 1270, 1260, 1250, 1240, 1230,
    1220,  1210,  1200,  1190,  1180, 1170, 1160, 1150, 1140, 1130, 1120, 1110,
    1100,  1090,  1080,  1070,  1060, 1050, 1040, 1030, 1020, 1010, 1009, 1008,
    1007,  1006,  1005,  1004,  1003, 1002, 1001, 1000, 500,
};
constexpr int nset = static_cast<int>(set.size());
constexpr int most = 5;         // blocks in one stack
constexpr long whole = 265295;  // all blocks together
constexpr std::size_t words = whole / 64 + 1;

// reach[j][i] holds, as bits, every total that exactly j distinct blocks
// from index i on make.
std::vector<std::uint64_t> reach;

std::uint64_t* row(int j, int i) {
  return &reach[(static_cast<std::size_t>(j) * (nset + 1) + i) * words];
}

bool can(int j, int i, long n) {
  return n >= 0 && n <= whole && (row(j, i)[n / 64] >> (n % 64) & 1);
}

void build() {
  reach.assign((most + 1) * (nset + 1) * words, 0);
  for (int i = 0; i <= nset; ++i) row(0, i)[0] = 1;
  for (int j = 1; j <= most; ++j) {
    for (int i = nset - 1; i >= 0; --i) {
      std::uint64_t* to = row(j, i);
      const std::uint64_t* without = row(j, i + 1);
      const std::uint64_t* with = row(j - 1, i + 1);
      const std::size_t w = set[i] / 64;
      const int b = set[i] % 64;
      for (std::size_t k = 0; k < words; ++k) {
        std::uint64_t v = without[k];
        if (k >= w) {
          v |= with[k - w] << b;
          if (b && k > w) v |= with[k - w - 1] >> (64 - b);
        }
        to[k] = v;
      }
    }
  }
}

// The size of block i, the double nearest its decimal value.
double inch(int i) {
  return set[i] / 10000.0;
}

[[noreturn]] void fail(const char* what, const std::string& want,
                       const std::string& got) {
  std::fprintf(stderr, "run_fuzz: %s\n--- want\n%s\n--- got\n%s\n---\n", what,
               want.c_str(), got.c_str());
  std::abort();
}

using reading::input;
using reading::line;
using reading::nextline;

// What shows of an answer after its prompt. A pipe echoes nothing, so the
// run writes the line and its end; a terminal shows what was typed itself,
// and only the end of input gets its line end written.
std::string echo(const line& l, bool tty) {
  if (tty) return l.last ? "\n" : "";
  return l.text + "\n";
}

// The angle mode key: on a terminal one byte taken alone, else the first
// byte of the next line; Enter when there is none.
int nextkey(input& in) {
  if (in.tty) return in.p < in.end ? static_cast<unsigned char>(*in.p++) : 13;
  const line l = nextline(in);
  return l.text.empty() ? 13 : static_cast<unsigned char>(l.text[0]);
}

// printf's %.6lf, with a NaN shown as "nan" whatever its sign.
std::string fixed(double x, int decimals = 6) {
  char buf[512];
  if (std::isnan(x)) return "nan";
  std::snprintf(buf, sizeof buf, "%.*f", decimals, x);
  return buf;
}

const std::string title = "SINEBAR CALCULATIONS\n\n";
const std::string heading =
    "\nBlocks from standard 81 gage block set needed to form stack = ";
const std::string none = "\nCAN'T FIND A SOLUTION\n\n";

constexpr double DEG2RAD = 0.017453292519943334;
constexpr double ERRFAC = 0.05729577951308219;
using ext = long double;  // expressions keep a 64-bit significand

// The blocks printed for the target of n ten-thousandths: distinct blocks
// of the set, largest first, that add up to it; as few as any stack can
// have; and among stacks of that many, the one whose largest block is
// largest, then its second largest, and so on. CAN'T FIND only when no
// stack of up to five blocks makes the target.
void checkstack(const std::string& got, std::string_view tail, long n) {
  int fewest = 0;
  while (fewest <= most && !can(fewest, 0, n)) ++fewest;
  if (tail == none) {
    if (fewest <= most) fail("CAN'T FIND, but a stack exists", "", got);
    return;
  }
  std::vector<int> idx;
  while (!tail.empty()) {
    const std::size_t e = tail.find('\n');
    if (e == std::string_view::npos)
      fail("a block line without its end", "", got);
    const std::string_view text = tail.substr(0, e);
    tail.remove_prefix(e + 1);
    int i = 0;
    while (i < nset && fixed(inch(i), 4) != text) ++i;
    if (i == nset) fail("a block not in the set", "", got);
    if (!idx.empty() && i <= idx.back())
      fail("blocks repeated or out of order", "", got);
    idx.push_back(i);
  }
  // In whole ten-thousandths a sum within 1e-8 of the target is an exact
  // one.
  const int k = static_cast<int>(idx.size());
  long sum = 0;
  for (int i : idx) sum += set[i];
  if (k == 0 || k > most) fail("no stack or too many blocks", "", got);
  if (sum != n) fail("the blocks do not make the target", "", got);
  if (k != fewest) fail("more blocks than the fewest", "", got);
  long left = n;
  int from = 0;
  for (int p = 0; p < k; ++p) {
    for (int i = from; i < idx[p]; ++i)
      if (can(k - p - 1, i + 1, left - set[i]))
        fail("a stack with larger blocks exists", "", got);
    left -= set[idx[p]];
    from = idx[p] + 1;
  }
}

std::string runonce(const char* in, std::size_t n, bool tty, bool key) {
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* mem = open_memstream(&buf, &len);
  if (!mem) std::abort();
  std::FILE* saved = stdout;
  stdout = mem;
  fakein(in, n, tty);
  fakekey(key);
  run();
  std::fclose(mem);
  stdout = saved;
  std::string out(buf, len);
  std::free(buf);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  build();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const bool tty = size && (data[0] & 1);
  const bool key = size && (data[0] & 2);
  const char* bytes = reinterpret_cast<const char*>(data) + (size ? 1 : 0);
  const std::size_t n = size ? size - 1 : 0;
  const std::string got = runonce(bytes, n, tty, key);
  if (runonce(bytes, n, tty, key) != got)
    fail("the same bytes gave another output", got, "");

  input in{bytes, bytes + n, tty};
  std::string want = title;
  auto ask = [&](const char* prompt, double def) {
    want += prompt;
    const line l = nextline(in);
    want += echo(l, tty);
    const std::string num = reading::numtext(l.text, true);
    return num.empty() ? def : std::strtod(num.c_str(), nullptr);
  };
  const double L = ask("Distance between sine bar rolls [5] ? ", 5.0);
  want += "Angle input mode [D]ecimal degrees, (X) deg/min/sec ? \n";
  const int mode = nextkey(in);
  double A;
  if (mode == 'x' || mode == 'X') {
    const double D = ask("degrees [30 deg] ? ", 30.0);
    const double M = ask("minutes [7 min] ? ", 7.0);
    const double S = ask("seconds [30 sec] ? ", 30.0);
    A = static_cast<double>((D + M / ext{60}) + S / ext{3600});
  } else {
    A = ask("angle in decimal degrees [4.93468141 deg] ? ", 4.93468141);
  }

  const double r = static_cast<double>(A * ext{DEG2RAD});
  const double H = static_cast<double>(L * ext{std::sin(r)});
  want += "\nDistance between rolls = " + fixed(L) + "\n";
  want += "Angle = " + fixed(A) + " deg\n";
  want += "Stack height = " + fixed(H) + "\n";
  want += "Stack height measured in same units as roll separation.\n";
  if (A < 90) {
    const double c = std::cos(r);
    const double eH = static_cast<double>(ERRFAC / (L * ext{c}));
    const double eL =
        static_cast<double>((H * ext{ERRFAC}) / ((L * ext{L}) * c));
    want += "A .001 error in the roll distance will cause an angle error of " +
            fixed(eL) + " deg\n";
    want += "A .001 error in the stack height will cause an angle error of " +
            fixed(eH) + " deg\n";
  }

  // The range is judged in ten-thousandths, by the target the search
  // builds.
  const double units = std::floor(H * 10000.0 + 1e-4);
  if (std::isnan(H)) {
    want += none;
  } else if (units < set[nset - 1]) {
    want += "required stack size smaller than smallest available block\n\n";
  } else if (units > whole) {
    want += "required stack size larger than total length of all blocks\n\n";
  } else {
    const long t = static_cast<long>(units);
    want += heading + fixed(t * 0.0001, 4) + " in:\n\n";
    if (!key) {
      if (got.compare(0, want.size(), want) != 0)
        fail("the transcript differs", want, got);
      checkstack(got, std::string_view(got).substr(want.size()), t);
      return 0;
    }
  }
  if (got != want) fail("the transcript differs", want, got);
  return 0;
}
