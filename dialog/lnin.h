// Reading one answer line from standard input.
#pragma once

#include <cstddef>

// Reads the next line, whatever its length, and hands each of its bytes to
// put (with to), without the newline and without a CR that ends the line.
// At the end of input the line is empty. When standard input is not a
// terminal nothing echoes what is typed, so with echo the line is written
// after its prompt, with its newline, as a terminal would have shown it; at
// the end of input, on a terminal too, just the newline.
void lnin(void (*put)(void* to, char c), void* to, bool echo);

// The same, keeping the first cap - 1 bytes of the line in buf, NUL-
// terminated; returns how many were kept (NUL bytes among them).
std::size_t lnin(char* buf, std::size_t cap, bool echo);
