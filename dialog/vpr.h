// Display of a typed value described by a conversion specification.
#pragma once

// Prints "label = " (only when label is not empty) and the value at v,
// formatted by spec: floats and doubles with the fewest decimals that
// reproduce them, exponent forms in engineering notation ("12.3 E-3"), and
// commas between groups of three integer digits for ints, longs, floats and
// doubles. A newline follows only when spec holds one. The value's type is
// the one cf(spec) names; a spec with a complete format must hold a single
// conversion for that type, as printf's would.
void vpr(const char* label, const void* v, const char* spec);
