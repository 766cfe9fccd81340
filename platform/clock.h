// A millisecond clock.
#pragma once

// Milliseconds since the program started, on a clock that never goes back.
long msclock();
