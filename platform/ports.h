// The PC's I/O ports that drive the speaker: the interval timer's channel 2
// (0x42, mode register 0x43) and the speaker gate bits of 0x61. ports.cpp
// decodes the writes into calls of speaker(), which each platform sounds in
// its own way; ports-fake.cpp records them for tests.
#pragma once

#include <cstdint>

std::uint8_t inport(int port);
void outport(int port, std::uint8_t value);
