// history.h - every stage of a run kept, so that an earlier one can be shown again. Pure: no SDL,
// no locks (Surface::lock guards it), no I/O.
//
// A stage is the surface as it was when a key wait began. The history holds the shown stage as a
// packed copy, two pixels a byte, and each later stage as its difference from the one before:
// the runs of pixels that changed, as the XOR of their colour numbers, so that one record takes
// the copy a stage back or a stage forward. Only what was drawn since the newest stage (its own
// dirty bands, marked as the drawing goes) is compared when the next stage is recorded.
//
// Its memory, bytes(), never exceeds its budget (in the layer stage_budget: a byte a pixel, at
// least 1 MiB), however many stages: the packed copy takes at most half of it, the records and
// the bookkeeping share the rest.
// Should the records outgrow that (a program that repaints most of the surface at every step),
// the oldest stages are dropped, only as many as the newest needs; oldest() says which stage is
// the earliest kept. (While a record is made, its buffer is held beside the records kept so far,
// which are dropped once it is complete: for that moment the memory can pass the budget by the
// one record, at most the budget's other half.)
// A surface too small to hold even the packed copy and the bands within its budget (one a few
// pixels wide), and a history never reset (a surface nothing shows), keep nothing.
//
// Looking back: back() and forward() move the shown stage, live() returns to the live surface.
// The caller keeps a picture (a window's texture) showing either the live surface or the shown
// stage. It brings the picture up to date with the live surface before it leaves it (the first
// back()), and after every change paints the rectangles take_repaint() hands over: from the
// shown stage (to_argb) while looking_back(), else from the live surface, together with whatever
// the surface's own dirty bands hold by then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dirty.h"
#include "raster.h"

namespace graph {

// The budget the layer gives the stages of a width x height surface: a byte a pixel, and never
// less than 1 MiB, so that the thinnest surfaces keep their stages too (at 32767 x 1 the bands
// and a row's buffer alone take more than a byte a pixel).
size_t stage_budget(int width, int height);

class History {
 public:
  // Starts the history of a width x height surface that is all black now, with no stage yet,
  // within budget bytes (the layer's bound: one a pixel).
  void reset(int width, int height, size_t budget);
  bool active() const { return width_ > 0; }
  int width() const { return width_; }
  int height() const { return height_; }

  // What the program drew, as the surface's own dirty bands are marked (dirty.h).
  void mark(Rect r) { drawn_.mark(r); }
  void mark_line(int x1, int y1, int x2, int y2, bool thick) {
    drawn_.mark_line(x1, y1, x2, y2, thick);
  }

  // A key wait begins: the live surface becomes the newest stage. While looking back, the shown
  // stage stays shown (unless it had to be dropped: then the oldest kept is shown).
  void record(const Bitmap& live);

  int newest() const { return newest_; }  // stages are numbered 1 .. newest(); 0: none yet
  int oldest() const { return oldest_; }  // the earliest stage that can still be shown
  int shown() const { return shown_; }    // newest() while live
  bool looking_back() const { return looking_back_; }

  // One stage earlier (the live surface counts as the newest stage); false when there is none.
  bool back();
  // One stage later, the live surface after the newest; false when already live.
  bool forward();
  // Straight back to the live surface; false when already there.
  bool live();

  // Hands over the rectangles whose picture has changed since the last call: to be painted from
  // the shown stage while looking back, else from the live surface.
  void take_repaint(std::vector<Rect>& into);

  // The shown stage's colour numbers of n pixels from (x, y) on, within one row.
  void shown_row(int x, int y, int n, uint8_t* out) const;
  // Rectangle r (inside the surface) of the shown stage as ARGB8888, as to_argb (palette.h).
  void to_argb(Rect r, uint32_t* dst, int dst_pitch) const;
  // The circles drawn up to the shown stage (raster.h), the first count of marks.
  const Mark* shown_marks(size_t& count) const;

  // The memory held now (the allocated size of everything it keeps), and its bound.
  size_t bytes() const;
  size_t budget() const { return budget_; }

 private:
  void apply(const std::vector<uint8_t>& record, DirtyBands* repaint);
  void walk_to(int stage, DirtyBands* repaint);
  void compare(const Bitmap& live, bool keep, DirtyBands* repaint);
  void leave_back();
  void keep_record();
  size_t packed_size() const;

  int width_ = 0, height_ = 0;
  size_t budget_ = 0;
  // The shown stage (the newest while live), pixel i in byte i / 2; empty before the first.
  std::vector<uint8_t> packed_;
  // records_[k] takes stage oldest_ + k to oldest_ + k + 1 and back.
  std::vector<std::vector<uint8_t>> records_;
  size_t records_bytes_ = 0;  // what the records hold, their own size included
  std::vector<uint8_t> scratch_;  // the record being made
  std::vector<uint8_t> run_;      // the run being found
  bool scratch_overflow_ = false;
  DirtyBands drawn_;    // drawn since the newest stage
  DirtyBands repaint_;  // where the picture must be painted again
  DirtyBands viewed_;   // painted from a stage since the view left the live surface
  std::vector<Rect> rects_;
  int newest_ = 0, oldest_ = 0, shown_ = 0;
  bool looking_back_ = false;
  // The circles as of the newest stage, and how many of them each stage had (stage k's count
  // at k - 1; 0 for a stage before the surface was cleared). Beside the budget: at most
  // kMostMarks circles (8 KiB) and two bytes a stage.
  std::vector<Mark> marks_;
  std::vector<uint16_t> marks_at_;
};

}  // namespace graph
