// view.cpp - looking back, the moment the words tell of, the fit and the paints, for every
// platform.
#include "view.h"

#include <algorithm>
#include <cstdint>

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
  // With an unknown area or an empty surface the default Fit goes back: shown empty, full true, so
  // View keeps asking for full-size paints.
  if (width < 1 || height < 1 || area_w < 1 || area_h < 1) return fit;
  Rect& dst = fit.shown;
  // Cross-multiplied to compare aspects without rounding, in 64 bits against overflow. For 640 x
  // 480 in 1000 x 600, 480000 > 384000, so height binds: 800 x 600, with x = 100.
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

bool surface_point(const Fit& fit, int width, int height, int x, int y, Point& at) {
  const Rect& r = fit.shown;
  // The right and bottom edges are exclusive, which keeps the results below width and height.
  if (r.w < 1 || r.h < 1 || x < r.x || y < r.y || x >= r.x + r.w || y >= r.y + r.h) return false;
  // The surface pixel under the shown pixel's centre.
  at.x = static_cast<int>((int64_t{x - r.x} * 2 + 1) * width / (int64_t{r.w} * 2));
  at.y = static_cast<int>((int64_t{y - r.y} * 2 + 1) * height / (int64_t{r.h} * 2));
  return true;
}

Rect shown_pixel(const Fit& fit, int width, int height, Point at) {
  const Rect& r = fit.shown;
  if (r.w < 1 || r.h < 1 || at.x < 0 || at.y < 0 || at.x >= width || at.y >= height) return {};
  // The shown pixels whose centres fall on it (surface_point's), or the one it falls on.
  const auto from = [](int64_t p, int64_t shown, int64_t size) {
    // The first shown offset whose centre falls at or past surface pixel p, rounded up. With 640
    // shown as 320, pixel 2 gives (1280 + 639) / 1280 = 1.
    return static_cast<int>((p * 2 * shown + size - 1) / (2 * size));
  };
  Rect p;
  p.x = from(at.x, r.w, width);
  p.y = from(at.y, r.h, height);
  // Measured to the next pixel's start, so enlarged neighbours meet without gaps; when reduced the
  // difference can be 0, hence the minimum of one.
  p.w = std::max(1, from(at.x + 1, r.w, width) - p.x);
  p.h = std::max(1, from(at.y + 1, r.h, height) - p.y);
  // The last pixels can start at r.w itself (3 shown as 1: pixel 2 gives 1), so they are pulled
  // back inside before the picture's offset is added.
  p.x = std::min(p.x, r.w - p.w) + r.x;
  p.y = std::min(p.y, r.h - p.h) + r.y;
  return p;
}

void View::reset(bool taps_go_on) {
  taps_go_on_ = taps_go_on;
  waiting_ = pending_ = ended_ = holding_ = false;
  full_whole_ = reduced_whole_ = true;
  changes_.clear();
  next_words_ = wait_words_ = -1;
  words_.clear();
  // The area outlives a reset, but the fit must follow the new bitmap's size.
  resize(area_w_, area_h_);
  full_whole_ = reduced_whole_ = true;
}

void View::wait_begins() {
  waiting_ = true;
  pending_ = surface_.history.active();
  // The tag moves over and is cleared, so a wait without explain() gets -1 rather than the
  // previous wait's words.
  wait_words_ = next_words_;
  next_words_ = -1;
}

// Several callers may try to record the same wait; clearing pending_ lets only the first do it.
bool View::record() {
  if (!pending_) return false;
  pending_ = false;
  History& history = surface_.history;
  history.record(surface_.bitmap);
  const auto stage = static_cast<size_t>(history.newest());
  if (words_.size() <= stage) words_.resize(stage + 1, -1);
  words_[stage] = wait_words_;
  return true;
}

