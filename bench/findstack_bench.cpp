// How fast the block search answers, beside the plain counter it replaced.
#include <benchmark/benchmark.h>

#include <chrono>

#include "sinebar/blocks.h"
#include "sinebar/findstack.h"
#include "sinebar/odometer.h"

namespace {

constexpr int lo = 500;     // 0.0500 in, the smallest block
constexpr int hi = 265295;  // 26.5295 in, all blocks together

// The target whose search takes longest, by the best of three timings.
int slowest() {
  static const int t = [] {
    blkprep();
    int worst = lo;
    double most = 0;
    for (int n = lo; n <= hi; ++n) {
      double best = 1e30;
      for (int k = 0; k < 3; ++k) {
        const auto a = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(stksearch(n * 0.0001, nullptr));
        const auto b = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(b - a).count());
      }
      if (best > most) {
        most = best;
        worst = n;
      }
    }
    return worst;
  }();
  return t;
}

void every_target(benchmark::State& state) {
  blkprep();
  for (auto _ : state)
    for (int n = lo; n <= hi; ++n)
      benchmark::DoNotOptimize(stksearch(n * 0.0001, nullptr));
  state.counters["targets"] = hi - lo + 1;
}
BENCHMARK(every_target)->Unit(benchmark::kMillisecond);

void slowest_target(benchmark::State& state) {
  const int n = slowest();
  for (auto _ : state) benchmark::DoNotOptimize(stksearch(n * 0.0001, nullptr));
  state.SetLabel("target " + std::to_string(n / 10000) + "." +
                 std::to_string(10000 + n % 10000).substr(1) + " in");
}
BENCHMARK(slowest_target)->Unit(benchmark::kMicrosecond);

// 0.1499 in: no stack reaches it, and the counter visits 790,779,660
// combinations before it says so.
void failing_pruned(benchmark::State& state) {
  blkprep();
  for (auto _ : state) benchmark::DoNotOptimize(stksearch(0.1499, nullptr));
}
BENCHMARK(failing_pruned)->Unit(benchmark::kMicrosecond);

void failing_counter(benchmark::State& state) {
  blkprep();
  long long visits = 0;
  for (auto _ : state) visits = odometer(0.1499).visits;
  state.counters["visits"] = static_cast<double>(visits);
}
BENCHMARK(failing_counter)->Unit(benchmark::kMicrosecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
