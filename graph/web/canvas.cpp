// canvas.cpp - the backend that shows the surface on the page's canvas, in the browser.
//
// The browser gives the program one thread, the page's own. Drawing goes into the bitmap as
// everywhere; what changed is put on the canvas when ReadKey waits, one rectangle per dirty band
// (dirty.h), converted to RGBA in our memory and handed to the page. The wait itself gives the
// thread back to the page (Asyncify unwinds the program's stack and rewinds it when a key has
// come), so the page's events run, and its key and tap handlers push into the key queue.
//
// The canvas #surface is the picture shown: the surface, or while looking back the stage shown.
// The page says how much room it has and which input its user used last; the view (view.h) fits
// the picture in it, says what to paint where, which stage is shown, the caption's words in that
// input's terms, the stage's explanation and the picture's name, all of which go to the page, and
// where the labels P1 and P2 go beside their circles, which the page shows over the picture.
// Once main has returned the page keeps the final picture: the view's end, where the run can
// still be looked back over. Shown smaller, #surface is the reduced picture at the shown device
// pixels (reduce.h: no drawn line vanishes), and no full-size one is kept, whatever the
// surface's size; at its size or larger, it is the surface 1:1, scaled by the page with sharp
// pixels. At every key wait the surface is recorded as a stage (history.h), once the picture is
// on the screen, so that the step shows no later for it. The page (page/page.js) owns the layout
// and the events; the canvas's own script (canvas.js, beside this file, part of the program's
// script) puts the pixels, the fit and the view's words on the page.
// Not here: drawing (raster.cpp), colours (palette.cpp), what a key name means (core/page_keys.cpp),
// which pixels a paint puts (core/paint.cpp).
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "backend.h"
#include "core/page_keys.h"
#include "core/paint.h"
#include "core/palette.h"
#include "core/settings.h"
#include "core/view.h"
#include "lesson/practice_words.h"
#include "practice_page.h"

// The script's half, in canvas.js: Module.page.
// clang-format off
EM_JS(int, page_default_width, (), { return Module.page.defaultSize()[0]; });
EM_JS(int, page_default_height, (), { return Module.page.defaultSize()[1]; });
EM_JS(int, page_open, (int width, int height), { return Module.page.open(width, height); });
EM_JS(void, page_close, (), { Module.page.close(); });
EM_JS(void, page_put, (int x, int y, int w, int h, const void* rgba), {
  rgba >>>= 0;  // an address past 2 GB comes as a negative number
  Module.page.put(x, y, w, h, HEAPU8.subarray(rgba, rgba + w * h * 4));
});
EM_JS(void, page_shown, (), { Module.page.shown(); });
// The picture shows stage `stage` of `stages`; whether an earlier and a later one can be shown;
// the page's title, the line under the picture, the explanation of the stage shown and the
// picture's accessible name.
EM_JS(void, page_viewed, (int stage, int stages, int earlier, int later, const char* title,
                          const char* line, const char* text, const char* picture), {
  Module.page.viewed(stage, stages, earlier !== 0, later !== 0, UTF8ToString(title),
                     UTF8ToString(line), UTF8ToString(text), UTF8ToString(picture));
});
// The input the page's user used last, as a Device's number.
EM_JS(int, page_device, (), { return Module.page.device(); });
// A device's name in the page's script and its number (Device), so that both sides use one table.
EM_JS(void, page_device_named, (const char* name, int number), {
  Module.page.deviceNamed(UTF8ToString(name), number);
});
// The palette's n colours (0xAARRGGBB), for the page's legend.
EM_JS(void, page_palette, (const uint32_t* argb, int n), {
  argb >>>= 0;
  Module.page.palette(Array.from(HEAPU32.subarray(argb / 4, argb / 4 + n)));
});
// The picture is w x h device pixels at (x, y) of the room the page gave; #surface, the picture
// painted, is canvas_w x canvas_h (the reduced picture's size, or the surface's).
EM_JS(void, page_fit, (int x, int y, int w, int h, int canvas_w, int canvas_h), {
  Module.page.fit(x, y, w, h, canvas_w, canvas_h);
});
// The labels P1 and P2: a label's box in device pixels as the page draws it (w << 16 | h), and
// the n boxes of the stage shown at (x, y) of the room, five numbers each: which (1 or 2), x, y,
// w, h; none when n is 0.
EM_JS(int, page_label_size, (int which), { return Module.page.labelSize(which); });
EM_JS(void, page_labels, (const int* boxes, int n), {
  boxes >>>= 0;
  Module.page.labels(Array.from(HEAP32.subarray(boxes / 4, boxes / 4 + n * 5)));
});
// Has cszumra_record called once the page has shown the picture.
EM_JS(void, page_record_later, (), { Module.page.recordLater(); });
// Practice: the panel's state (practice_page.h's JSON).
EM_JS(void, page_practice, (const char* json), {
  Module.page.practice(JSON.parse(UTF8ToString(json)));
});
// Gives the thread back to the page until Module.page wakes the program (a key, a tap).
EM_JS(void, page_wait, (), {
  Asyncify.handleSleep(function(wake) { Module.page.sleep(wake); });
});
// clang-format on

