// labels.cpp - the labels P1 and P2: measured, placed by the view's rule, drawn with GDI text.
#include "win32/labels.h"

#include <cwchar>

namespace graph {
namespace {

// A colour none of the sixteen has, so that a label is never taken for a drawn line.
constexpr COLORREF kLabelColor = RGB(255, 176, 64);
constexpr int kPad = 2;  // black around the letters, in pixels at 96 dots an inch

int pad_for(int dpi) { return MulDiv(kPad, dpi, 96); }

}  // namespace

std::vector<Label> place_labels(HDC dc, HFONT font, int dpi, const RECT& area, const Fit& fit,
                                int width, int height, lesson::Point p1, lesson::Point p2) {
  std::vector<Label> labels;
  if (!font) return labels;
  const int pad = pad_for(dpi);
  HGDIOBJ was = SelectObject(dc, font);
  const struct {
    const wchar_t* text;
    lesson::Point at;
  } ends[] = {{L"P1", p1}, {L"P2", p2}};
  for (const auto& end : ends) {
    SIZE letters{};
    if (!GetTextExtentPoint32W(dc, end.text, static_cast<int>(std::wcslen(end.text)), &letters)) {
      break;
    }
    const Rect box =
        label_box(fit, width, height, end.at, letters.cx + 2 * pad, letters.cy + 2 * pad);
    if (box.empty()) continue;
    labels.push_back(Label{end.text, RECT{area.left + box.x, area.top + box.y,
                                          area.left + box.x + box.w, area.top + box.y + box.h}});
  }
  SelectObject(dc, was);
  return labels;
}

void exclude_labels(HDC dc, const std::vector<Label>& labels) {
  for (const Label& label : labels) {
    ExcludeClipRect(dc, label.box.left, label.box.top, label.box.right, label.box.bottom);
  }
}

void draw_labels(HDC dc, HFONT font, int dpi, const std::vector<Label>& labels) {
  if (labels.empty()) return;
  const int pad = pad_for(dpi);
  HGDIOBJ was = SelectObject(dc, font);
  const COLORREF text_was = SetTextColor(dc, kLabelColor);
  const COLORREF back_was = SetBkColor(dc, RGB(0, 0, 0));
  const UINT align_was = SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  for (const Label& label : labels) {
    // ETO_OPAQUE fills the whole box with the background as it sets the letters.
    ExtTextOutW(dc, label.box.left + pad, label.box.top + pad, ETO_OPAQUE | ETO_CLIPPED,
                &label.box, label.text, static_cast<UINT>(std::wcslen(label.text)), nullptr);
  }
  SetTextAlign(dc, align_was);
  SetBkColor(dc, back_was);
  SetTextColor(dc, text_was);
  SelectObject(dc, was);
}

}  // namespace graph
