// The signals the POSIX console handles: every one whose default action
// ends or stops the program, and the continue. Internal to the console.
#pragma once

#include <signal.h>

// Installs the handlers, once. From then on whatever ends or stops the
// program first gives the terminal back in line mode and silences the
// speaker.
void catchsignals();

// Blocks the handled signals; unhold(hold()) lets them in again.
sigset_t hold();
void unhold(const sigset_t& old);

// Whether the program was continued (after a stop, or by a continue alone)
// since the last call; called with the signals held.
bool takeresumed();