namespace graph {
namespace {

// Pixels converted at a time (whole rows), so the buffer handed to the page stays small.
constexpr int kChunkPixels = 1 << 20;

class CanvasBackend;
CanvasBackend* page_backend = nullptr;  // the backend the page's events reach, while open

// Whether the module's memory can grow to hold a width x height surface for the whole run: the
// bitmap and the stages' budget of a byte a pixel, and room for the rest. The memory grown for
// it stays the module's, so what the run allocates later comes out of it.
bool memory_holds(int width, int height) {
  constexpr size_t kRest = size_t{16} << 20;  // conversion buffers, bands, bookkeeping
  const uint64_t pixels = static_cast<uint64_t>(width) * height;
  if (2 * pixels + kRest > SIZE_MAX) return false;
  // In two parts, as the run allocates them: the module's heap grows by less than 2 GB at a time.
  // Volatile, or the compiler drops allocations nothing uses, and takes them as successes.
  void* volatile bitmap = std::malloc(static_cast<size_t>(pixels));
  void* volatile stages = bitmap ? std::malloc(static_cast<size_t>(pixels) + kRest) : nullptr;
  const bool held = stages != nullptr;
  std::free(stages);
  std::free(bitmap);
  return held;
}

// Should an allocation fail all the same, later in the run: the page's C++ has no exceptions, and
// the allocator would abort the module, so the run ends here, saying why, with exit code 1.
int held_width = 0, held_height = 0;
void out_of_memory() {
  std::fprintf(stderr, "Error: not enough memory for %d x %d pixels\n", held_width, held_height);
  std::exit(1);
}

class CanvasBackend final : public Backend {
 public:
  CanvasBackend(Surface& surface, KeyQueue& keys) : surface_(surface), keys_(keys) {}
  ~CanvasBackend() override { close(); }

  bool open(int width, int height, std::string& why) override {
    close();
    if (width == 0 || height == 0) {
      width = page_default_width();
      height = page_default_height();
      if (width < 1 || height < 1) {
        why = "Canvas creation failed: the page has no room for the picture";
        return false;
      }
    }
    held_width = width;
    held_height = height;
    std::set_new_handler(out_of_memory);
    if (!memory_holds(width, height)) {
      why = "Canvas creation failed: not enough memory for " + std::to_string(width) + " x " +
            std::to_string(height) + " pixels";
      return false;
    }
    if (!page_open(width, height)) {
      why = "Canvas creation failed: the browser draws on no canvas";
      return false;
    }
    surface_.bitmap = make_bitmap(width, height);
    surface_.history.reset(width, height, stage_budget(width, height));
    surface_.dirty.reset(width, height);
    surface_.dirty.mark(Rect{0, 0, width, height});
    // A tap or a click on the picture goes on. Shown smaller, only the reduced picture is kept:
    // the page's tools read the picture back through cszumra.pixels, from the bitmap and the
    // stages (shown_colors).
    view_.reset(true);
    for (Device d : {Device::kKeys, Device::kMouse, Device::kTouch}) {
      page_device_named(device_name(d), static_cast<int>(d));
    }
    page_palette(kPalette, 16);
    device_ = device_of(page_device());
    open_ = true;
    painted_ = false;
    page_backend = this;
    keys_.open_source();
    viewed();      // the first title and the picture's name
    page_shown();  // the page says how large it shows the picture
    return true;
  }

  void changed() override {}  // the canvas is brought up to date when ReadKey waits

  void waiting(bool on) override {
    if (!open_) return;
    if (on) {
      // A key wait begins: the surface as it is now is the newest stage, kept once it is shown.
      paint();
      view_.wait_begins();
      viewed();
      if (view_.pending()) page_record_later();
    } else {
      view_.wait_ends();  // the program goes on to draw: its stage is kept first
      viewed();
    }
  }

  // Records the surface as the newest stage, if the key wait that began has not had it yet;
  // whether it did.
  bool record() {
    if (!view_.record()) return false;
    viewed();
    return true;
  }

