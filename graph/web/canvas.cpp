// canvas.cpp - the page's driver: the surface shown on the page's canvas, in the browser, for
// the shell (core/shell.h), which decides everything the page's picture does.
//
// Implements:
//  [x] the program's one thread: a wait gives it back to the page (page_wait: Asyncify unwinds the
//      program's stack and rewinds it when an event has come), whose handlers hand their events
//      to the shell
//  [x] keys as KeyboardEvent.key names them (core/page_keys.cpp), a tap or a click, the wheel,
//      swipes and buttons to look back, the input used last, the room the page gives
//  [x] the pointer pressed, moved and released on the picture while two points are picked, and
//      the line being drawn, which the page shows over the picture
//  [x] full screen through the Fullscreen API (the page's, as its own control has it)
//  [x] #surface: the surface 1:1 (scaled by the page with sharp pixels) or the reduced picture at
//      the shown device pixels, put in parts of at most a megapixel when a wait begins; the page
//      reads the picture shown back (cszumra_pixels)
//  [x] the stage shown, its words and the picture's name, the labels P1 and P2 and a point
//      picked marked over the picture, all shown by the page itself; the page's own practice
//      panel (page/practice.js)
//  [x] the final picture kept once main has returned, to be looked back over
//  [ ] a band: the page shows its words beside the picture
//  [ ] a thread of its own
// The page (page/page.js) owns the layout and the events; the canvas's own script (canvas.js,
// beside this file, part of the program's script) puts the pixels, the fit and the words there.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/page_keys.h"
#include "core/paint.h"
#include "core/palette.h"
#include "core/shell.h"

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
// the page's title, the line under the picture, the explanation of the stage shown, the same in
// short and the picture's accessible name.
EM_JS(void, page_viewed, (int stage, int stages, int earlier, int later, const char* title,
                          const char* line, const char* text, const char* brief,
                          const char* picture), {
  Module.page.viewed(stage, stages, earlier !== 0, later !== 0, UTF8ToString(title),
                     UTF8ToString(line), UTF8ToString(text), UTF8ToString(brief),
                     UTF8ToString(picture));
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
// The mark of a point picked: n rectangles, four numbers each (x, y, w, h in device pixels of the
// room), the first `edges` of them black, the rest in the mark's colour (0xRRGGBB); none when n
// is 0.
EM_JS(void, page_mark, (const int* rects, int n, int edges, int rgb), {
  rects >>>= 0;
  Module.page.mark(Array.from(HEAP32.subarray(rects / 4, rects / 4 + n * 4)), edges, rgb);
});
// The page in full screen through the Fullscreen API, or out of it again.
EM_JS(void, page_full_screen, (), { Module.page.fullScreen(); });
// Whether the program asks for two points on the picture (drawing: the page's pointer goes to
// cszumra_pointer), and the line being drawn from the first to the pointer (line), in device
// pixels of the room.
EM_JS(void, page_drawing, (int drawing, int line, int x1, int y1, int x2, int y2), {
  Module.page.drawing(drawing !== 0, line !== 0, x1, y1, x2, y2);
});
// Has cszumra_record called once the page has shown the picture.
EM_JS(void, page_record_later, (), { Module.page.recordLater(); });
// Practice: the panel's state, as JSON its script reads.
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

Device device_of(int device) {
  return device >= static_cast<int>(Device::kAny) && device <= static_cast<int>(Device::kTouch)
             ? static_cast<Device>(device)
             : Device::kAny;
}

Event event_of(Event::Type type) {
  Event e;
  e.type = type;
  return e;
}

class CanvasDriver;
// What the page's calls reach: the driver, its shell, and the surface the page reads back
// (cszumra_pixels).
CanvasDriver* page_driver = nullptr;  // while the surface is on the page
Backend* page_shell = nullptr;
Surface* page_surface = nullptr;

class CanvasDriver final : public Driver {
 public:
  bool threaded() const override { return false; }
  bool taps_go_on() const override { return true; }
  bool has_panel() const override { return true; }
  bool can_ask() override { return true; }

  std::string failure(const std::string& reason) const override {
    return "Canvas creation failed: " + reason;
  }

  bool start(int& width, int& height, std::string& why) override {
    if (width == 0 || height == 0) {
      width = page_default_width();
      height = page_default_height();
      if (width < 1 || height < 1) return fail(why, "the page has no room for the picture");
    }
    held_width = width;
    held_height = height;
    std::set_new_handler(out_of_memory);
    if (!memory_holds(width, height)) {
      return fail(why, "not enough memory for " + std::to_string(width) + " x " +
                           std::to_string(height) + " pixels");
    }
    if (!page_open(width, height)) return fail(why, "the browser draws on no canvas");
    fitted_ = false;
    room_w_ = room_h_ = 0;
    return true;
  }

  bool ready(std::string& /*why*/) override {
    for (Device d : {Device::kKeys, Device::kMouse, Device::kTouch}) {
      page_device_named(device_name(d), static_cast<int>(d));
    }
    page_palette(kPalette, 16);
    page_driver = this;
    page_shown();  // the page says how large it shows the picture (shown(), not yet live)
    live_ = true;
    // The input used last, for the first words.
    Event e = event_of(Event::Type::kDevice);
    e.device = device_of(page_device());
    hand(e);
    return true;
  }

  // No thread to wake: the page's events come while yield() has given it the thread.
  bool wake(int /*what*/) override { return false; }
  void yield() override { page_wait(); }
  void stop() override {}

  void closed() override {
    live_ = false;
    page_driver = nullptr;
    page_close();
  }

  // The room the page gives the picture, in device pixels: all of it, the words being beside.
  void inside(int& w, int& h) override {
    w = room_w_;
    h = room_h_;
  }

  bool label_size(const char* text, int /*px*/, int& w, int& h) override {
    const int size = page_label_size(label_number(text));  // at the page's own letter size
    w = size >> 16;
    h = size & 0xFFFF;
    return true;
  }

  void panel(const std::string& json) override { page_practice(json.c_str()); }
  void full_screen() override { page_full_screen(); }

  // #surface is the picture the fit shows: the reduced one while shown smaller, else the surface
  // 1:1. Given a new size the canvas is black again, and the shell has it painted whole.
  bool follow(const Fit& fit, int width, int height, std::string& /*why*/) override {
    const int canvas_w = fit.reduced ? fit.shown.w : width;
    const int canvas_h = fit.reduced ? fit.shown.h : height;
    if (fitted_ && fit == fit_ && canvas_w == canvas_w_ && canvas_h == canvas_h_) return true;
    fitted_ = true;
    fit_ = fit;
    canvas_w_ = canvas_w;
    canvas_h_ = canvas_h;
    page_fit(fit.shown.x, fit.shown.y, fit.shown.w, fit.shown.h, canvas_w, canvas_h);
    return true;
  }

  void paint(const std::vector<Paint>& paints, const Surface& surface, const Fit& fit) override {
    for (const Paint& p : paints) {
      if (p.area.w < 1 || p.area.h < 1) continue;
      in_parts(p.area, [&](Rect part) {
        put(part, [&](uint32_t* out) { paint_argb(surface, fit, p, part, out, part.w * 4); });
      });
    }
  }

  void present(const Scene& scene) override {
    presented_ = true;
    const Caption& c = scene.caption;
    page_viewed(scene.moment.stage, scene.moment.stages, scene.moment.can_back,
                scene.can_forward, c.page_title.c_str(), c.line.c_str(), c.text.c_str(),
                c.brief.c_str(), c.picture.c_str());
    // Over #surface, which stays the picture alone; in device pixels of the room.
    int boxes[10];
    int n = 0;
    for (const Label& label : scene.labels) {
      if (n == 10) break;
      const Rect& b = label.box;
      for (int v : {label_number(label.text), b.x - scene.room.x, b.y - scene.room.y, b.w, b.h}) {
        boxes[n++] = v;
      }
    }
    page_labels(boxes, n / 5);
    std::vector<int> mark;
    for (const std::vector<Rect>* part : {&scene.mark.edges, &scene.mark.fills}) {
      for (const Rect& r : *part) {
        mark.insert(mark.end(), {r.x - scene.room.x, r.y - scene.room.y, r.w, r.h});
      }
    }
    if (mark != mark_shown_) {
      page_mark(mark.data(), static_cast<int>(mark.size() / 4),
                static_cast<int>(scene.mark.edges.size()), static_cast<int>(kMarkArgb & 0xFFFFFF));
      mark_shown_ = std::move(mark);
    }
    const Scene::Rubber& r = scene.rubber;
    page_drawing(scene.moment.drawing, r.on, r.x1 - scene.room.x, r.y1 - scene.room.y,
                 r.x2 - scene.room.x, r.y2 - scene.room.y);
  }

  void record_later() override { page_record_later(); }

  // The page's calls reach the shell while the surface is on the page.
  bool live() const { return live_; }

  // Hands e to the shell; whether the shell showed the page anything for it.
  bool hand(const Event& e) {
    presented_ = false;
    if (page_shell) handle_event(*page_shell, e);
    return presented_;
  }

  // The page has w x h device pixels for the picture.
  void shown(int w, int h) {
    room_w_ = std::max(0, w);
    room_h_ = std::max(0, h);
    if (live_) hand(event_of(Event::Type::kRepaint));  // opening, the shell lays it out itself
  }

 private:
  static bool fail(std::string& why, const std::string& reason) {
    why = reason;
    return false;
  }

  // The labels are "P1" and "P2": the page writes "P" and the number.
  static int label_number(const char* text) { return text[0] ? std::atoi(text + 1) : 0; }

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

  bool live_ = false;       // the surface is on the page
  bool presented_ = false;  // present() was called while an event was handled
  int room_w_ = 0, room_h_ = 0;
  bool fitted_ = false;  // the fit as the page last had it
  Fit fit_;
  int canvas_w_ = 0, canvas_h_ = 0;
  std::vector<uint32_t> buffer_;  // the pixels of one rectangle on their way to the page
  std::vector<int> mark_shown_;   // the mark as the page has it
};

// The driver, while the surface is on the page; else nullptr.
CanvasDriver* live() { return page_driver && page_driver->live() ? page_driver : nullptr; }

}  // namespace

std::unique_ptr<Backend> make_window_backend(Surface& surface, KeyQueue& keys) {
  page_surface = &surface;
  std::unique_ptr<Backend> shell = make_shell(std::make_unique<CanvasDriver>(), surface, keys);
  page_shell = shell.get();
  return shell;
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
  using namespace graph;
  char* name = cszumra_key_name();
  name[63] = '\0';
  CanvasDriver* driver = live();
  if (!driver) return 0;
  Event e = event_of(Event::Type::kKey);
  page_key_down(name, e.text);
  if (!e.text.empty()) driver->hand(e);
  return static_cast<int>(e.text.size());
}

// A click or a tap on the picture: one key press.
EMSCRIPTEN_KEEPALIVE void cszumra_tap() {
  using namespace graph;
  if (CanvasDriver* driver = live()) {
    Event e = event_of(Event::Type::kKey);
    e.text = " ";
    driver->hand(e);
  }
}

// The pointer on the picture while the program asks for two points: 0 down, 1 moved, 2 up, at
// device pixel (x, y) of the room.
EMSCRIPTEN_KEEPALIVE void cszumra_pointer(int kind, int x, int y) {
  using namespace graph;
  if (CanvasDriver* driver = live()) {
    Event e = event_of(kind == 0   ? Event::Type::kClick
                       : kind == 1 ? Event::Type::kPointerMove
                                   : Event::Type::kPointerUp);
    e.x = x;
    e.y = y;
    driver->hand(e);
  }
}

// The page has shown the picture of a key wait: its stage is recorded now, unless a key or a
// look back had it done already. 1 when it was done here (the shell shows it again then).
EMSCRIPTEN_KEEPALIVE int cszumra_record() {
  using namespace graph;
  CanvasDriver* driver = live();
  return driver && driver->hand(event_of(Event::Type::kShown)) ? 1 : 0;
}

// The wheel, a swipe or a button: steps stages back (negative) or forward.
EMSCRIPTEN_KEEPALIVE void cszumra_look(int steps) {
  using namespace graph;
  if (CanvasDriver* driver = live()) {
    Event e = event_of(Event::Type::kLook);
    e.steps = steps;
    driver->hand(e);
  }
}

// The page has width x height device pixels for the picture.
EMSCRIPTEN_KEEPALIVE void cszumra_shown(int width, int height) {
  if (graph::page_driver) graph::page_driver->shown(width, height);
}

// The device the user last used (a Device's number, page_device_named): the caption says how to
// go on and to look back in its words.
EMSCRIPTEN_KEEPALIVE void cszumra_device(int device) {
  using namespace graph;
  if (CanvasDriver* driver = live()) {
    Event e = event_of(Event::Type::kDevice);
    e.device = device_of(device);
    driver->hand(e);
  }
}

// Where the page writes a typed answer (UTF-8, NUL-terminated) for cszumra_answer.
EMSCRIPTEN_KEEPALIVE char* cszumra_answer_text() {
  static char text[128];
  return text;
}

// The practice panel's answer: 0 "show me", 1 a choice's or a code's number, 2 the point its
// fields hold now (the text), to be marked, 3 the typed text.
EMSCRIPTEN_KEEPALIVE void cszumra_answer(int type, int number) {
  using namespace graph;
  char* text = cszumra_answer_text();
  text[127] = '\0';
  if (CanvasDriver* driver = live()) {
    Event e = event_of(Event::Type::kAnswer);
    e.answer.type = type;
    e.answer.number = number;
    e.answer.text = text;
    driver->hand(e);
  }
}

// A tap on the picture while a point is asked, at device pixel (x, y) of the room: it picks the
// surface pixel under it, through the view's fit.
EMSCRIPTEN_KEEPALIVE void cszumra_pick(int x, int y) {
  using namespace graph;
  if (CanvasDriver* driver = live()) {
    Event e = event_of(Event::Type::kClick);
    e.x = x;
    e.y = y;
    driver->hand(e);
  }
}

// Main has returned 0 with the picture on the page: the run is over, and its picture stays.
EMSCRIPTEN_KEEPALIVE void cszumra_end() {
  using namespace graph;
  if (CanvasDriver* driver = live()) driver->hand(event_of(Event::Type::kEnded));
}

}  // extern "C"

// The picture shown, read back by the page (cszumra.pixels): its colour numbers, one byte a
// pixel, row after row, of rectangle (x, y, w, h) of the surface; w * h at most 1 << 20, so the
// page reads a large one in parts. The address of a buffer holding them, valid until the next
// call; 0 when there is no surface, or the rectangle is not inside it.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* cszumra_pixels(int x, int y, int w, int h) {
  using namespace graph;
  static std::vector<uint8_t> out;
  if (!live() || !page_surface) return nullptr;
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
