// The dialogue library's messages as the tests of several files expect
// them, byte for byte.
#pragma once

#include <string>

// The line of a specification that names no type.
inline const std::string cferror = "cf ERROR\n";
