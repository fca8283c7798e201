// presentation.h - the hook through which a presentation above the layer says what each key wait
// shows, and asks its own questions there.
//
// The layer knows no lesson: it keeps the stages, shows them and takes the keys. A presentation
// (for cszumra, lesson/presentation.cpp) registers itself once, and at every ReadKey the layer
// hands it the wait: the presentation tags the wait's stage with a number of its own (its words),
// says whether it asks about the stage before it is shown, and, asked for them, gives the words
// of whatever stage is shown in whatever language it now speaks. The layer never reads the words:
// a window shows them in its caption and its band, the page beside its picture.
//
// Without a presentation every wait is a plain key wait, with no words.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/options.h"

namespace graph {

// The input device the user last used: the words of how to go on speak in its terms. The
// numbers are the ones the page and the program exchange.
enum class Device { kAny = 0, kKeys = 1, kMouse = 2, kTouch = 3 };

struct Point {
  int x = 0, y = 0;
};

// What a window or the page shows at a moment, for the words of it.
struct Moment {
  bool waiting = false;   // ReadKey waits
  bool ended = false;     // the run is over, its final picture stays (the page)
  bool looking_back = false;
  bool held = false;          // the stage drawn is held back, an earlier one shown, while asked
  int stage = 0, stages = 0;  // the stage shown of the stages so far
  bool can_back = false;      // an earlier stage can be shown
  Device device = Device::kAny;
  bool taps = false;  // a tap or a click on the picture goes on (the page); else only a key does
  int words = -1;     // the stage shown's tag (Presentation::wait_begins); -1: it has none
  bool drawing = false;  // two points are asked for on the picture (PickPoints), no key
};

// The words of what is shown.
struct Caption {
  std::string title;       // the window's caption: short enough to stay whole in a title bar
  std::string page_title;  // the page's document title
  std::string line;        // which stage, how to go on and how to look back
  std::string text;        // what the stage shown shows; empty when there is none
  std::string brief;       // the same in short, for a room too small for the whole of it
  std::string picture;     // the picture's accessible name
};

// One input handed to a question asked in a window or the page.
struct Input {
  enum class Type {
    kKey,     // key: Enter 13, Backspace 8, Esc 27, 0 for a key without a character
    kText,    // text: UTF-8, as the keyboard layout typed it
    kClick,   // at: the surface pixel under a click or tap
    kNudge,   // at: the step an arrow key moves a point by, one surface pixel across or down
    kPanel,   // the page's own controls: panel
    kEnded,   // every source of inputs has ended, or the surface is gone
  };
  Type type = Type::kKey;
  int key = 0;
  std::string text;
  Point at;
  // kPanel: what the page's panel gave: 0 "show me", 1 a number, 2 the point its fields hold
  // now (text), to be marked, not answered, 3 typed text. A tap on the picture is a kClick.
  struct Panel {
    int type = 0, number = 0;
    std::string text;
  } panel;
};

// How a window or the page asks during one key wait: what it shows, and its inputs in order. One
// asker serves a window for as long as it is open.
class Asker {
 public:
  virtual ~Asker() = default;
  // The stage drawn is held back while asked, the one before it shown (the first has none).
  virtual void hold() = 0;
  // The words in place of the stage's: the line, the text (a window's band; empty: the words of
  // an earlier stage shown stay, the stage held back tells none; own_text: the stage shown's
  // own, whichever it is) and the picture's name (empty: the stage's own).
  virtual void show(const std::string& line, const std::string& text, const std::string& picture,
                    bool own_text = false) = 0;
  // The page's panel, as its script reads it (JSON); the windows have none.
  virtual void panel(const std::string& /*json*/) {}
  virtual bool has_panel() const { return false; }
  // A point is asked (on): the arrow keys move the point picked by a surface pixel (kNudge)
  // instead of looking back. A window's band; the page's panel has controls of its own.
  virtual void pick(bool /*on*/) {}
  // The point picked, marked over the picture shown (nullptr: none). The mark is the window's
  // or the page's, never drawn into the surface: the trace and the snapshots stay the program's.
  virtual void mark(const Point* /*at*/) {}
  // The next input; blocks (or gives the page its thread) until there is one.
  virtual Input next() = 0;
  // The stage drawn is shown again, live, with its own words once show() is no longer called.
  virtual void release() = 0;
  // The words asked are shown no longer: the stage's own again.
  virtual void done() = 0;
};

// Called on the program's thread, but for caption(), endpoints() and labels_key(), which a
// window's thread calls too (and closing(), which it alone calls): those may not wait for the
// program.
class Presentation {
 public:
  virtual ~Presentation() = default;
  // The presentation's own options (options.h), taken on the command line beside the layer's.
  virtual std::vector<Option> options() const { return {}; }
  // Standard input is the presentation's own (its answers), not a source of keys.
  virtual bool reads_input() const = 0;
  // A key wait begins (its snapshot taken): the tag of its stage's words, or -1 for none.
  virtual int wait_begins() = 0;
  // Whether this wait is the presentation's to ask: then ReadKey gives ask()'s key.
  virtual bool asks() const { return false; }
  // Asks the wait's questions with asker (nullptr: the window has no way to ask, and the
  // presentation asks where it can). The key ReadKey then gives, or -1 when the answers ended.
  virtual int ask(Asker* /*asker*/) { return -1; }
  // The wait has ended (ReadKey returns).
  virtual void wait_ends() {}
  // The program has ended with its final picture on show (the page).
  virtual void run_ended() {}
  // The user closed the window: the process ends as soon as this returns. Called on the window's
  // thread, while the program's may be anywhere: it may wait for a lock, but not for the program.
  virtual void closing() {}
  // The words of moment, in the language now chosen.
  virtual Caption caption(const Moment& moment) const = 0;
  // The endpoints of a stage's segment (tag), for the labels P1 and P2; false when none.
  virtual bool endpoints(int /*words*/, Point& /*p1*/, Point& /*p2*/) const { return false; }
  // The window's key for the labels, as the line ends with it.
  virtual std::string labels_key(bool /*shown*/) const { return {}; }
};

// Registers the presentation (nullptr: none); before the first ReadKey.
void set_presentation(Presentation* presentation);
// The presentation registered, or nullptr.
Presentation* presentation();
// The presentation's words have changed (another language): what is shown is told again.
void words_changed();

}  // namespace graph
