#pragma once
// The process-wide pseudo-random generator. Tests replace the source through SetRandomSource to
// replay a known sequence; the programs never do.
#include <functional>

// A uniform integer in 0 ... n - 1, for n >= 1 (0 for n < 1).
int Random(int n);

// Seeds the generator afresh from the high-resolution clock.
void Randomize();

// Replaces the generator: `source(n)` must return a value in 0 ... n - 1. Reseeding is then
// ignored. An empty function brings the built-in generator back.
void SetRandomSource(std::function<int(int)> source);
