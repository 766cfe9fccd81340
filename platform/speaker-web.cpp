// The speaker in a web page: the host sounds the timer's square wave with
// Web Audio, or stays silent where the page may not play sound yet (before
// the first key) and under Node.
#include <emscripten.h>

#include "speaker.h"

namespace {

EM_JS(void, webtone, (double hz), { Module.host.tone(hz); });

}  // namespace

void speaker(std::uint16_t divisor) {
  webtone(divisor ? 1193180.0 / divisor : 0.0);
}
