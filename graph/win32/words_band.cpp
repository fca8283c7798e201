// words_band.cpp - the words band's font, layout and drawing.
#include "win32/words_band.h"

namespace graph {
namespace {

constexpr COLORREF kTextColor = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kLineColor = RGB(0xAA, 0xAA, 0xAA);  // how to go on, quieter than the words
// The words' size in half points: 11 points, and as small as 8 for words that need more lines
// and a line longer than the band.
constexpr int kHalfPoints = 22, kLeastHalfPoints = 16;

constexpr UINT kWordsFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL;
constexpr UINT kLineFormat = DT_SINGLELINE | DT_NOPREFIX;

// Whether text, set as DrawTextW sets it with format, fits room (of dc) in font.
bool fits(HDC dc, HFONT font, const std::wstring& text, const RECT& room, UINT format) {
  HGDIOBJ was = SelectObject(dc, font);
  RECT needed = room;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &needed, DT_CALCRECT | format);
  SelectObject(dc, was);
  return needed.bottom <= room.bottom && needed.right <= room.right;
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

bool WordsBand::fitting(HDC dc, const std::wstring& text, const RECT& room, UINT format,
                        HFONT& smaller) const {
  smaller = nullptr;
  bool whole = fits(dc, font_, text, room, format);
  for (int size = kHalfPoints - 1; !whole && size >= kLeastHalfPoints; --size) {
    LOGFONTW face = face_;
    face.lfHeight = -MulDiv(size, dpi_, 144);
    HFONT next = CreateFontIndirectW(&face);
    if (!next) break;
    if (smaller) DeleteObject(smaller);
    smaller = next;
    whole = fits(dc, smaller, text, room, format);
  }
  return whole;
}

bool WordsBand::draw(HDC dc, const RECT& band, const std::wstring& text,
                     const std::wstring& line) const {
  FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  if (band.bottom <= band.top) return text.empty();
  RECT words{band.left + padding_, band.top + padding_, band.right - padding_,
             band.top + padding_ + kTextLines * line_height_};
  RECT under{words.left, words.bottom + padding_, words.right, words.bottom + padding_ + line_height_};
  // Words longer than the band's lines, and a line longer than its one, in smaller letters, as
  // far as they stay readable; past that they end with "…".
  HFONT smaller_words = nullptr, smaller_line = nullptr;
  const bool whole = fitting(dc, text, words, kWordsFormat, smaller_words);
  fitting(dc, line, under, kLineFormat, smaller_line);
  HGDIOBJ was = SelectObject(dc, smaller_words ? smaller_words : font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kTextColor);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &words,
            kWordsFormat | DT_END_ELLIPSIS);
  SelectObject(dc, smaller_line ? smaller_line : font_);
  SetTextColor(dc, kLineColor);
  DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &under,
            kLineFormat | DT_END_ELLIPSIS);
  SelectObject(dc, was);
  if (smaller_words) DeleteObject(smaller_words);
  if (smaller_line) DeleteObject(smaller_line);
  return whole;
}

}  // namespace graph
