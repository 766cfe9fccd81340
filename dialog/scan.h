// The number at the start of an answer, read as scanf reads it, one
// character at a time: an answer of any length is read whole, and all that
// decides its value is kept in a short text.
#pragma once

// Significant digits kept of a mantissa. The point halfway between two
// doubles, where the rounding turns, has at most 768 significant decimal
// digits (the longest lie at the bottom of the range, where 2 to the -1075
// alone has 752); so 800 decimal digits, and one more that stands for any
// nonzero digit after them, round to the same double as the whole mantissa.
// A halfway point has at most 15 hex digits, and 32 are kept. More than 25
// digits of an integer are beyond every integer type (2 to the 64 has 20)
// and saturate as all of them would.
constexpr int keepdec = 800;
constexpr int keephex = 32;
constexpr int keepint = 25;

struct numscan {
  bool real;  // a floating-point number, else a decimal integer
  int state;  // the step reached, one of scan.cpp's: blanks, sign, ... done
  char form;  // 'd' decimal, 'x' hex, 'i' infinity, 'n' NaN
  bool ok;    // what has been read is a whole number
  bool neg;
  bool point;       // the mantissa's point has been read
  bool sticky;      // a nonzero digit beyond those kept
  int word;         // letters of "infinity" or "nan" matched
  long long shift;  // the power of the first significant digit's place
  long long expo;   // the exponent written, saturated
  bool eneg;
  // The significant digits kept of the mantissa, nd of them, from its first
  // nonzero digit on; not NUL-terminated.
  int nd;
  char digs[keepdec];
  // What scanned gives: beside the digits there are at most a sign, "0x0.",
  // the sticky 1, the exponent's letter, its 20 characters and the NUL.
  char text[keepdec + 48];
};

void scanbegin(numscan& s, bool real);

// The next character of the answer; the signature fits lnin.
void scanput(void* s, char c);

// A short text that strtod, strtof, strtoll and strtoull read to the value
// of the whole answer, or null when the answer does not begin with a
// number. scanf's rule decides: the longest run of characters that begins
// some number must be a whole number itself, so "1e" and "0x" give none,
// while "1,234" gives 1.
const char* scanned(numscan& s);
