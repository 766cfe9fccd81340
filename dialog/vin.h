// Typed value entry with a default.
#pragma once

#include <cstddef>

// Room a text target of vin must have: longer answers are cut to fit.
constexpr std::size_t vinstr = 40;

// Asks "label [default units] ? " and reads one answer line into the value
// at target, whose type cf(spec) names. The default, given as a double, is
// converted to that type, shown with vpr and stored when the answer does
// not begin with a value. A text target (spec "s") shows and keeps its
// present content, needs room for vinstr characters, and the default and
// units are not used.
void vin(const char* label, void* target, const char* spec, double def,
         const char* units);
