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
  double execNs = 0;                   // CLOCK_MONOTONIC just before the program's exec
  std::atomic<double> lastFrameNs{0};  // CLOCK_MONOTONIC when the last frame was on the server
  // Noted on the driver's signal: CPU of all threads, ended ones too, and peak memory.
  std::atomic<std::uint64_t> usageSerial{0};
  double usageCpuNs = 0;
  long usagePeakKiB = 0;
};
