// labels.h - the labels P1 and P2 over the window's picture, drawn with GDI text: in the words
// band's font at the size the shell gives, in a colour none of the sixteen is, on a black box,
// where the shell puts them. The surface, its stages and the trace never see them. Runs on the
// window thread.
#pragma once

#include <windows.h>

#include <vector>

#include "driver.h"

namespace graph {

// A label's box around its letters in font (measured on dc): false when they can't be measured.
bool label_size(HDC dc, HFONT font, const char* text, int& w, int& h);

// Takes the labels' boxes out of what dc paints next, so that the picture under them is never
// painted only to be covered: no flicker.
void exclude_labels(HDC dc, const std::vector<Label>& labels);

// Draws each label, its box black and its letters in the labels' colour, in one operation each.
void draw_labels(HDC dc, HFONT font, const std::vector<Label>& labels);

}  // namespace graph
