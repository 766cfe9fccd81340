#include "run.h"

#include <cmath>
#include <cstdio>

#include "blocks.h"
#include "dialog/keyin.h"
#include "dialog/scrinit.h"
#include "dialog/vin.h"

namespace {

// Pi enters as 3.1415926535898, as in the shop's tables, not as the full
// double: these are the doubles nearest 3.1415926535898 / 180 and 0.18 /
// 3.1415926535898 (an error of 0.001 turned from radians into degrees).
constexpr double DEG2RAD = 0.017453292519943334;
constexpr double ERRFAC = 0.05729577951308219;

// Expressions are worked with a 64-bit significand and rounded to a double
// where a result is stored, as on the x87; where long double has no more
// precision than double this is plain double arithmetic.
using ext = long double;

// A NaN prints as "nan" whatever its sign bit, which means nothing and
// which C libraries show differently.
double shown(double x) {
  return std::isnan(x) ? std::fabs(x) : x;
}

}  // namespace

void run() {
  scrinit();
  std::puts("SINEBAR CALCULATIONS\n");
  blkprep();

  double L = 0;
  double A = 0;
  vin("Distance between sine bar rolls", &L, "lf", 5.0, "");
  if (keyin("Angle input mode [D]ecimal degrees, (X) deg/min/sec ? ") == 'x') {
    double D = 0;
    double M = 0;
    double S = 0;
    vin("degrees", &D, "lf", 30.0, "deg");
    vin("minutes", &M, "lf", 7.0, "min");
    vin("seconds", &S, "lf", 30.0, "sec");
    A = static_cast<double>((D + M / ext{60}) + S / ext{3600});
  } else {
    vin("angle in decimal degrees", &A, "lf", 4.93468141, "deg");
  }

  std::printf("\nDistance between rolls = %.6lf\n", shown(L));
  std::printf("Angle = %.6lf deg\n", shown(A));
  const double r = static_cast<double>(A * ext{DEG2RAD});
  const double H = static_cast<double>(L * ext{std::sin(r)});
  std::printf("Stack height = %.6lf\n", shown(H));
  std::puts("Stack height measured in same units as roll separation.");
  if (A < 90) {
    const double c = std::cos(r);
    const double eH = static_cast<double>(ERRFAC / (L * ext{c}));
    const double eL =
        static_cast<double>((H * ext{ERRFAC}) / ((L * ext{L}) * c));
    std::printf(
        "A .001 error in the roll distance will cause an angle error of "
        "%.6lf deg\n",
        shown(eL));
    std::printf(
        "A .001 error in the stack height will cause an angle error of "
        "%.6lf deg\n",
        shown(eH));
  }
  blkchk(H);
}
