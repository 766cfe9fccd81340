// Reading one answer line from standard input.
#pragma once

#include <cstddef>

// Room for an answer line. A terminal hands over at most 4095 characters a
// line; from a file or pipe a longer line is still read whole, and what
// lies beyond this room is dropped.
constexpr std::size_t linelen = 4096;

// Reads the next line into buf (NUL-terminated, without its newline and
// without a CR ending it) and returns the number of bytes stored, which may
// include NUL bytes. At the end of input the line is empty. With trim,
// blanks at the start of the line are not stored, so that a number behind
// any run of blanks still fits. When standard input is not a terminal
// nothing echoes what is typed, so with echo the line is written after its
// prompt, with its newline, as a terminal would have shown it; at the end
// of input, on a terminal too, just the newline.
std::size_t lnin(char* buf, std::size_t cap, bool trim, bool echo);
