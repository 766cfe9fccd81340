// Arbitrary bytes as the answers of one whole run, read as from a file or
// pipe: every run must end, and its output must begin with the title.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/fake.h"
#include "sinebar/run.h"

namespace {

const char out[] = "run_fuzz.out";
const char title[] = "SINEBAR CALCULATIONS\n\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (!std::freopen(out, "w", stdout)) std::abort();
  fakein(reinterpret_cast<const char*>(data), size);
  fakekey(false);
  run();
  std::fflush(stdout);
  std::FILE* f = std::fopen(out, "rb");
  if (!f) std::abort();
  char head[sizeof title] = {};
  const std::size_t n = std::fread(head, 1, sizeof title - 1, f);
  std::fclose(f);
  if (n != sizeof title - 1 || std::memcmp(head, title, n) != 0) std::abort();
  return 0;
}
