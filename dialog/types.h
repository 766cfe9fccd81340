// The type codes of the dialogue and the storage each one stands for: the
// value that vpr shows, vin scans and defaults, at the address a caller
// hands over with a specification of that code.
#pragma once

#include <cstdint>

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

// The type of one value of code T; text has none, being an array of the
// caller's.
template <std::int8_t T>
struct codetype;
template <>
struct codetype<tchar> {
  using type = std::int8_t;
};
template <>
struct codetype<tshort> {
  using type = std::int16_t;
};
template <>
struct codetype<tushort> {
  using type = std::uint16_t;
};
template <>
struct codetype<tint> {
  using type = std::int16_t;
};
template <>
struct codetype<tuint> {
  using type = std::uint16_t;
};
template <>
struct codetype<tlong> {
  using type = std::int32_t;
};
template <>
struct codetype<tulong> {
  using type = std::uint32_t;
};
template <>
struct codetype<tfloat> {
  using type = float;
};
template <>
struct codetype<tdouble> {
  using type = double;
};
template <std::int8_t T>
using ctype = typename codetype<T>::type;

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
