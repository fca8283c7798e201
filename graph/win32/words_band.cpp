// words_band.cpp - the words band's font, measures and drawing; see words_band.h.
#include "win32/words_band.h"

#include "win32/text.h"

namespace graph {
namespace {

constexpr COLORREF kTextColor = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kLineColor = RGB(0xAA, 0xAA, 0xAA);  // how to go on, quieter than the words

}  // namespace

bool WordsBand::start() {
  // Dropping first lets start() be called again: fonts cached from an earlier face go before face_
  // changes, since fonts_ is keyed by size alone.
  drop();
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    face_ = metrics.lfMessageFont;
  } else {
    face_ = LOGFONTW{};
    wcscpy_s(face_.lfFaceName, L"Segoe UI");
  }
  measuring_ = CreateCompatibleDC(nullptr);
  // A trial font at 16 pixels shows that fonts can be made; otherwise everything is released and
  // draw() does nothing.
  if (!measuring_ || !font(16)) {
    drop();
    return false;
  }
  // Letters no smaller than 16 pixels at 96 dots an inch, as many more as the screen has more:
  // on a screen set to 200 % they stay as readable as at 100 %.
  const int dpi = GetDeviceCaps(measuring_, LOGPIXELSY);
  // 144 dots an inch give 24 pixels, 192 give 32; a reading of 0 counts as 96 and gives 16.
  measure_.readable_px = MulDiv(16, dpi > 0 ? dpi : 96, 96);
  measure_.width = [this](int px, const std::string& text) {
    HFONT f = font(px);
    const std::wstring wide = widen(text);
    SIZE size{};
    if (!f) return 1 << 20;  // fits nowhere
    HGDIOBJ was = SelectObject(measuring_, f);
    const bool ok =
        GetTextExtentPoint32W(measuring_, wide.c_str(), static_cast<int>(wide.size()), &size);
    // Put the former object back: DeleteObject in drop() can't delete a font still selected into a
    // device.
    SelectObject(measuring_, was);
    return ok ? static_cast<int>(size.cx) : 1 << 20;
  };
  measure_.line_skip = [this](int px) {
    auto found = skips_.find(px);
    if (found != skips_.end()) return found->second;
    HFONT f = font(px);
    int skip = px;
    if (f) {
      HGDIOBJ was = SelectObject(measuring_, f);
      TEXTMETRICW tm{};
      if (GetTextMetricsW(measuring_, &tm)) skip = tm.tmHeight + tm.tmExternalLeading;
      SelectObject(measuring_, was);
    }
    // The fallback, skip = px, is cached too, so a size that can't be measured keeps one skip
    // until drop().
    skips_[px] = skip;
    return skip;
  };
  // Set last, because ready() may be asked from another thread: true means the measures are in
  // place.
  ready_ = true;
  return true;
}

HFONT WordsBand::font(int px) {
  auto found = fonts_.find(px);
  if (found != fonts_.end()) return found->second;
  LOGFONTW face = face_;
  face.lfHeight = -px;  // the letters' em, not the cell's height
  face.lfWidth = 0;
  HFONT f = CreateFontIndirectW(&face);
  // A null font is stored as well, so a size that failed isn't tried again until drop().
  fonts_[px] = f;
  return f;
}

void WordsBand::draw(HDC dc, const BandFrame& frame, const BandText& set, size_t line_at,
                     size_t line_lines) {
  if (!ready_ || frame.side == BandSide::kNone || frame.band.empty()) return;
  const Rect& b = frame.band;
  const RECT band{b.x, b.y, b.x + b.w, b.y + b.h};
  // Blackened before the font is fetched, so a missing font still leaves a black band.
  FillRect(dc, &band, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HFONT f = font(set.font_px);
  if (!f) return;
  const int skip = measure_.line_skip(set.font_px);
  HGDIOBJ was = SelectObject(dc, f);
  const int mode_was = SetBkMode(dc, TRANSPARENT);
  const COLORREF color_was = GetTextColor(dc);
  const UINT align_was = SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  int y = b.y + frame.padding;
  // y advances in the loop's own step, so an empty line keeps its height although its drawing is
  // skipped.
  for (size_t i = 0; i < set.lines.size(); ++i, y += skip) {
    if (set.lines[i].empty()) continue;
    const std::wstring wide = widen(set.lines[i]);
    SetTextColor(dc, i >= line_at && i - line_at < line_lines ? kLineColor : kTextColor);
    ExtTextOutW(dc, b.x + frame.padding, y, ETO_CLIPPED, &band, wide.c_str(),
                static_cast<UINT>(wide.size()), nullptr);
  }
  SetTextAlign(dc, align_was);
  SetTextColor(dc, color_was);
  SetBkMode(dc, mode_was);
  SelectObject(dc, was);
}

void WordsBand::drop() {
  ready_ = false;
  measure_ = TextMeasure{};
  for (auto& [px, f] : fonts_) {
    if (f) DeleteObject(f);
  }
  fonts_.clear();
  skips_.clear();
  if (measuring_) DeleteDC(measuring_);
  measuring_ = nullptr;
}

}  // namespace graph
