#include "ports.h"

#include <gtest/gtest.h>

#include <vector>

#include "speaker.h"

namespace {

std::vector<int> sounded;  // the divisors the speaker was given

}  // namespace

void speaker(std::uint16_t divisor) {
  sounded.push_back(divisor);
}

TEST(ports, the_gate_sounds_the_divisor_written_low_byte_first) {
  sounded.clear();
  outport(0x43, 0xB6);
  outport(0x42, 0x97);
  outport(0x42, 0x0A);
  EXPECT_EQ(sounded, std::vector<int>{});
  // The timer gate alone is silent, and so is the speaker enable alone.
  outport(0x61, 0x01);
  outport(0x61, 0x02);
  outport(0x61, 0x00);
  EXPECT_EQ(sounded, std::vector<int>{});
  outport(0x61, inport(0x61) | 0x03);
  outport(0x61, inport(0x61) | 0x03);  // already on: no second start
  outport(0x61, inport(0x61) & ~0x03);
  EXPECT_EQ(sounded, (std::vector<int>{2711, 0}));
  EXPECT_EQ(inport(0x61) & 0x03, 0);
}

TEST(ports, a_mode_byte_starts_the_divisor_afresh) {
  sounded.clear();
  outport(0x43, 0xB6);
  outport(0x42, 0x34);  // a low byte without its high byte
  outport(0x43, 0xB6);
  outport(0x42, 0x12);
  outport(0x42, 0x00);
  outport(0x61, 0x03);
  outport(0x61, 0x00);
  EXPECT_EQ(sounded, (std::vector<int>{0x0012, 0}));
}

TEST(ports, divisors_in_a_row_each_take_their_low_byte_first) {
  sounded.clear();
  outport(0x43, 0xB6);
  outport(0x42, 0x97);
  outport(0x42, 0x0A);
  outport(0x42, 0x4E);
  outport(0x42, 0xF5);
  outport(0x61, 0x03);
  outport(0x61, 0x00);
  EXPECT_EQ(sounded, (std::vector<int>{0xF54E, 0}));
}
