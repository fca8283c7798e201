// view.cpp - looking back, the caption's words, the fit and the paints, for every platform.
#include "view.h"

#include <algorithm>
#include <cstdint>

#include "reduce.h"

namespace graph {
namespace {

constexpr const char* kTitle = "cszumra — Cohen–Sutherland line clipping, step by step";

// How to go on from a key wait, in the device's words: as part of a title, and as a sentence.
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

std::string go_on_sentence(Device device, bool taps, bool narrow) {
  if (!taps) return "Press a key to go on.";
  switch (device) {
    case Device::kKeys: return "Press a key to go on.";
    case Device::kMouse:
      return narrow ? "Click or press a key to go on."
                    : "Press a key, or click the picture, to go on.";
    case Device::kTouch: return narrow ? "Tap to go on." : "Tap the picture to go on.";
    case Device::kAny: break;
  }
  return narrow ? "Press a key or tap to go on." : "Press a key, or tap the picture, to go on.";
}

// How to come back from looking back.
std::string come_back(Device device, bool taps, bool narrow) {
  std::string back;
  switch (device) {
    case Device::kTouch: back = "swipe left to come back"; break;
    case Device::kKeys: back = "Ctrl+→ to come back"; break;
    default: back = "scroll down to come back"; break;
  }
  if (narrow) return back;
  return back + (taps && device == Device::kTouch ? ", or tap the picture to go on"
                                                 : ", or press a key to go on");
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
  waiting_ = pending_ = false;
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

bool View::look(int steps) {
  if (!waiting_ || steps == 0) return false;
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
  return waiting_ && stage() > oldest;
}

bool View::can_forward() const { return waiting_ && looking_back(); }

const std::string& View::text_of(int stage) const {
  static const std::string kNone;
  if (!looking_back()) return wait_text_;
  const auto k = static_cast<size_t>(stage);
  return k < texts_.size() ? texts_[k] : kNone;
}

Caption View::caption(Device device, bool narrow) const {
  Caption c;
  const std::string& text = text_of(stage());
  if (looking_back()) {
    const std::string where =
        "stage " + std::to_string(stage()) + " of " + std::to_string(stages());
    const std::string about = text.empty() ? "" : " — " + text;
    c.title = "cszumra — looking back: " + where + about + " — " +
              come_back(device, taps_go_on_, false);
    if (narrow) {
      c.line = "Stage " + std::to_string(stage()) + " of " + std::to_string(stages()) + " — " +
               come_back(device, taps_go_on_, true) + ".";
    } else {
      c.line = "Looking back: " + where + about + " — " + come_back(device, taps_go_on_, false) +
               ".";
    }
  } else if (waiting_) {
    // The program's name first, so that a taskbar and a window list still say whose it is.
    c.title = (text.empty() ? std::string(kTitle) : "cszumra — " + text) + " — " +
              go_on(device, taps_go_on_);
    c.line = (text.empty() ? "" : text + " ") + go_on_sentence(device, taps_go_on_, narrow);
  } else {
    c.title = kTitle;
  }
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
        into.push_back({true, c.from_stage, reduced_area(b, c.r, w, h)});
      }
    }
    reduced_whole_ = false;
  } else {
    reduced_whole_ = true;
  }
  changes_.clear();
}

}  // namespace graph
