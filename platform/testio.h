// The console as tests see it: what a call printed, standard input given as
// a string, and the messages that the tests of several files expect byte
// for byte.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "fake.h"

// What f printed on standard output.
template <class F>
std::string captured(F&& f) {
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

// What f printed with in as standard input, taken as typed on a terminal
// when tty. The input is read in place, so in must outlive f.
template <class F>
std::string answered(const std::string& in, F&& f, bool tty = false) {
  fakein(in.data(), in.size(), tty);
  return captured(f);
}

// The calculator's heading of the stack, up to the height it builds, and
// its messages when there is none.
inline const std::string stackhead =
    "\nBlocks from standard 81 gage block set needed to form stack = ";
inline const std::string nosolution = "\nCAN'T FIND A SOLUTION\n\n";
inline const std::string toosmall =
    "required stack size smaller than smallest available block\n\n";
inline const std::string toolarge =
    "required stack size larger than total length of all blocks\n\n";

// The line of a specification that names no type.
inline const std::string cferror = "cf ERROR\n";
