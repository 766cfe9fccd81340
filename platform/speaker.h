// The speaker as each platform sounds it, driven by the port writes that
// ports.cpp decodes.
#pragma once

#include <cstdint>

// Sounds the square wave of the interval timer's input clock divided by
// divisor, until called again; 0 silences it. The terminal's signal
// handlers call speaker(0), so where there are signals that must be safe
// in a handler.
void speaker(std::uint16_t divisor);
