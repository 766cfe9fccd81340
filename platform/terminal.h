// The console under the dialogue: screen colours, keys and answer lines.
// Each platform has its own implementation of these.
#pragma once

// Whether standard input, or standard output, is a terminal (a console).
bool intty();
bool outtty();

// Green background, bright yellow text, a cleared screen and the cursor at
// the top left; nothing at all when standard output is not a terminal.
// Where the platform has signals, from here on every signal that ends or
// stops the program first puts the terminal back in line mode and silences
// the speaker. On a POSIX terminal the program reads the terminal out of
// line mode from here on, in the foreground only, and echoes and edits the
// answers itself (ldisc.h).
void scrset();

// The next byte of standard input, or -1 once it has ended; after the end
// every call gives -1 again without waiting. On a terminal the bytes are
// those of an answer line as the screen shows it, its end (CR, LF or CR LF)
// given as a newline; where the terminal's own line discipline edits the
// line, as on a console, its CR LF is one line end all the same.
int inbyte();

// The error (an errno value) that ended standard input when it could not
// be read; 0 while it can, and after a plain end of input.
int inerr();

// The question the program waits under. When it is continued (after
// Ctrl-Z and fg, a stop for the terminal, or a continue alone) while it
// waits for input on a terminal in the foreground, show(arg) puts the
// question on the screen again at the start of a line of its own, followed
// by what was typed of the answer; it is called by the reading functions,
// never from a signal handler. Nothing is shown after inprompt(nullptr,
// nullptr).
void inprompt(void (*show)(const void* arg), const void* arg);

// One key from the terminal, unechoed and without Enter: its first byte
// (0 to 255), the rest of a key that sends several being consumed. Enter
// gives 13, and so does a terminal that has gone away.
int rawkey();

// Between keyson and keysoff, keyhit tells whether a key is waiting without
// taking it. Without a terminal no key is ever waiting.
void keyson();
bool keyhit();
void keysoff();
