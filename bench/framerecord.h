#pragma once
// What the frame hook shares with the driver: a file both map.
#include <atomic>
#include <cstdint>

struct FrameRecord {
  std::atomic<std::uint64_t> frames{0};
  std::atomic<std::uint64_t> pointerQueries{0};
  double firstWallNs = 0;
  double firstCpuNs = 0;
  long firstPeakKiB = 0;
};
