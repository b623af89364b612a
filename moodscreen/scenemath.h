#pragma once

namespace moodscreen {

// The result scene's sizes as plain arithmetic on the counts and the window size, so that they
// can be checked on any input without a window.

// A band's share of the three counts in percent; 0 when the total is 0. The total is summed
// exactly (64 bits), so counts far below zero cannot wrap it around.
double BandShare(int count, int liked, int indifferent, int disliked);

// A bar's width for `share` percent of a window `W` wide: W / 100 x share, the tie to even.
int BarWidth(int W, double share);

// A marker template's size in a W x H window: round(H / 17.9) high, round(W / 24.97) wide.
int TemplateHeight(int H);
int TemplateWidth(int W);

}  // namespace moodscreen
