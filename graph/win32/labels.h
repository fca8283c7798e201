// labels.h - the labels P1 and P2 beside the endpoints' circles, drawn by the window over its
// picture with GDI text: in the words band's font and letter size, in a colour none of the
// sixteen is, on a black box, where the view puts them (label_box). The surface, its stages and
// the trace never see them. Runs on the window thread.
// Not here: whether they are shown (window.cpp), the key that hides them (keys.cpp).
#pragma once

#include <windows.h>

#include <vector>

#include "core/view.h"

namespace graph {

struct Label {
  const wchar_t* text;  // L"P1" or L"P2"
  RECT box;             // in the window's inside: the letters and the black around them
};

// The labels of p1 and p2 for a width x height surface shown in area (of dc) as fit says, set in
// font on a screen of dpi dots an inch; a label the shown picture has no room for is left out.
std::vector<Label> place_labels(HDC dc, HFONT font, int dpi, const RECT& area, const Fit& fit,
                                int width, int height, lesson::Point p1, lesson::Point p2);

// Takes the labels' boxes out of what dc paints next, so that the picture under them is never
// painted only to be covered: no flicker.
void exclude_labels(HDC dc, const std::vector<Label>& labels);

// Draws each label, its box black and its letters in the labels' colour, in one operation each.
void draw_labels(HDC dc, HFONT font, int dpi, const std::vector<Label>& labels);

}  // namespace graph
