// The terminal's modes on POSIX: the user's line mode, and the program's
// own, in which it reads byte by byte and does its own echo. Internal to
// the console.
#pragma once

#include "ldisc.h"

// Whether the program's process group has standard input's terminal in the
// foreground; a terminal that is not the program's own counts as its.
bool foreground();

// Puts the terminal in the program's mode, unless the program is in the
// background; whether that mode is in force. Called with the signals held.
bool ownmode();

// After a continue the shell may have set the terminal as it likes: in the
// foreground the program's mode is set again at once; in the background the
// user's settings come back where the terminal still holds exactly the
// program's, and the next ownmode in the foreground sets them again. Called
// with the signals held.
void ttyresumed();

// Whether the program's mode is in force.
bool inownmode();

// The user's editing characters, as the terminal had them.
ldchars userchars();

// Gives the terminal back in the user's line mode, when the program changed
// it and is in the foreground. Safe in a signal handler.
void ttyrestore();
