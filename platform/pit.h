// The speaker as each platform sounds it, driven by the port writes that
// pit.cpp decodes.
#pragma once

#include <cstdint>

// Sounds the square wave of the interval timer's input clock divided by
// divisor, until called again; 0 silences it, and speaker(0) is safe in a
// signal handler.
void speaker(std::uint16_t divisor);
