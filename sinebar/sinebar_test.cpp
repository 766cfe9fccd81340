// The whole program, run with its answers piped in, its output compared
// whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The command that starts the program; SINEBAR_RUN may name another, such
// as a build for another platform under an emulator.
std::string command() {
  const char* run = std::getenv("SINEBAR_RUN");
  return run && *run ? run : SINEBAR_EXE;
}

std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct result {
  int status;
  std::string out;
};

// Runs the program with in as its standard input. Line ends are read as
// LF whatever the platform writes.
result run(const std::string& in) {
  // Named after the test, so that tests run side by side do not meet.
  const std::string base =
      testing::TempDir() + "sinebar_" +
      testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string inpath = base + ".in";
  const std::string outpath = base + ".out";
  std::ofstream(inpath, std::ios::binary) << in;
  const std::string cmd =
      command() + " < \"" + inpath + "\" > \"" + outpath + "\"";
  const int status = std::system(cmd.c_str());
  std::string out;
  for (char c : slurp(outpath))
    if (c != '\r') out += c;
  return {status, out};
}

const std::string title = "SINEBAR CALCULATIONS\n\n";
const std::string distance = "Distance between sine bar rolls [5] ? ";
const std::string mode =
    "Angle input mode [D]ecimal degrees, (X) deg/min/sec ? \n";
const std::string decimal = "angle in decimal degrees [4.93468141 deg] ? ";
const std::string dms =
    "degrees [30 deg] ? \nminutes [7 min] ? \nseconds [30 sec] ? \n";
const std::string heading =
    "\nBlocks from standard 81 gage block set needed to form stack = ";
const std::string none = "\nCAN'T FIND A SOLUTION\n\n";
const std::string units =
    "Stack height measured in same units as roll separation.\n";

std::string report(const char* l, const char* a, const char* h) {
  return std::string("\nDistance between rolls = ") + l + "\nAngle = " + a +
         " deg\nStack height = " + h + "\n" + units;
}

std::string errors(const char* el, const char* eh) {
  return std::string(
             "A .001 error in the roll distance will cause an angle error "
             "of ") +
         el +
         " deg\nA .001 error in the stack height will cause an angle error "
         "of " +
         eh + " deg\n";
}

}  // namespace

TEST(sinebar, runs_with_piped_answers_read_like_typed_ones) {
  const struct {
    const char* name;
    std::string in;
    std::string want;
  } cases[] = {
      {"defaults, decimal degrees", "\nd\n\n",
       title + distance + "\n" + mode + decimal + "\n" +
           report("5.000000", "4.934681", "0.430100") +
           errors("0.000989", "0.011502") + heading +
           "0.4301 in:\n\n0.2000\n0.1300\n0.1001\n"},
      {"defaults, deg/min/sec", "\nx\n\n\n\n",
       title + distance + "\n" + mode + dms +
           report("5.000000", "30.125000", "2.509441") +
           errors("0.006649", "0.013249") + heading +
           "2.5094 in:\n\n2.0000\n0.3000\n0.1090\n0.1004\n"},
      {"upper-case X", "\nX\n\n\n\n",
       title + distance + "\n" + mode + dms +
           report("5.000000", "30.125000", "2.509441") +
           errors("0.006649", "0.013249") + heading +
           "2.5094 in:\n\n2.0000\n0.3000\n0.1090\n0.1004\n"},
      {"60 degrees", "5\nd\n60\n",
       title + distance + "5\n" + mode + decimal + "60\n" +
           report("5.000000", "60.000000", "4.330127") +
           errors("0.019848", "0.022918") + heading +
           "4.3301 in:\n\n4.0000\n0.1300\n0.1001\n0.1000\n"},
      {"90 degrees", "0.3\nd\n90\n",
       title + distance + "0.3\n" + mode + decimal + "90\n" +
           report("0.300000", "90.000000", "0.300000") + heading +
           "0.3000 in:\n\n0.3000\n"},
      {"too small", "0.0499\nd\n90\n",
       title + distance + "0.0499\n" + mode + decimal + "90\n" +
           report("0.049900", "90.000000", "0.049900") +
           "required stack size smaller than smallest available block\n\n"},
      {"negative angle", "\nd\n-10\n",
       title + distance + "\n" + mode + decimal + "-10\n" +
           report("5.000000", "-10.000000", "-0.868241") +
           errors("-0.002021", "0.011636") +
           "required stack size smaller than smallest available block\n\n"},
      {"too large", "26.53\nd\n90\n",
       title + distance + "26.53\n" + mode + decimal + "90\n" +
           report("26.530000", "90.000000", "26.530000") +
           "required stack size larger than total length of all blocks\n\n"},
      {"beyond five blocks", "11\nd\n90\n",
       title + distance + "11\n" + mode + decimal + "90\n" +
           report("11.000000", "90.000000", "11.000000") + heading +
           "11.0000 in:\n\n" + none},
      {"not a number", "nan\nd\n\n",
       title + distance + "nan\n" + mode + decimal + "\n" +
           report("nan", "4.934681", "nan") + errors("nan", "nan") + none},
  };
  for (const auto& c : cases) {
    const result r = run(c.in);
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.out, c.want) << c.name;
  }
}
