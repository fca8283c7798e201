// graph.cpp - the classic interface on top of the rasterizer: the one current surface, its colour
// and line style, the guard against drawing with no surface open, the trace and the snapshots.
//
// The program calls this from one thread. The only other threads are the window's and the
// terminal reader's; they meet the program here through Surface (its lock) and the KeyQueue.
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "backend.h"
#include "console.h"
#include "core/settings.h"
#include "crt.h"
#include "environment.h"
#include "graph.h"
#include "presentation.h"
#include "program.h"
#include "snapshot.h"
#include "trace.h"

namespace graph {
namespace {

struct Context {
  Settings settings;  // as read at the first call; InitGraph reads the surface's anew
  Trace trace;
  Surface surface;
  KeyQueue keys;
  std::unique_ptr<Backend> backend;  // set while a surface is open
  uint8_t color = 15;
  LineStyle style;
  int snapshots_taken = 0;
};

// The presentation above the layer, registered before the program's first call.
Presentation* registered = nullptr;
bool command_line_taken = false;

// The standard streams made fit (console.h), once: before any file is opened, and before any
// message is said, whichever comes first.
void streams_ready() {
  static const bool ready = (prepare_standard_streams(), true);
  (void)ready;
}

[[noreturn]] void fail(const std::string& why) {
  say(why, true);
  std::exit(1);
}

void at_exit();

// The context is created at the first call and never destroyed: the window thread and the
// terminal reader may still be using it while the process exits.
Context& context() {
  static Context* started = [] {
    auto* c = new Context;
    const Source& source = settings_source();
    if (!source.error().empty()) fail(source.error());
    c->settings = read_settings(source);
    // A presentation may read standard input itself (practice's answers, a line each); asked
    // first, so that its own settings are read, and a bad one said, before any file is opened.
    const bool own_input = registered && registered->reads_input();
    std::string why;
    if (c->settings.trace && !c->trace.open(*c->settings.trace, why)) fail(why);
    if (c->settings.snapshots && !prepare_snapshot_dir(*c->settings.snapshots, why)) fail(why);
    std::atexit(at_exit);
    if (!own_input) start_console(c->keys);
    return c;
  }();
  return *started;
}

void at_exit() {
  Context& c = context();
  if (c.backend) c.backend->close();
  restore_terminal();
}

// Each line is formatted here, once, whichever platform it goes to.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void trace(const char* format, ...) {
  Context& c = context();
  if (!c.trace.active()) return;
  char text[128];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string why;
  if (!c.trace.line(text, why)) fail(why);
}

// Every graphics operation but opening and closing needs an open surface.
Context& graphics() {
  Context& c = context();
  if (!c.backend) {
    fail("Error: Not in graphics mode (use InitGraph and test GraphResult afterwards)");
  }
  return c;
}

// Where a drawing is marked: the dirty bands the window repaints from, and the history's own,
// which tell what the next stage may have changed.
struct Marks {
  Surface& surface;
  void mark(Rect r) {
    surface.dirty.mark(r);
    surface.history.mark(r);
  }
  void mark_line(int x1, int y1, int x2, int y2, bool thick) {
    surface.dirty.mark_line(x1, y1, x2, y2, thick);
    surface.history.mark_line(x1, y1, x2, y2, thick);
  }
};

// Draws under the surface lock and tells the backend if anything changed. The primitive draws
// into the bitmap, marks what it drew and says whether it touched the bitmap.
template <class Draw>
void draw(Draw&& primitive) {
  Context& c = graphics();
  bool changed;
  {
    std::lock_guard<std::mutex> hold(c.surface.lock);
    Marks marks{c.surface};
    changed = primitive(c.surface.bitmap, marks);
  }
  if (changed) c.backend->changed();
}

void take_snapshot(Context& c) {
  std::string why;
  std::string path = snapshot_path(*c.settings.snapshots, ++c.snapshots_taken);
  if (!write_png(c.surface.bitmap, path, why)) fail(why);
}

}  // namespace

void set_presentation(Presentation* presentation) { registered = presentation; }
Presentation* presentation() { return registered; }

void take_command_line() { command_line_taken = true; }


const Source& settings_source() {
  static const Source* const source = [] {
    streams_ready();
    std::vector<std::vector<Option>> tables{layer_options()};
    if (registered) tables.push_back(registered->options());
    return new Source(command_line_taken ? arguments() : std::vector<std::string>{}, tables,
                      variable, preferred_languages());
  }();
  return *source;
}

void say(const std::string& text, bool error) {
  streams_ready();
  std::FILE* stream = error ? stderr : stdout;
  std::fprintf(stream, "%s\n", text.c_str());
  std::fflush(stream);
  show_box(text, error);
}

void words_changed() {
  Context& c = context();
  if (c.backend) c.backend->words_changed();
}

void end_process(int code) {
  restore_terminal();
  std::fflush(stderr);
  _exit(code);
}

}  // namespace graph

using namespace graph;

void DetectGraph(int16_t& GraphDriver, int16_t& GraphMode) {
  trace("DetectGraph");
  GraphDriver = 9;  // VGA
  GraphMode = 2;    // its high-resolution mode
}

