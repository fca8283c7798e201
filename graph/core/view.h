// view.h - what the window and the page show: the live surface or an earlier stage, the moment
// the words are told of (each stage's words kept by the presentation's tag), how the picture fits
// the shown area, and which rectangles to paint again from where.
// Pure: no SDL, no emscripten, no locks (the caller holds Surface::lock around every call), no
// I/O. The platforms turn their events into its calls and put the pixels it names.
//
// Looking back is possible only while ReadKey waits, and after the end where the final picture
// stays (the page): on the page the program and the page's events share one thread, so nothing
// can ask for it while the program draws, and the window does the same, so that a step is always
// seen whole before an earlier one is asked for.
//
// A key wait's stage (history.h) is recorded once the step's picture is on the screen (the
// platform calls record() then), or earlier when the wait ends or a look back comes first.
#pragma once

#include <string>
#include <vector>

#include "presentation.h"
#include "raster.h"
#include "surface.h"

namespace graph {

// A device's name in the page's script ("keyboard", "mouse", "touch"; "" for kAny).
const char* device_name(Device device);

// How the surface fits an area of w x h output pixels: as large as it allows, its aspect kept,
// centred, black around; no side shown smaller than one pixel.
struct Fit {
  Rect shown;            // where the picture goes in the area; empty while the area is unknown
  bool reduced = false;  // shown smaller than the surface: the reduced picture (reduce.h)
  bool full = true;      // a full-size picture is needed: shown 1:1 or enlarged
};

inline bool operator==(const Fit& a, const Fit& b) {
  return a.shown.x == b.shown.x && a.shown.y == b.shown.y && a.shown.w == b.shown.w &&
         a.shown.h == b.shown.h && a.reduced == b.reduced && a.full == b.full;
}

Fit fit_in(int width, int height, int area_w, int area_h);

// Where output pixel (x, y) of the shown area falls on a width x height surface shown as fit
// says (a click on the picture); false off the picture.
bool surface_point(const Fit& fit, int width, int height, int x, int y, Point& at);
// Where surface pixel at is shown, in output pixels of the shown area: at least one pixel (a
// reduced picture's share of it); empty when nothing is shown or at is off the surface.
Rect shown_pixel(const Fit& fit, int width, int height, Point at);

// A rectangle of one of the two pictures to paint again.
struct Paint {
  bool reduced;     // of the reduced picture (shown.w x shown.h), else of the full-size one
  bool from_stage;  // from the stage the history shows, else from the live surface
  Rect area;        // in that picture's own pixels
};

// The order of the calls a platform makes, which the view relies on: reset() once the surface
// is new; then, for each key wait, explain() (with the tag of the wait's words, when it has any)
// before wait_begins(), record() once the step's picture is on the screen (it may not come:
// wait_ends() and look() record first), and wait_ends() before the program draws again;
// run_ended() once after the last wait, where the final picture stays (the page). Between them,
// in any order: look(), go_live(), resize(), and take_paints() whenever the platform paints, each
// paint put through paint_argb() (paint.h) with the fit() of the same moment. In practice, hold()
// after wait_begins() while the wait's questions are asked, and release() once they are answered.
class View {
 public:
  explicit View(Surface& surface) : surface_(surface) {}

  // The surface is new (its history reset, its dirty bands all marked): nothing shown yet, no
  // stage, no texts. taps_go_on: a tap or click on the picture is a key (the page's words).
  void reset(bool taps_go_on);

  // The tag of the words of the key wait that begins next (Presentation::wait_begins), or -1.
  void explain(int words) { next_words_ = words; }

  // Events. Those that answer say whether they changed anything.
  void wait_begins();        // ReadKey waits: the surface is the stage to record
  bool record();             // the step's picture is on the screen: its stage, if still to do
  void wait_ends();          // the stage recorded first, and the live picture shown
  void run_ended();          // the run is over, its final picture stays to be looked back over
  bool look(int steps);      // back (negative) or forward: while a key wait lasts, or ended
  bool go_live();            // back to the live picture (a key goes to the program)
  bool resize(int area_w, int area_h);  // the shown area, in output pixels
  // Practice: the stage this wait has drawn is held back while its questions are asked. It is
  // recorded, and the stage before it is shown (the first wait has none: its picture stays); the
  // stages before may be looked back over, but neither a look on nor going live shows the one
  // held until release() (or the wait's end) shows it. Both say whether the picture changed.
  bool hold();
  bool release();

  // What is shown.
  bool waiting() const { return waiting_; }
  bool ended() const { return ended_; }
  bool looking_back() const { return surface_.history.looking_back(); }
  int stage() const;   // the stage shown; stages() while live
  int stages() const;  // the stages so far, the one still to record and the live one counted
  bool can_back() const;
  bool can_forward() const;
  bool pending() const { return pending_; }  // a stage still to record
  bool holding() const { return holding_; }  // the newest stage held back for a question
  const Fit& fit() const { return fit_; }
  // What is shown, for its words, in device's terms.
  Moment moment(Device device) const;
  // The tag of the words of the stage shown; -1 when it has none.
  int shown_words() const;

  // Hands over what to paint, in order, since the last call.
  void take_paints(std::vector<Paint>& into);

 private:
  void queue_changes();
  bool can_look() const { return waiting_ || ended_; }
  // While holding: the last stage a look on may show, the one before the stage held.
  int held_limit() const { return surface_.history.newest() - 1; }

  Surface& surface_;
  bool taps_go_on_ = false;
  bool waiting_ = false, pending_ = false, ended_ = false, holding_ = false;
  int area_w_ = 0, area_h_ = 0;
  Fit fit_;
  bool full_whole_ = true, reduced_whole_ = true;  // the picture is to be painted whole
  struct Change {
    Rect r;
    bool from_stage;
  };
  std::vector<Change> changes_;  // surface rectangles to paint, in order
  std::vector<Rect> rects_;
  int next_words_ = -1, wait_words_ = -1;
  std::vector<int> words_;  // words_[k]: stage k's tag
};

}  // namespace graph
