// The type codes of the dialogue and the storage each one stands for: the
// value that vpr shows, vin scans and defaults, at the address a caller
// hands over with a specification of that code.
#pragma once

#include <cstdint>
#include <tuple>

// The codes that cf returns. The widths are fixed so that every platform
// shows, defaults and scans the same values.
constexpr std::int8_t tchar = 0;
constexpr std::int8_t tstr = 1;  // NUL-terminated text
constexpr std::int8_t tshort = 2;
constexpr std::int8_t tushort = 3;
constexpr std::int8_t tint = 4;
constexpr std::int8_t tuint = 5;
constexpr std::int8_t tlong = 6;
constexpr std::int8_t tulong = 7;
constexpr std::int8_t tfloat = 8;
constexpr std::int8_t tdouble = 9;

// The type of one value of each code, in the order of the codes. Text has
// no value of its own, being an array of the caller's: its element stands
// in for it.
using codetypes =
    std::tuple<std::int8_t, char, std::int16_t, std::uint16_t, std::int16_t,
               std::uint16_t, std::int32_t, std::uint32_t, float, double>;
template <std::int8_t T>
using ctype = std::tuple_element_t<T, codetypes>;

// Calls f with a zero of code t's type, so that one generic lambda handles
// every code. Callers deal with text and with bad codes first: any code but
// tchar to tfloat is taken as tdouble.
template <class F>
decltype(auto) bytype(std::int8_t t, F&& f) {
  switch (t) {
    case tchar:
      return f(ctype<tchar>{});
    case tshort:
      return f(ctype<tshort>{});
    case tushort:
      return f(ctype<tushort>{});
    case tint:
      return f(ctype<tint>{});
    case tuint:
      return f(ctype<tuint>{});
    case tlong:
      return f(ctype<tlong>{});
    case tulong:
      return f(ctype<tulong>{});
    case tfloat:
      return f(ctype<tfloat>{});
    default:
      return f(ctype<tdouble>{});
  }
}
