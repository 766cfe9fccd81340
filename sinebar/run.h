// One whole sine bar dialogue, from the title to the block stack.
#pragma once

void run();