// Order matters: record() needs wait_words_ before it is cleared, and go_live() refuses while
// holding_ is set.
void View::wait_ends() {
  record();
  waiting_ = false;
  holding_ = false;
  wait_words_ = -1;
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
  // Read after record(), so that recording alone never counts as a change.
  const int was = stage();
  if (!history.looking_back()) queue_changes();  // leaving it, the live surface whole first
  for (; steps < 0 && history.back(); ++steps) {
  }
  // While holding with newest stage 5, held_limit() is 4, so a look on stops at 4. Steps beyond
  // what the history has are dropped.
  for (; steps > 0 && (!holding_ || history.shown() < held_limit()) && history.forward();
       --steps) {
  }
  return stage() != was;
}

bool View::go_live() { return !holding_ && surface_.history.live(); }

bool View::hold() {
  if (!waiting_ || holding_) return false;
  record();
  holding_ = true;
  History& history = surface_.history;
  // With newest stage 1 the limit is 0, below 1. The answer is false as the picture stays, yet
  // holding_ remains set until release() or the wait's end.
  if (held_limit() < std::max(1, history.oldest())) return false;  // nothing before it: as it is
  const int was = stage();
  if (!history.looking_back()) queue_changes();  // leaving it, the live surface whole first
  // Live first, so that one step back lands just before the held stage even if the user was
  // already looking further back.
  history.live();
  history.back();
  return stage() != was;
}

bool View::release() {
  if (!holding_) return false;
  holding_ = false;
  return go_live();
}

bool View::resize(int area_w, int area_h) {
  area_w_ = area_w;
  area_h_ = area_h;
  const Bitmap& b = surface_.bitmap;
  const Fit fit = fit_in(b.width, b.height, area_w, area_h);
  if (fit == fit_) return false;
  if (fit.full && !fit_.full) full_whole_ = true;
  // Only a changed size makes the reduced picture stale; a mere move of its place still returns
  // true but repaints nothing whole.
  if (fit.reduced && (!fit_.reduced || fit.shown.w != fit_.shown.w ||
                      fit.shown.h != fit_.shown.h)) {
    reduced_whole_ = true;
  }
  fit_ = fit;
  return true;
}

int View::stages() const {
  // Counting the pending stage keeps the number steady when record() turns it into the newest one.
  return surface_.history.newest() + (pending_ ? 1 : 0);
}

int View::stage() const {
  return looking_back() ? surface_.history.shown() : stages();
}

bool View::can_back() const {
  // With nothing recorded yet, the stage shown is itself the oldest, so there is no way back.
  const int oldest = surface_.history.oldest() > 0 ? surface_.history.oldest() : stages();
  return can_look() && stage() > oldest;
}

bool View::can_forward() const {
  return can_look() && looking_back() && (!holding_ || surface_.history.shown() < held_limit());
}

int View::shown_words() const {
  const History& history = surface_.history;
  // Live during a wait gives -1 here and so the wait's own tag; once ended, the final picture
  // takes the newest stage's.
  const int stage = looking_back() ? history.shown() : ended_ ? history.newest() : -1;
  if (stage < 0) return waiting_ ? wait_words_ : -1;
  const auto k = static_cast<size_t>(stage);
  return k < words_.size() ? words_[k] : -1;
}

Moment View::moment(Device device) const {
  Moment m;
  m.waiting = waiting_;
  m.ended = ended_;
  m.looking_back = looking_back();
  m.held = holding_ && looking_back();
  m.stage = stage();
  m.stages = stages();
  m.can_back = can_back();
  m.device = device;
  m.taps = taps_go_on_;
  m.words = shown_words();
  return m;
}

void View::queue_changes() {
  History& history = surface_.history;
  // Taken before the dirty bands, so that on going live the history's rectangles are painted ahead
  // of newer drawing.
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
      // Each change keeps the source it was queued with, so live rectangles queued before a look
      // back are still painted from the live surface.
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
  // Cleared even when a picture was painted whole, since that paint already covers them.
  changes_.clear();
}

}  // namespace graph
