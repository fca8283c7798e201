// words_band.cpp - the words band's font, layout and drawing.
#include "win32/words_band.h"

namespace graph {
namespace {

constexpr COLORREF kTextColor = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kLineColor = RGB(0xAA, 0xAA, 0xAA);  // how to go on, quieter than the words

}  // namespace

WordsBand::~WordsBand() {
  if (font_) DeleteObject(font_);
}

void WordsBand::start(int dpi) {
  if (font_) DeleteObject(font_);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  LOGFONTW face{};
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    face = metrics.lfMessageFont;
  } else {
    wcscpy_s(face.lfFaceName, L"Segoe UI");
  }
  face.lfHeight = -MulDiv(11, dpi, 72);  // 11 points, as large on every screen
  font_ = CreateFontIndirectW(&face);
  HDC dc = GetDC(nullptr);
  HGDIOBJ was = SelectObject(dc, font_);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SelectObject(dc, was);
  ReleaseDC(nullptr, dc);
  line_height_ = tm.tmHeight + tm.tmExternalLeading;
  padding_ = MulDiv(6, dpi, 96);
  height_ = 3 * padding_ + (kTextLines + 1) * line_height_;
}

void WordsBand::draw(HDC dc, const RECT& band, const std::wstring& text,
                     const std::wstring& line) const {
  FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (band.bottom <= band.top) return;
  HGDIOBJ was = SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  RECT words{band.left + padding_, band.top + padding_, band.right - padding_,
             band.top + padding_ + kTextLines * line_height_};
  SetTextColor(dc, kTextColor);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &words,
            DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_END_ELLIPSIS);
  RECT under{words.left, words.bottom + padding_, words.right, words.bottom + padding_ + line_height_};
  SetTextColor(dc, kLineColor);
  DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &under,
            DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, was);
}

}  // namespace graph
