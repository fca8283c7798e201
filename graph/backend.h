// backend.h - where the surface is shown: the contract every backend keeps.
//
// A backend owns nothing of the surface's contents: the bitmap lives in Surface, is drawn by the
// program's thread under Surface::lock, and a backend only shows it. Backends: headless.cpp (no
// window at all) and the build's window: sdl/window.cpp (an SDL2 window on a thread of its own)
// or, in the browser, web/canvas.cpp (the page's canvas, on the page's one thread).
//
// What a backend may assume of its platform is its own business: threads, a terminal and files
// exist on the desktop, not in the browser. The one thing the layer asks of every platform is
// wait_key: a platform with one thread can't block in it, so its backend gives the thread back
// to the platform (the page's events) until a key has come.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/keyqueue.h"
#include "core/surface.h"
#include "lesson/facts.h"
#include "lesson/practice.h"
#include "lesson/words.h"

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
  // The facts of the key wait about to begin (none when the program gave none), told right
  // before waiting(true): they belong to the stage that wait records, for the caption's words. A
  // backend that shows no caption ignores them.
  virtual void explain(const std::optional<lesson::Facts>& /*facts*/) {}
  // The language of the caption's words (CSZUMRA_LANG and the locale), told once it is open.
  virtual void language(lesson::Language /*language*/) {}
  // ReadKey is waiting for a key (true) or has one (false).
  virtual void waiting(bool on) = 0;
  // ReadKey's wait, between waiting(true) and waiting(false): keys.pop()'s answer, a key or -1
  // once every source has ended. Where keys arrive on other threads, pop() itself blocks.
  virtual int wait_key(KeyQueue& keys) { return keys.pop(); }
  // Practice (CSZUMRA_PRACTICE), between waiting(true) and waiting(false): the wait's questions,
  // begun in practice from its facts, asked with the backend's own controls in the language it
  // was told (lesson::practice_words) and each answer handed to practice.answer() until
  // practice.asking() is false (then true), or until every source of answers has ended (false).
  // It shows the stage and its words itself once they are answered (the page: and waits for a
  // key to go on). A backend without such controls answers nothing (nullopt), and the terminal
  // asks.
  virtual std::optional<bool> ask(lesson::Practice& /*practice*/) { return std::nullopt; }
  // Takes the surface off the screen; safe to call twice, and at exit.
  virtual void close() = 0;
};

std::unique_ptr<Backend> make_headless_backend(Surface& surface);
std::unique_ptr<Backend> make_window_backend(Surface& surface, KeyQueue& keys);

// Ends the process at once from any thread (the window was closed): restores the terminal and
// exits with code, running no destructors that another thread could still need.
[[noreturn]] void end_process(int code);

}  // namespace graph
