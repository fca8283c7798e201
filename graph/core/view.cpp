// view.cpp - looking back, what the caption tells (its words are lesson/'s), the fit and the
// paints, for every platform.
#include "view.h"

#include <algorithm>
#include <cstdint>

#include "lesson/words.h"
#include "reduce.h"

namespace graph {

const char* device_name(Device device) {
  switch (device) {
    case Device::kKeys: return "keyboard";
    case Device::kMouse: return "mouse";
    case Device::kTouch: return "touch";
    case Device::kAny: break;
  }
  return "";
}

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

void View::reset(bool taps_go_on) {
  taps_go_on_ = taps_go_on;
  waiting_ = pending_ = ended_ = false;
  full_whole_ = reduced_whole_ = true;
  changes_.clear();
  next_facts_.reset();
  wait_facts_.reset();
  facts_.clear();
  resize(area_w_, area_h_);
  full_whole_ = reduced_whole_ = true;
}

void View::wait_begins() {
  waiting_ = true;
  pending_ = surface_.history.active();
  wait_facts_ = std::move(next_facts_);
  next_facts_.reset();
}

bool View::record() {
  if (!pending_) return false;
  pending_ = false;
  History& history = surface_.history;
  history.record(surface_.bitmap);
  const auto stage = static_cast<size_t>(history.newest());
  if (facts_.size() <= stage) facts_.resize(stage + 1);
  facts_[stage] = wait_facts_;
  return true;
}

void View::wait_ends() {
  record();
  waiting_ = false;
  wait_facts_.reset();
  go_live();
}

void View::run_ended() {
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

bool View::go_live() { return surface_.history.live(); }

bool View::resize(int area_w, int area_h) {
  area_w_ = area_w;
  area_h_ = area_h;
  const Bitmap& b = surface_.bitmap;
  const Fit fit = fit_in(b.width, b.height, area_w, area_h);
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

const lesson::Facts* View::shown_facts() const {
  const History& history = surface_.history;
  const int stage = looking_back() ? history.shown() : ended_ ? history.newest() : -1;
  if (stage < 0) return waiting_ && wait_facts_ ? &*wait_facts_ : nullptr;
  const auto k = static_cast<size_t>(stage);
  return k < facts_.size() && facts_[k] ? &*facts_[k] : nullptr;
}

Caption View::caption(Device device) const {
  lesson::Moment m;
  m.waiting = waiting_;
  m.ended = ended_;
  m.looking_back = looking_back();
  m.stage = stage();
  m.stages = stages();
  m.can_back = can_back();
  m.device = device;
  m.taps = taps_go_on_;
  m.facts = shown_facts();
  m.last = m.facts && lesson::is_last(*m.facts);
  return lesson::caption(language_, m);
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