  void explain(const std::optional<lesson::Facts>& facts) override { view_.explain(facts); }

  // Practice: the stage before is shown while the wait's questions are asked with the page's
  // controls; each answer the page gives (answer()) is graded by practice; then the stage drawn
  // is shown with its words, and a key, a tap or "Go on" goes on. The thread is the page's
  // between answers, as in wait_key.
  std::optional<bool> ask(lesson::Practice& practice) override {
    if (!open_) return false;
    practice_ = &practice;
    panel_ = Panel{};
    if (practice.asking()) {
      asking_ = true;
      view_.look(-1);  // the stage before; the first stage has none, and is shown as it is
      paint();
      present();
      while (practice.asking()) {
        if (!next_answer()) return false;
        grade();
        present();
      }
      asking_ = false;
      go_live();
    }
    panel_.phase = Panel::Phase::kAnswered;
    if (lesson::is_last(practice.facts())) {
      panel_.feedback += (panel_.feedback.empty() ? "" : "\n") +
                         words().summary(practice.score(), seed_);
    }
    present();
    while (std::optional<int> key = keys_.try_pop()) {  // keys given while asked go on nothing
      if (*key < 0) return false;
    }
    return wait_key(keys_) >= 0;
  }

  // An answer from the page's panel: 0 "show me", 1 a choice's or a code's number, 2 a tap at
  // device pixel (x, y) of the room, slack device pixels around it counting, 3 the typed text.
  void answer(int type, int number, int x, int y, int slack, const char* text) {
    if (!asking_) return;
    given_ = Given{type, number, x, y, slack, text ? text : ""};
  }

  // The language of the words, every stage's told anew in it: from the settings (the page's
  // address or the browser's languages, CSZUMRA_LANG), and the page's switch.
  void language(lesson::Language language) override {
    view_.set_language(language);
    if (practice_) present();
    viewed();
  }

  int wait_key(KeyQueue& keys) override {
    for (;;) {
      if (std::optional<int> key = keys.try_pop()) return *key;
      page_wait();
    }
  }

  void close() override {
    if (!open_) return;
    open_ = false;
    asking_ = false;
    page_backend = nullptr;
    surface_.history = History{};  // no stages of a surface that is gone
    page_close();
    keys_.end_source();
  }

  int key(const char* name) {
    std::string keys;
    page_key_down(name, keys);
    if (!keys.empty()) go_live();  // the key goes on, and what it does is seen
    keys_.push(keys);
    return static_cast<int>(keys.size());
  }

  void tap() {
    go_live();  // not while asked: the stage drawn stays hidden
    keys_.push(" ");
  }

  // Moves the view steps stages (back when negative) as far as there are stages, and shows it.
  void look(int steps) {
    if (asking_ || !view_.look(steps)) return;
    paint();
    viewed();
  }

  // The page has w x h device pixels for the picture.
  void shown(int w, int h) {
    view_.resize(w, h);
    const Fit& fit = view_.fit();
    // Only one picture is kept: the reduced one while shown smaller.
    const Bitmap& b = surface_.bitmap;
    page_fit(fit.shown.x, fit.shown.y, fit.shown.w, fit.shown.h,
             fit.reduced ? fit.shown.w : b.width, fit.reduced ? fit.shown.h : b.height);
    // Before the first paint everything is still marked, and the paint puts it all.
    if (painted_) paint();
    labels();
  }

  // The device the page's user last used: the caption's words.
  void device(int device) {
    device_ = device_of(device);
    viewed();
  }

  // The program has ended with its final picture on the page: it stays, to be looked back over.
  void end() {
    view_.run_ended();
    if (practice_) {
      panel_.phase = Panel::Phase::kEnded;
      present();
    }
    viewed();
  }

 private:
  // An answer as the page gave it, graded once the program has the thread again.
  using Given = PageAnswer;

  const lesson::PracticeWords& words() const { return lesson::practice_words(view_.language()); }

  // The set practised: CSZUMRA_PRACTICE as the page gave it (1 the built-in segments).
  static uint32_t practice_seed() {
    uint32_t seed = 1;
    const char* text = std::getenv("CSZUMRA_PRACTICE");
    return text && parse_practice(text, seed) && seed > 0 ? seed : 1;
  }

  // Waits for the page's next answer; false when the run is gone. Keys go to no question.
  bool next_answer() {
    for (;;) {
      if (given_) return true;
      while (std::optional<int> key = keys_.try_pop()) {
        if (*key < 0) return false;
      }
      page_wait();
      if (!open_) return false;
    }
  }

