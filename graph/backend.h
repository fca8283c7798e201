// backend.h - where the surface is shown: the contract every backend keeps.
//
// A backend owns nothing of the surface's contents: the bitmap lives in Surface, is drawn by the
// program's thread under Surface::lock, and a backend only shows it. Backends: headless.cpp (no
// window at all) and the shell (core/shell.h), the one window over the build's driver: sdl/ (an
// SDL2 window on a thread of its own), win32/ (Windows' own), or web/ (the page's canvas, on the
// page's one thread).
//
// What a backend may assume of its platform is its own business: threads, a terminal and files
// exist on the desktop, not in the browser. The one thing the layer asks of every platform is
// wait_key: a platform with one thread can't block in it, so its backend gives the thread back
// to the platform (the page's events) until a key has come.
#pragma once

#include <memory>
#include <string>

#include "core/keyqueue.h"
#include "core/surface.h"
#include "presentation.h"

namespace graph {

class Backend {
 public:
  virtual ~Backend() = default;
  // Allocates surface.bitmap at width x height (0 x 0: the backend's own default size) and shows
  // it; a window has painted once when this returns. On failure: false, and why holds one line
  // for standard error.
  virtual bool open(int width, int height, std::string& why) = 0;
  // Surface::dirty has grown (the caller has released the lock): schedule a repaint.
  virtual void changed() = 0;
  // The tag of the words of the key wait about to begin (Presentation::wait_begins; -1 none),
  // told right before waiting(true): they belong to the stage that wait records.
  virtual void explain(int /*words*/) {}
  // ReadKey is waiting for a key (true) or has one (false).
  virtual void waiting(bool on) = 0;
  // ReadKey's wait, between waiting(true) and waiting(false): keys.pop()'s answer, a key or -1
  // once every source has ended. Where keys arrive on other threads, pop() itself blocks.
  virtual int wait_key(KeyQueue& keys) { return keys.pop(); }
  // A wait that is the presentation's to ask, between waiting(true) and waiting(false): its
  // questions asked with the backend's band or controls (presentation.ask(asker)), or where the
  // presentation can (ask(nullptr)) when it has neither. The key ReadKey gives; -1 once the
  // answers have ended.
  virtual int ask(Presentation& presentation) { return presentation.ask(nullptr); }
  // Two points picked on the picture shown (graph.h's PickPoints), in surface pixels: a drag
  // from one to the other, or a click on each. kEnded when the user ended it instead (Esc);
  // kNone where nothing can be picked (no window).
  enum class Pick { kPicked, kEnded, kNone };
  virtual Pick pick_points(Point& /*a*/, Point& /*b*/) { return Pick::kNone; }
  // The presentation's words have changed (another language): tell what is shown again.
  virtual void words_changed() {}
  // Takes the surface off the screen; safe to call twice, and at exit.
  virtual void close() = 0;
};

std::unique_ptr<Backend> make_headless_backend(Surface& surface);
std::unique_ptr<Backend> make_window_backend(Surface& surface, KeyQueue& keys);

// Ends the process at once from any thread (the window was closed): restores the terminal and
// exits with code, running no destructors that another thread could still need.
[[noreturn]] void end_process(int code);

}  // namespace graph
