/*
 * Leaves the setup of the starting screen to the platform's scrset.
 */
#include "scrinit.h"

#include "platform/terminal.h"

void scrinit() {
  scrset();
}
