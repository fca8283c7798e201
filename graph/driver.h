// driver.h - what a platform's window does for the shell (core/shell.h): the contract of a driver.
//
// A driver turns its platform's events into the few plain events below and puts pixels and words
// where the shell says; it decides nothing. Which stage is shown, what a key means, what the band
// says, where the labels go, what practice is handed: all the shell's. Drivers: sdl/window.cpp
// (an SDL2 window), win32/window.cpp (a window of Windows' own), web/canvas.cpp (the page's
// canvas); none/window.cpp is the smallest, a driver that never opens, and shows the shape.
//
// A threaded driver runs on a thread the shell starts for it: start(), ready(), then next() until
// it answers false, then stop(), all on that thread; only wake() is called from other threads. A
// driver without a thread of its own (the page) is called on the program's thread, and its events
// reach the shell through Shell::handle() from its platform's callbacks while yield() has given
// the thread back to the platform.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/band.h"
#include "core/mark.h"
#include "core/surface.h"
#include "core/view.h"
#include "presentation.h"

namespace graph {

struct Event {
  enum class Type {
    kKey,      // text: the keys a key press gives ReadKey in the console (0 and a scan code for
               // one without a character); Enter, Backspace and Esc as 13, 8, 27. The shell
               // decides what the presenter's keys among them do (core/keys.h)
    kText,     // text: the characters typed, UTF-8; keys: what ReadKey has of them where the
               // platform says it (Windows: its console's code page), else as text_keys gives
    kLook,     // steps: earlier stages (negative) or later ones
    kLabels,   // the labels P1 and P2 hidden or shown again
    kClick,    // (x, y): a click or a tap on the inside, in output pixels (the page's: a tap
               // that picks a point, in device pixels of its room); while two points are
               // picked, the pointer going down there
    kPointerMove,  // (x, y): the pointer moved over the inside (a button held or not)
    kPointerUp,    // (x, y): the pointer's button or the finger released, wherever it is
    kRepaint,  // the inside was uncovered or resized: show it again as it is now
    kClose,    // the user closed the window: the process ends
    kWake,     // wake: what the shell asked for with Driver::wake()
    kShown,    // the page has shown the picture of the wait: its stage can be recorded
    kAnswer,   // answer: the page's own controls answered a question
    kEnded,    // the program has ended, its final picture stays (the page)
    kDevice,   // device: the input the user now uses, in whose terms the words say how to go on
  };
  Type type = Type::kRepaint;
  std::string text;
  std::optional<std::string> keys;
  int steps = 0;
  int x = 0, y = 0;
  int wake = 0;
  Device device = Device::kAny;  // the input it came from, when the driver knows it
  Input::Panel answer;
};

// A label over the picture: its text ("P1", "P2") and its box in output pixels.
struct Label {
  const char* text = "";
  Rect box;
};

// What the driver shows at a repaint.
struct Scene {
  Fit fit;    // the picture, fit.shown inside room
  Rect room;  // where the picture's room is in the inside, in output pixels
  BandFrame frame;  // the band and the picture's area in the inside (no band: side kNone)
  BandText band;    // the band's lines, set by the shell at the band's letter size
  size_t line_at = 0, line_lines = 0;  // which of them are the line's (from line_at on), the
                                       // rest the text's
  std::string words;  // the band's words, the line and the text (for the window's properties)
  std::vector<Label> labels;
  int label_px = 16;  // the labels' letter size
  MarkBars mark;      // the point a question has picked, over the picture, in output pixels
  Caption caption;
  Moment moment;       // what is shown: the stage of the stages, whether one can look back
  bool can_forward = false;
  // While two points are picked: the line from the first to the pointer, in output pixels, shown
  // over the picture and never drawn into the surface.
  struct Rubber {
    bool on = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  } rubber;
};

// A desktop window's failure to open, as every desktop driver says it: the reason, and how to run
// without a window.
std::string window_failure(const std::string& reason);

class Driver {
 public:
  virtual ~Driver() = default;

  // A thread of its own (the windows), or the program's (the page).
  virtual bool threaded() const { return true; }
  // A tap or a click on the picture goes on, as a key does (the page).
  virtual bool taps_go_on() const { return false; }

  // Opens the window for a width x height surface (0 x 0: as large as the driver's platform
  // gives, its band measured through measure() when it has one), and says the surface's size.
  // False, with why holding the reason, when it can't.
  virtual bool start(int& width, int& height, std::string& why) = 0;
  // The surface exists: what showing it needs. False, with why, when it can't be shown.
  virtual bool ready(std::string& why) = 0;
  // Whether the shell paints the picture before open() returns (else ready() has shown it).
  virtual bool paints_at_start() const { return false; }
  // Threaded: the next event, blocking; false once wake() has asked it to stop.
  virtual bool next(Event& /*event*/) { return false; }
  // From any thread: a kWake event with what (a negative what asks next() to stop). False when
  // the platform's queue refused it.
  virtual bool wake(int what) = 0;
  // Without a thread of its own: gives the thread back to the platform until an event has come.
  virtual void yield() {}
  // Closes the window (on its thread).
  virtual void stop() = 0;
  // The message for a window that could not open for reason ("Window creation failed: " and
  // reason, for instance).
  virtual std::string failure(const std::string& reason) const = 0;

  // The inside, in output pixels, and the room the picture may take of area (a texture's limit).
  virtual void inside(int& w, int& h) = 0;
  virtual Rect room(const Rect& area) { return area; }
  // The band's font, for band.h; nullptr when there is no band (no font, or a page that says its
  // words itself).
  virtual const TextMeasure* measure() { return nullptr; }
  // A label's box at the band's letter size px; false when it has no labels.
  virtual bool label_size(const char* /*text*/, int /*px*/, int& /*w*/, int& /*h*/) {
    return false;
  }
  // Whether a question can be asked in it (its band, or its own controls).
  virtual bool can_ask() { return measure() != nullptr; }
  virtual bool has_panel() const { return false; }
  // The page's panel of practice, as its script reads it.
  virtual void panel(const std::string& /*json*/) {}
  // Full screen, or out of it again: the platform's own full screen (the window manager's, the
  // page's Fullscreen API), whose state stays the platform's. Nothing where there is none.
  virtual void full_screen() {}

  // Under Surface::lock: the pictures fit asks for (made or dropped), then the paints put into
  // them (paint.h). False, with why, when a picture can't be made.
  virtual bool follow(const Fit& fit, int width, int height, std::string& why) = 0;
  virtual void paint(const std::vector<Paint>& paints, const Surface& surface, const Fit& fit) = 0;
  // Puts the scene on the screen: the picture, the mark, the labels, the band, the caption.
  virtual void present(const Scene& scene) = 0;
  // The page: have a kShown event come once the picture is on the screen.
  virtual void record_later() {}
  // The surface is gone (the page clears its canvas).
  virtual void closed() {}
};

}  // namespace graph
