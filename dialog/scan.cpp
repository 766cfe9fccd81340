#include "scan.h"

#include <cctype>

namespace {

bool digit(char c) {
  return c >= '0' && c <= '9';
}
bool xdigit(char c) {
  return std::isxdigit(static_cast<unsigned char>(c));
}
char low(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Advances p over the longest prefix of word (case ignored) and tells how
// many letters matched.
int match(const char*& p, const char* word) {
  int n = 0;
  while (word[n] && low(*p) == word[n]) ++p, ++n;
  return n;
}

// An exponent behind its letter: an optional sign and at least one digit.
bool exponent(const char*& p) {
  if (*p == '+' || *p == '-') ++p;
  if (!digit(*p)) return false;
  while (digit(*p)) ++p;
  return true;
}

// Digits with an optional point among them; true when there was a digit.
template <class D>
bool mantissa(const char*& p, D isdig) {
  bool any = false;
  while (isdig(*p)) ++p, any = true;
  if (*p == '.') ++p;
  while (isdig(*p)) ++p, any = true;
  return any;
}

}  // namespace

bool isreal(const char* p) {
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  if (*p == '+' || *p == '-') ++p;
  if (p[0] == '0' && low(p[1]) == 'x') {
    p += 2;
    if (!mantissa(p, xdigit)) return false;
    return low(*p) != 'p' || exponent(++p);
  }
  if (low(*p) == 'i') {
    if (match(p, "inf") < 3) return false;
    const int n = match(p, "inity");
    return n == 0 || n == 5;
  }
  if (low(*p) == 'n') {
    if (match(p, "nan") < 3) return false;
    if (*p != '(') return true;
    for (++p; std::isalnum(static_cast<unsigned char>(*p)) || *p == '_';) ++p;
    return *p == ')';
  }
  if (!mantissa(p, digit)) return false;
  return low(*p) != 'e' || exponent(++p);
}
