// The console as tests see it: what a call printed, and standard input
// given as a string.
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
