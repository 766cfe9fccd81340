// Standard output and standard error that wait, on POSIX, where the
// terminal or pipe they write to does not: a previous program may leave
// O_NONBLOCK set on a terminal that input and output share, and output
// paused by Ctrl-S then fails with EAGAIN. Internal to the console.
#pragma once

// From here on, standard output and standard error wait until what they are
// given can be written, and fail only where the write really fails.
void waitingoutput();
