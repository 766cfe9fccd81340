// Classification of a printf-style conversion specification into the type
// of the value it describes.
#pragma once

#include <cstdint>

// Type codes returned by cf. The widths are fixed so that every platform
// shows, defaults and scans the same values.
constexpr std::int8_t tchar = 0;    // std::int8_t
constexpr std::int8_t tstr = 1;     // NUL-terminated text
constexpr std::int8_t tshort = 2;   // std::int16_t
constexpr std::int8_t tushort = 3;  // std::uint16_t
constexpr std::int8_t tint = 4;     // std::int16_t
constexpr std::int8_t tuint = 5;    // std::uint16_t
constexpr std::int8_t tlong = 6;    // std::int32_t
constexpr std::int8_t tulong = 7;   // std::uint32_t
constexpr std::int8_t tfloat = 8;   // float
constexpr std::int8_t tdouble = 9;  // double

// The type code of spec, found by the letters it contains anywhere; a
// negative code, announced with the line "cf ERROR", when none fits.
std::int8_t cf(const char* spec);

// The conversion letter of spec: its first character out of "eEfFgG",
// looked for from the '%' on in a complete format so that words ahead of
// the conversion cannot be taken for it. Null when there is none.
const char* convch(const char* spec);
