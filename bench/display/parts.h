// The parts of bench_display, each run alone with BENCH_ONLY (main.cpp).
#pragma once

namespace display {

void StartParts(int pairs);                  // "start"
void InstructionParts();                     // "instructions": the start-ups
void SceneInstructionParts();                // "instructions": the scene's showings
void ClickParts(int blocks);                 // "click"
void SceneParts(int runs);                   // "scene"
void MemoryParts(int clicks, int showings);  // "memory"

}  // namespace display
