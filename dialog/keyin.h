// A one-key question.
#pragma once

// Prints prompt, waits for one key (unechoed, no Enter needed), ends the
// prompt line and returns the key as a signed 8-bit code, upper-case
// letters folded to lower case; Enter is 13. When standard input is not a
// terminal the key is the first byte of the next line, and an empty line
// or the end of input is Enter.
int keyin(const char* prompt);
