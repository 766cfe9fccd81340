// The number at the start of an answer, read by scanf's rules.
#pragma once

// Whether text, after leading blanks, begins with a floating-point number
// in the sense of scanf: the longest run of characters that begins some
// number must be a whole number itself, so "1e" and "0x" give none (scanf
// stores nothing for them) while "1,234" gives 1.
bool isreal(const char* text);