  // The answer given, graded by practice (practice_page.h), a tap read through the view's fit.
  void grade() {
    const Given g = *given_;
    given_.reset();
    grade_answer(*practice_, words(), g, view_.fit().shown, surface_.bitmap.width,
                 surface_.bitmap.height, panel_);
  }

  // The panel and the words around the picture, as they are now.
  void present() {
    if (!practice_) return;
    page_practice(panel_json(*practice_, words(), seed_, panel_).c_str());
    viewed();
  }

  // Back to the live surface, on the canvas at once, if an earlier stage is shown; never while
  // a question is open, the stage drawn kept from sight until it is answered.
  void go_live() {
    if (asking_ || !view_.go_live()) return;
    paint();
    viewed();
  }

  static Device device_of(int device) {
    return device >= static_cast<int>(Device::kAny) && device <= static_cast<int>(Device::kTouch)
               ? static_cast<Device>(device)
               : Device::kAny;
  }

  // Tells the page what is shown, and its words.
  void viewed() {
    Caption caption = view_.caption(device_);
    bool earlier = view_.can_back(), later = view_.can_forward();
    if (asking_ && practice_) {
      // Asked: no looking on to the stage drawn; the picture's name gives the points, not codes.
      caption.line = words().labels().asking;
      caption.picture = words().picture(*practice_);
      if (!view_.looking_back()) caption.text.clear();  // the first stage's words tell the codes
      earlier = later = false;
    } else if (practice_ && panel_.phase == Panel::Phase::kAnswered) {
      caption.line = words().labels().next;
    }
    page_viewed(view_.stage(), view_.stages(), earlier, later,
                caption.page_title.c_str(), caption.line.c_str(), caption.text.c_str(),
                caption.picture.c_str());
    labels();
  }

  // P1 and P2 beside their circles in the stage shown, over the picture (#surface, the surface
  // and its stages unchanged), where the view puts them for the fit.
  void labels() {
    int boxes[10];
    int n = 0;
    lesson::Point p1, p2;
    const Bitmap& b = surface_.bitmap;
    if (view_.endpoints(p1, p2)) {
      for (auto [which, at] : {std::pair(1, p1), std::pair(2, p2)}) {
        const int size = page_label_size(which);
        const Rect box = label_box(view_.fit(), b.width, b.height, at, size >> 16, size & 0xFFFF);
        if (box.empty()) continue;
        for (int v : {which, box.x, box.y, box.w, box.h}) boxes[n++] = v;
      }
    }
    page_labels(boxes, n / 5);
  }

  // Puts what changed on #surface, the full-size or the reduced picture as the view says: only
  // one of them is shown, and #surface is that one.
  void paint() {
    painted_ = true;
    view_.take_paints(paints_);
    const Fit& fit = view_.fit();
    for (const Paint& p : paints_) {
      if (p.area.w < 1 || p.area.h < 1) continue;
      in_parts(p.area, [&](Rect part) {
        put(part, [&](uint32_t* out) { paint_argb(surface_, fit, p, part, out, part.w * 4); });
      });
    }
  }

  // Calls f with r in parts of whole rows, so the buffer handed to the page stays small.
  template <class F>
  static void in_parts(Rect r, F&& f) {
    const int rows = std::max(1, kChunkPixels / r.w);
    for (int y = r.y; y < r.y + r.h; y += rows) f(Rect{r.x, y, r.w, std::min(rows, r.y + r.h - y)});
  }

  // Converts one rectangle with convert (ARGB, rows packed) and hands it to the page as RGBA.
  template <class Convert>
  void put(Rect r, Convert&& convert) {
    const size_t n = static_cast<size_t>(r.w) * r.h;
    if (buffer_.size() < n) buffer_.resize(n);
    convert(buffer_.data());
    argb_to_rgba_bytes(buffer_.data(), n);
    page_put(r.x, r.y, r.w, r.h, buffer_.data());
  }

  Surface& surface_;
  KeyQueue& keys_;
  bool open_ = false;
  bool painted_ = false;           // the canvas has been brought up to date once
  View view_{surface_};
  Device device_ = Device::kAny;
  std::vector<Paint> paints_;       // one repaint's; kept to reuse its memory
  std::vector<uint32_t> buffer_;    // the pixels of one rectangle on their way to the page
  // Practice: the run's (graph.cpp keeps it), once asked; a question open; the page's answer
  // still to grade; the panel shown; the set practised.
  lesson::Practice* practice_ = nullptr;
  bool asking_ = false;
  std::optional<Given> given_;
  Panel panel_;
  uint32_t seed_ = practice_seed();
};

}  // namespace

namespace {
Surface* page_surface = nullptr;  // the surface the page reads back (cszumra.pixels)
}  // namespace

std::unique_ptr<Backend> make_window_backend(Surface& surface, KeyQueue& keys) {
  page_surface = &surface;
  return std::make_unique<CanvasBackend>(surface, keys);
}

}  // namespace graph

