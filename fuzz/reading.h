// How the fuzz targets expect standard input to be read: where an answer
// line ends, and the number it begins with, worked out with the C
// library's own conversions rather than the program's scanner, so that the
// one can be held against the other.
#pragma once

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace reading {

// Standard input as the dialogue takes it; tty when it is a terminal.
struct input {
  const char* p;
  const char* end;
  bool tty;
};

struct line {
  std::string text;
  bool last;  // ended by the end of input, not by a newline
};

// The next answer line: the bytes up to a newline or the end of input, a CR
// that ends it dropped. The fake console hands a terminal the same bytes as
// a pipe, so both modes split lines alike; how a terminal ends a line is
// decided here alone.
inline line nextline(input& in) {
  line l{{}, true};
  while (in.p < in.end) {
    const char c = *in.p++;
    if (c == '\n') {
      l.last = false;
      break;
    }
    l.text += c;
  }
  if (!l.text.empty() && l.text.back() == '\r') l.text.pop_back();
  return l;
}

inline bool islow(char c, char l) {
  return std::tolower(static_cast<unsigned char>(c)) == l;
}

// The text of the number that the answer begins with, as scanf takes it, or
// an empty text when it begins with none. A NUL byte ends the answer, and
// blanks ahead of the number are skipped. strtod takes the longest whole
// number; scanf reads on as long as the text could still become a number
// and fails when it never does, so "1e", "1e+", "0x", "0x1p", "infin" and
// "nan(" are no number although strtod finds one in each.
inline std::string numtext(std::string_view answer, bool real) {
  const std::string s(answer.substr(0, answer.find('\0')));
  std::size_t from = 0;
  while (from < s.size() && std::isspace(static_cast<unsigned char>(s[from])))
    ++from;
  const char* begin = s.c_str() + from;
  char* end = nullptr;
  if (real)
    std::strtod(begin, &end);
  else
    std::strtoll(begin, &end, 10);
  if (end == begin) return {};
  const std::string num(begin, static_cast<std::size_t>(end - begin));
  if (!real) return num;
  // Where strtod stopped, scanf may have read on into a number that was
  // never completed; a completed one strtod would have taken too.
  const std::string body = num[0] == '+' || num[0] == '-' ? num.substr(1) : num;
  const char next = *end;
  const bool hex = body.size() > 1 && islow(body[1], 'x');
  const bool word = islow(body[0], 'i') || islow(body[0], 'n');
  if (islow(body[0], 'i') && body.size() == 3 && islow(next, 'i'))
    return {};  // "infinity" begun, not finished
  if (islow(body[0], 'n') && body.size() == 3 && next == '(')
    return {};                                     // "nan(" not closed
  if (body == "0" && islow(next, 'x')) return {};  // "0x" without digits
  if (!word && !hex && body.find_first_of("eE") == std::string::npos &&
      islow(next, 'e'))
    return {};  // an exponent mark without digits
  if (hex && body.find_first_of("pP") == std::string::npos && islow(next, 'p'))
    return {};
  return num;
}

}  // namespace reading
