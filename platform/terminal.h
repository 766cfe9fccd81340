// The console under the dialogue: screen colours, keys and answer lines.
// Each platform has its own implementation of these.
#pragma once

// Whether standard input, or standard output, is a terminal (a console).
bool intty();
bool outtty();

// Green background, bright yellow text, a cleared screen and the cursor at
// the top left; nothing at all when standard output is not a terminal.
void scrset();

// The next byte of standard input, or -1 once it has ended; after the end
// every call gives -1 again without waiting.
int inbyte();

// One key from the terminal, unechoed and without Enter: its first byte
// (0 to 255), the rest of a key that sends several being consumed. Enter
// gives 13, and so does a terminal that has gone away.
int rawkey();

// Between keyson and keysoff, keyhit tells whether a key is waiting without
// taking it. Without a terminal no key is ever waiting.
void keyson();
bool keyhit();
void keysoff();
