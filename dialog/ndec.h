// The fewest decimals that show a floating-point value faithfully.
#pragma once

#include <cstddef>

// Room for any float or double formatted with at most ten decimals, digit
// grouping included: the widest, -DBL_MAX as "%.10lf", needs 321 characters
// and 102 commas.
constexpr std::size_t numlen = 512;

// How many decimals, 0 to 10, bring the value at v back from its text to
// within 1e-9 when it is formatted with spec's conversion letter. The value
// is a float when cf(spec) is tfloat, else a double.
int ndec(const void* v, const char* spec);
