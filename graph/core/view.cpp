// view.cpp - looking back, the caption's words, the fit and the paints, for every platform.
#include "view.h"

#include <algorithm>
#include <cstdint>

#include "reduce.h"

namespace graph {
namespace {

constexpr const char* kTitle = "cszumra — Cohen–Sutherland line clipping, step by step";

// The words of each device for going on, looking back and coming back, in one place. taps: a tap
// or a click on the picture goes on (the page); else only a key does (the window).

// How to go on, as part of a title.
std::string go_on(Device device, bool taps) {
  if (!taps) return "press a key to go on";
  switch (device) {
    case Device::kKeys: return "press a key to go on";
    case Device::kMouse: return "press a key or click the picture to go on";
    case Device::kTouch: return "tap the picture to go on";
    case Device::kAny: break;
  }
  return "press a key or tap to go on";
}

// How to go on, as the start of a sentence.
std::string go_on_sentence(Device device, bool taps) {
  if (!taps) return "Press a key to go on";
  switch (device) {
    case Device::kKeys: return "Press a key to go on";
    case Device::kMouse: return "Click the picture or press a key to go on";
    case Device::kTouch: return "Tap the picture to go on";
    case Device::kAny: break;
  }
  return "Press a key or tap the picture to go on";
}

// How to see an earlier stage, and a later one.
std::string earlier_with(Device device) {
  switch (device) {
    case Device::kTouch: return "a swipe to the right";
    case Device::kKeys: return "Ctrl+←";
    default: return "the wheel";
  }
}

std::string later_with(Device device) {
  switch (device) {
    case Device::kTouch: return "swipe left";
    case Device::kKeys: return "Ctrl+→";
    default: return "the wheel down";
  }
}

// What a key, a tap or a click does while looking back: it goes on from the newest stage.
std::string press_goes_on(Device device, bool taps) {
  if (!taps) return "a key goes on";
  switch (device) {
    case Device::kTouch: return "a tap goes on";
    case Device::kMouse: return "a click goes on";
    default: return "a key goes on";
  }
}

// How to come back from looking back, as part of a title.
std::string come_back(Device device, bool taps) {
  std::string back;
  switch (device) {
    case Device::kTouch: back = "swipe left to come back"; break;
    case Device::kKeys: back = "Ctrl+→ to come back"; break;
    default: back = "scroll down to come back"; break;
  }
  return back + (taps && device == Device::kTouch ? ", or tap the picture to go on"
                                                 : ", or press a key to go on");
}

std::string capitalized(std::string s) {
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s;
}

// What a stage's explanation says first, up to its first colon: which segment, which step.
std::string lead_of(const std::string& text) {
  return text.substr(0, text.find(':'));
}

}  // namespace

Fit fit_in(int width, int height, int area_w, int area_h) {
  Fit fit;
  if (width < 1 || height < 1 || area_w < 1 || area_h < 1) return fit;
  Rect& dst = fit.shown;
  if (static_cast<int64_t>(area_w) * height <= static_cast<int64_t>(area_h) * width) {
    dst.w = area_w;
    dst.h = static_cast<int>(static_cast<int64_t>(height) * area_w / width);
  } else {
    dst.h = area_h;
    dst.w = static_cast<int>(static_cast<int64_t>(width) * area_h / height);
  }
  // A long thin surface keeps a line of its colours, never nothing.
  dst.w = std::max(1, dst.w);
  dst.h = std::max(1, dst.h);
  dst.x = (area_w - dst.w) / 2;
  dst.y = (area_h - dst.h) / 2;
  fit.reduced = dst.w < width || dst.h < height;
  fit.full = !fit.reduced;
  return fit;
}

void View::reset(bool keep_full, bool taps_go_on) {
  keep_full_ = keep_full;
  taps_go_on_ = taps_go_on;
  waiting_ = pending_ = ended_ = false;
  full_whole_ = reduced_whole_ = true;
  changes_.clear();
  next_text_.clear();
  wait_text_.clear();
  texts_.clear();
  resize(area_w_, area_h_);
  full_whole_ = reduced_whole_ = true;
}

void View::wait_begins() {
  waiting_ = true;
  pending_ = surface_.history.active();
  wait_text_ = std::move(next_text_);
  next_text_.clear();
}

bool View::record() {
  if (!pending_) return false;
  pending_ = false;
  History& history = surface_.history;
  history.record(surface_.bitmap);
  const auto stage = static_cast<size_t>(history.newest());
  if (texts_.size() <= stage) texts_.resize(stage + 1);
  texts_[stage] = wait_text_;
  return true;
}

void View::wait_ends() {
  record();
  waiting_ = false;
  wait_text_.clear();
  key();
}

void View::end() {
  wait_ends();
  ended_ = true;
}

bool View::look(int steps) {
  if (!can_look() || steps == 0) return false;
  record();  // the newest stage first, so that a step back leaves it
  History& history = surface_.history;
  const int was = stage();
  if (!history.looking_back()) queue_changes();  // leaving it, the live surface whole first
  for (; steps < 0 && history.back(); ++steps) {
  }
  for (; steps > 0 && history.forward(); --steps) {
  }
  return stage() != was;
}

bool View::key() { return surface_.history.live(); }

bool View::resize(int area_w, int area_h) {
  area_w_ = area_w;
  area_h_ = area_h;
  const Bitmap& b = surface_.bitmap;
  Fit fit = fit_in(b.width, b.height, area_w, area_h);
  fit.full = fit.full || keep_full_;
  if (fit == fit_) return false;
  if (fit.full && !fit_.full) full_whole_ = true;
  if (fit.reduced && (!fit_.reduced || fit.shown.w != fit_.shown.w ||
                      fit.shown.h != fit_.shown.h)) {
    reduced_whole_ = true;
  }
  fit_ = fit;
  return true;
}

int View::stages() const {
  return surface_.history.newest() + (pending_ ? 1 : 0);
}

int View::stage() const {
  return looking_back() ? surface_.history.shown() : stages();
}

bool View::can_back() const {
  const int oldest = surface_.history.oldest() > 0 ? surface_.history.oldest() : stages();
  return can_look() && stage() > oldest;
}

bool View::can_forward() const { return can_look() && looking_back(); }

const std::string& View::shown_text() const {
  static const std::string kNone;
  const History& history = surface_.history;
  const int stage = looking_back() ? history.shown() : ended_ ? history.newest() : -1;
  if (stage < 0) return waiting_ ? wait_text_ : kNone;
  const auto k = static_cast<size_t>(stage);
  return k < texts_.size() ? texts_[k] : kNone;
}

Caption View::caption(Device device) const {
  Caption c;
  c.text = shown_text();
  const std::string& text = c.text;
  const std::string where = "stage " + std::to_string(stage()) + " of " + std::to_string(stages());
  const std::string about = text.empty() ? "" : " — " + text;
  const bool taps = taps_go_on_;
  // The program's name first, so that a taskbar and a window list still say whose it is.
  if (ended_ && looking_back()) {
    c.title = "cszumra — looking back over the ended run: " + where + about;
    c.line = "Looking back over the ended run: " + where + "; " + later_with(device) +
             " for later.";
  } else if (ended_) {
    c.title = "cszumra — the demonstration has ended";
    c.line = "The demonstration has ended.";
    if (can_back()) c.line += " " + capitalized(earlier_with(device)) + " looks back over it.";
  } else if (looking_back()) {
    c.title = "cszumra — looking back: " + where + about + " — " + come_back(device, taps);
    c.line = "Looking back: " + where + ". " + capitalized(later_with(device)) + " for later; " +
             press_goes_on(device, taps) + ".";
  } else if (waiting_) {
    c.title = (text.empty() ? std::string(kTitle) : "cszumra — " + text) + " — " +
              go_on(device, taps);
    c.line = go_on_sentence(device, taps) +
             (can_back() ? "; " + earlier_with(device) + " looks back." : ".");
  } else {
    c.title = kTitle;
  }
  c.picture = "the demonstration";
  if (ended_) c.picture += ", ended";
  if ((waiting_ || ended_) && stages() > 0) {
    c.picture += (looking_back() ? ", looking back at " : ", ") + where;
  }
  if (!text.empty()) c.picture += " — " + lead_of(text);
  return c;
}

void View::queue_changes() {
  History& history = surface_.history;
  history.take_repaint(rects_);
  const bool from_stage = history.looking_back();
  for (const Rect& r : rects_) changes_.push_back({r, from_stage});
  if (from_stage) return;  // what is drawn meanwhile waits in the dirty bands
  surface_.dirty.take(rects_);
  for (const Rect& r : rects_) changes_.push_back({r, false});
}

void View::take_paints(std::vector<Paint>& into) {
  into.clear();
  queue_changes();
  const Bitmap& b = surface_.bitmap;
  const bool from_stage = looking_back();
  if (fit_.full) {
    if (full_whole_) {
      into.push_back({false, from_stage, Rect{0, 0, b.width, b.height}});
    } else {
      for (const Change& c : changes_) into.push_back({false, c.from_stage, c.r});
    }
    full_whole_ = false;
  } else {
    full_whole_ = true;  // none kept: made whole when it is needed again
  }
  if (fit_.reduced) {
    const int w = fit_.shown.w, h = fit_.shown.h;
    if (reduced_whole_) {
      into.push_back({true, from_stage, Rect{0, 0, w, h}});
    } else {
      for (const Change& c : changes_) {
        into.push_back({true, c.from_stage, repaint_area(b, c.r, w, h)});
      }
    }
    reduced_whole_ = false;
  } else {
    reduced_whole_ = true;
  }
  changes_.clear();
}

}  // namespace graph