void InitGraph(int16_t&, int16_t&, const char*) {
  Context& c = context();
  if (c.backend) c.backend->close();
  c.backend.reset();
  // Where and how large the surface is may change between one opening and the next.
  Settings s = read_settings(settings_source());
  std::string why = s.surface_error;
  if (why.empty()) {
    auto backend =
        s.headless ? make_headless_backend(c.surface) : make_window_backend(c.surface, c.keys);
    if (backend->open(s.width, s.height, why)) c.backend = std::move(backend);
  }
  if (!c.backend) {
    say(why, true);
    trace("InitGraph 0 0");
    return;
  }
  // Exit handlers run last registered first. A window may have loaded libraries (a GPU driver)
  // whose own exit handlers would run before ours and pull them from under the window thread:
  // close the window before they run.
  static const bool closes_before_libraries = std::atexit(at_exit) == 0;
  (void)closes_before_libraries;
  c.color = 15;
  c.style = LineStyle{};
  trace("InitGraph %d %d", c.surface.bitmap.width, c.surface.bitmap.height);
}

void CloseGraph() {
  Context& c = context();
  trace("CloseGraph");
  if (c.backend) c.backend->close();
  c.backend.reset();
}

void ClearDevice() {
  trace("ClearDevice");
  draw([](Bitmap& b, Marks& marks) {
    Rect r = clear(b, 0);
    marks.mark(r);
    return !r.empty();
  });
}

int16_t GetMaxX() { return static_cast<int16_t>(graphics().surface.bitmap.width - 1); }
int16_t GetMaxY() { return static_cast<int16_t>(graphics().surface.bitmap.height - 1); }

void SetColor(uint8_t Color) {
  trace("SetColor %u", Color);
  graphics().color = Color & 15;
}

void SetLineStyle(uint16_t LineStyle, uint16_t Pattern, uint16_t Thickness) {
  trace("SetLineStyle %u %u %u", LineStyle, Pattern, Thickness);
  graphics().style = {.dotted = LineStyle == DottedLn, .thick = Thickness == ThickWidth};
}

void Line(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
  trace("Line %d %d %d %d", X1, Y1, X2, Y2);
  Context& c = graphics();
  draw([&](Bitmap& b, Marks& marks) {
    if (draw_line(b, X1, Y1, X2, Y2, c.color, c.style).empty()) return false;
    marks.mark_line(X1, Y1, X2, Y2, c.style.thick);
    return true;
  });
}

void Rectangle(int16_t X1, int16_t Y1, int16_t X2, int16_t Y2) {
  trace("Rectangle %d %d %d %d", X1, Y1, X2, Y2);
  Context& c = graphics();
  draw([&](Bitmap& b, Marks& marks) {
    if (draw_rectangle(b, X1, Y1, X2, Y2, c.color, c.style).empty()) return false;
    // Its four sides, each as the line it is drawn as: a band between the top and the bottom
    // holds only the columns from one side to the other.
    marks.mark_line(X1, Y1, X2, Y1, c.style.thick);
    marks.mark_line(X2, Y1, X2, Y2, c.style.thick);
    marks.mark_line(X2, Y2, X1, Y2, c.style.thick);
    marks.mark_line(X1, Y2, X1, Y1, c.style.thick);
    return true;
  });
}

void Circle(int16_t X, int16_t Y, uint16_t Radius) {
  trace("Circle %d %d %u", X, Y, Radius);
  Context& c = graphics();
  draw([&](Bitmap& b, Marks& marks) {
    Rect r = draw_circle(b, X, Y, Radius, c.color);
    marks.mark(r);
    return !r.empty();
  });
}

uint8_t GetPixel(int16_t X, int16_t Y) { return get_pixel(graphics().surface.bitmap, X, Y); }

char ReadKey() {
  Context& c = context();
  // Only this thread draws, so the bitmap can be read without the lock.
  if (c.backend && c.settings.snapshots) take_snapshot(c);
  Presentation* p = registered;
  const int words = p ? p->wait_begins() : -1;
  if (c.backend) {
    c.backend->explain(words);
    c.backend->waiting(true);
  }
  int key;
  if (p && p->asks()) {
    key = c.backend ? c.backend->ask(*p) : p->ask(nullptr);
  } else {
    key = c.backend ? c.backend->wait_key(c.keys) : c.keys.pop();
  }
  if (key < 0) fail("Error: keyboard input ended");
  if (c.backend) c.backend->waiting(false);
  if (p) p->wait_ends();
  trace("ReadKey %d", key);
  return static_cast<char>(key);
}

bool PickPoints(int16_t& X1, int16_t& Y1, int16_t& X2, int16_t& Y2) {
  Context& c = graphics();
  Point a, b;
  switch (c.backend->pick_points(a, b)) {
    case Backend::Pick::kNone:
      fail("Error: no window to draw on (CSZUMRA_HEADLESS=1)");
    case Backend::Pick::kEnded:
      trace("PickPoints ended");
      return false;
    case Backend::Pick::kPicked:
      break;
  }
  // Surface pixels, and a side is at most 32767 pixels.
  X1 = static_cast<int16_t>(a.x);
  Y1 = static_cast<int16_t>(a.y);
  X2 = static_cast<int16_t>(b.x);
  Y2 = static_cast<int16_t>(b.y);
  trace("PickPoints %d %d %d %d", X1, Y1, X2, Y2);
  return true;
}
