/*
 * Maps a key's place to its US-layout Qt key by searching a constant table; no state is kept
 * between calls.
 */
#include "keyplaces.h"

#include <Qt>

namespace platform {

// An XKB code needs its 8 taken off first: 52 becomes 44 and gives Qt::Key_Z, while a raw 52 would
// wrongly match Qt::Key_Period.
int LatinKeyAtKernelCode(quint32 code) {
  // Codes skipped between 2 and 53, such as 14 (Backspace) and 28 (Enter), come out as unknown.
  static constexpr struct {
    quint32 code;
    int key;
  } kPlaces[] = {
      {2, Qt::Key_1},
      {3, Qt::Key_2},
      {4, Qt::Key_3},
      {5, Qt::Key_4},
      {6, Qt::Key_5},
      {7, Qt::Key_6},
      {8, Qt::Key_7},
      {9, Qt::Key_8},
      {10, Qt::Key_9},
      {11, Qt::Key_0},
      {12, Qt::Key_Minus},
      {13, Qt::Key_Equal},
      {16, Qt::Key_Q},
      {17, Qt::Key_W},
      {18, Qt::Key_E},
      {19, Qt::Key_R},
      {20, Qt::Key_T},
      {21, Qt::Key_Y},
      {22, Qt::Key_U},
      {23, Qt::Key_I},
      {24, Qt::Key_O},
      {25, Qt::Key_P},
      {26, Qt::Key_BracketLeft},
      {27, Qt::Key_BracketRight},
      {30, Qt::Key_A},
      {31, Qt::Key_S},
      {32, Qt::Key_D},
      {33, Qt::Key_F},
      {34, Qt::Key_G},
      {35, Qt::Key_H},
      {36, Qt::Key_J},
      {37, Qt::Key_K},
      {38, Qt::Key_L},
      {39, Qt::Key_Semicolon},
      {40, Qt::Key_Apostrophe},
      {41, Qt::Key_QuoteLeft},
      {43, Qt::Key_Backslash},
      {44, Qt::Key_Z},
      {45, Qt::Key_X},
      {46, Qt::Key_C},
      {47, Qt::Key_V},
      {48, Qt::Key_B},
      {49, Qt::Key_N},
      {50, Qt::Key_M},
      {51, Qt::Key_Comma},
      {52, Qt::Key_Period},
      {53, Qt::Key_Slash},
  };
  // Each code occurs once, so the order of the entries does not affect the result.
  for (const auto& place : kPlaces)
    if (place.code == code) return place.key;
  // Not zero, so callers must compare with Qt::Key_unknown.
  return Qt::Key_unknown;
}

}  // namespace platform