// What the page calls. Each does nothing once the surface is gone.
extern "C" {

// Where the page writes a key's name (UTF-8, NUL-terminated) for cszumra_key.
EMSCRIPTEN_KEEPALIVE char* cszumra_key_name() {
  static char name[64];
  return name;
}

// A key went down in the page, named as KeyboardEvent.key names it: the number of keys it gave.
EMSCRIPTEN_KEEPALIVE int cszumra_key() {
  char* name = cszumra_key_name();
  name[63] = '\0';
  return graph::page_backend ? graph::page_backend->key(name) : 0;
}

// A click or a tap on the picture: one key press.
EMSCRIPTEN_KEEPALIVE void cszumra_tap() {
  if (graph::page_backend) graph::page_backend->tap();
}

// The page has shown the picture of a key wait: its stage is recorded now, unless a key or a
// look back had it done already. 1 when it was done here.
EMSCRIPTEN_KEEPALIVE int cszumra_record() {
  return graph::page_backend && graph::page_backend->record() ? 1 : 0;
}

// The wheel, a swipe or a button: steps stages back (negative) or forward.
EMSCRIPTEN_KEEPALIVE void cszumra_look(int steps) {
  if (graph::page_backend) graph::page_backend->look(steps);
}

// The page has width x height device pixels for the picture.
EMSCRIPTEN_KEEPALIVE void cszumra_shown(int width, int height) {
  if (graph::page_backend) graph::page_backend->shown(width, height);
}

// The page's language switch: the words of every stage, earlier ones included, in the language
// of code ("en", "hu"), at once, the run kept where it is. 1 when the code is a language's, else
// 0 and nothing changes. (Before the surface opens, the page's CSZUMRA_LANG says it.)
EMSCRIPTEN_KEEPALIVE int cszumra_language(const char* code) {
  lesson::Language language;
  if (!code || !lesson::language_of(code, language)) return 0;
  if (graph::page_backend) graph::page_backend->language(language);
  return 1;
}

// The device the user last used (a Device's number, page_device_named): the caption says how to
// go on and to look back in its words.
EMSCRIPTEN_KEEPALIVE void cszumra_device(int device) {
  if (graph::page_backend) graph::page_backend->device(device);
}

// Where the page writes a typed answer (UTF-8, NUL-terminated) for cszumra_answer.
EMSCRIPTEN_KEEPALIVE char* cszumra_answer_text() {
  static char text[128];
  return text;
}

// The practice panel's answer (CanvasBackend::answer): graded once the program goes on.
EMSCRIPTEN_KEEPALIVE void cszumra_answer(int type, int number, int x, int y, int slack) {
  char* text = cszumra_answer_text();
  text[127] = '\0';
  if (graph::page_backend) graph::page_backend->answer(type, number, x, y, slack, text);
}

// Main has returned 0 with the picture on the page: the run is over, and its picture stays.
EMSCRIPTEN_KEEPALIVE void cszumra_end() {
  if (graph::page_backend) graph::page_backend->end();
}

}  // extern "C"

// The picture shown, read back by the page (cszumra.pixels): its colour numbers, one byte a
// pixel, row after row, of rectangle (x, y, w, h) of the surface; w * h at most 1 << 20, so the
// page reads a large one in parts. The address of a buffer holding them, valid until the next
// call; 0 when there is no surface, or the rectangle is not inside it.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* cszumra_pixels(int x, int y, int w, int h) {
  using namespace graph;
  static std::vector<uint8_t> out;
  if (!page_backend || !page_surface) return nullptr;
  const Bitmap& b = page_surface->bitmap;
  if (x < 0 || y < 0 || w < 1 || h < 1 || w > b.width - x || h > b.height - y ||
      static_cast<int64_t>(w) * h > (1 << 20)) {
    return nullptr;
  }
  out.resize(static_cast<size_t>(w) * h);
  shown_colors(*page_surface, Rect{x, y, w, h}, out.data());
  return out.data();
}

// The surface's size, once it is open (cszumra.width, cszumra.height).
extern "C" EMSCRIPTEN_KEEPALIVE int cszumra_width() {
  return graph::page_surface ? graph::page_surface->bitmap.width : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE int cszumra_height() {
  return graph::page_surface ? graph::page_surface->bitmap.height : 0;
}
