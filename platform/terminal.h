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
// the speaker.
void scrset();

// The next byte of standard input, or -1 once it has ended; after the end
// every call gives -1 again without waiting. On a terminal a CR ends a line
// as a newline does and comes as one, an LF that came right behind it in
// the same read being part of it. Such CRs are typed ahead of a key, or
// pasted along with a shell's command line, while the terminal neither
// translated nor echoed them; a line that ends with one is shown as it is
// read, as the terminal's echo would have shown it.
int inbyte();

// The error (an errno value) that ended standard input when it could not
// be read; 0 while it can, and after a plain end of input.
int inerr();

// The question the program waits under. When it is stopped and continued
// (Ctrl-Z, fg) while it waits for input on a terminal, show(arg) puts the
// question on the screen again, at the start of a line of its own; it is
// called by the reading functions, never from a signal handler. Nothing is
// shown after inprompt(nullptr, nullptr).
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
