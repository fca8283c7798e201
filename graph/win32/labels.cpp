// labels.cpp - the labels P1 and P2: measured and drawn with GDI text; see labels.h.
#include "win32/labels.h"

#include "win32/text.h"

namespace graph {
namespace {

// A colour none of the sixteen has, so that a label is never taken for a drawn line.
constexpr COLORREF kLabelColor = RGB(255, 176, 64);
constexpr int kPad = 2;  // black around the letters

}  // namespace

bool label_size(HDC dc, HFONT font, const char* text, int& w, int& h) {
  if (!font) return false;
  const std::wstring wide = widen(text);
  HGDIOBJ was = SelectObject(dc, font);
  SIZE letters{};
  const bool ok =
      GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &letters);
  SelectObject(dc, was);
  if (!ok) return false;
  w = letters.cx + 2 * kPad;
  h = letters.cy + 2 * kPad;
  return true;
}

void exclude_labels(HDC dc, const std::vector<Label>& labels) {
  for (const Label& label : labels) {
    const Rect& b = label.box;
    ExcludeClipRect(dc, b.x, b.y, b.x + b.w, b.y + b.h);
  }
}

void draw_labels(HDC dc, HFONT font, const std::vector<Label>& labels) {
  if (labels.empty() || !font) return;
  HGDIOBJ was = SelectObject(dc, font);
  const COLORREF text_was = SetTextColor(dc, kLabelColor);
  const COLORREF back_was = SetBkColor(dc, RGB(0, 0, 0));
  const UINT align_was = SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  for (const Label& label : labels) {
    const Rect& b = label.box;
    const RECT box{b.x, b.y, b.x + b.w, b.y + b.h};
    const std::wstring wide = widen(label.text);
    // ETO_OPAQUE fills the whole box with the background as it sets the letters.
    ExtTextOutW(dc, b.x + kPad, b.y + kPad, ETO_OPAQUE | ETO_CLIPPED, &box, wide.c_str(),
                static_cast<UINT>(wide.size()), nullptr);
  }
  SetTextAlign(dc, align_was);
  SetBkColor(dc, back_was);
  SetTextColor(dc, text_was);
  SelectObject(dc, was);
}

}  // namespace graph
