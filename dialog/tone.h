// A tone on the speaker.
#pragma once

// Sounds freq hertz for ms milliseconds and returns when it has stopped.
// Below 19 Hz the timer has no divisor for the pitch: the time passes in
// silence.
void tone(int freq, long ms);
