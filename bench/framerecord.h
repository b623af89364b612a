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
  // The window each of the last frames went to and when it was on the server, frame n at n % 64.
  struct Frame {
    std::atomic<std::uint32_t> window{0};
    std::atomic<double> ns{0};
  } recent[64];
  // Noted on the driver's signal: CPU of all threads, ended ones too, and peak memory.
  std::atomic<std::uint64_t> usageSerial{0};
  double usageCpuNs = 0;
  long usagePeakKiB = 0;
};
