/*
 * Draws numbers from one engine with a fixed starting seed, or from a replacement function while
 * one is set, so runs repeat until Randomize is called.
 */
#include "random.h"

#include <chrono>
#include <random>

namespace {
std::mt19937& Engine() {
  static std::mt19937 engine(0x5eed);
  return engine;
}
std::function<int(int)>& Source() {
  static std::function<int(int)> source;
  return source;
}
}  // namespace

int Random(int n) {
  if (n < 1) return 0;
  if (Source()) return Source()(n);
  return std::uniform_int_distribution<int>(0, n - 1)(Engine());
}

void Randomize() {
  if (Source()) return;
  const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  // The shift brings the tick count's bits above the low 32 into the seed.
  std::seed_seq seq{static_cast<unsigned>(ticks), static_cast<unsigned>(ticks >> 32)};
  Engine().seed(seq);
}

void SetRandomSource(std::function<int(int)> source) { Source() = std::move(source); }
