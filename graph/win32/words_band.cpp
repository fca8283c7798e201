// words_band.cpp - the words band's font, layout and drawing.
#include "win32/words_band.h"

namespace graph {
namespace {

constexpr COLORREF kTextColor = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kLineColor = RGB(0xAA, 0xAA, 0xAA);  // how to go on, quieter than the words
// The words' size in half points: 11 points, and as small as 8 for words that need more lines.
constexpr int kHalfPoints = 22, kLeastHalfPoints = 16;

// Whether text, broken into lines as drawn, fits words (of dc) in font.
bool fits(HDC dc, HFONT font, const std::wstring& text, const RECT& words) {
  HGDIOBJ was = SelectObject(dc, font);
  RECT needed = words;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
  SelectObject(dc, was);
  return needed.bottom <= words.bottom && needed.right <= words.right;
}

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
  face_ = face;
  dpi_ = dpi;
  face.lfHeight = -MulDiv(kHalfPoints, dpi, 144);  // as large on every screen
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

bool WordsBand::draw(HDC dc, const RECT& band, const std::wstring& text,
                     const std::wstring& line) const {
  FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (band.bottom <= band.top) return text.empty();
  RECT words{band.left + padding_, band.top + padding_, band.right - padding_,
             band.top + padding_ + kTextLines * line_height_};
  // Words longer than the band's lines in smaller letters, as far as they stay readable; past
  // that they end with "…".
  HFONT font = font_, smaller = nullptr;
  bool whole = fits(dc, font, text, words);
  for (int size = kHalfPoints - 1; !whole && size >= kLeastHalfPoints; --size) {
    LOGFONTW face = face_;
    face.lfHeight = -MulDiv(size, dpi_, 144);
    HFONT next = CreateFontIndirectW(&face);
    if (!next) break;
    if (smaller) DeleteObject(smaller);
    font = smaller = next;
    whole = fits(dc, font, text, words);
  }
  HGDIOBJ was = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kTextColor);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &words,
            DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL | DT_END_ELLIPSIS);
  SelectObject(dc, font_);
  RECT under{words.left, words.bottom + padding_, words.right, words.bottom + padding_ + line_height_};
  SetTextColor(dc, kLineColor);
  DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &under,
            DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, was);
  if (smaller) DeleteObject(smaller);
  return whole;
}

}  // namespace graph
