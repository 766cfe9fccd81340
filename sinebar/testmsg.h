// The calculator's messages as the tests of several files expect them, byte
// for byte.
#pragma once

#include <string>

// The heading of the stack, up to the height it builds, and the messages
// when there is none.
inline const std::string stackhead =
    "\nBlocks from standard 81 gage block set needed to form stack = ";
inline const std::string nosolution = "\nCAN'T FIND A SOLUTION\n\n";
inline const std::string toosmall =
    "required stack size smaller than smallest available block\n\n";
inline const std::string toolarge =
    "required stack size larger than total length of all blocks\n\n";
