// The screen a run starts on.
#pragma once

// Yellow text on green over a cleared screen, the cursor at the top left.
// It is not undone at exit.
void scrinit();
