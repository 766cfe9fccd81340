// Classification of a printf-style conversion specification into the type
// of the value it describes.
#pragma once

#include <cstdint>

#include "types.h"

// The type code of spec, found by the letters it contains anywhere; a
// negative code, announced with the line "cf ERROR", when none fits.
std::int8_t cf(const char* spec);

// The conversion letter of spec: its first character out of "eEfFgG",
// looked for from the '%' on in a complete format so that words ahead of
// the conversion cannot be taken for it. Null when there is none.
const char* convch(const char* spec);
