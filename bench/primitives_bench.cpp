// primitives_bench.cpp - the primitives beside SDL2_gfx, and the cost of showing the surface.
//
// Each primitive is measured over the same fixed set of shapes three ways: ours into a 1920 x 1080
// bitmap of colour numbers, SDL2_gfx into an ARGB software surface of the same size through
// SDL's software renderer (no window, no video driver), and the floor of any rasterizer of our
// bitmap, one byte into each cache line the shapes cover. The present benchmarks convert a whole
// bitmap to ARGB as the window does, beside a plain copy of as many ARGB bytes; the step repaint
// draws one clipping step's piece, marks it in the dirty bands as the interface does and converts
// only the bands' rectangles, as the window does.
#include <SDL.h>
#include <SDL2_gfxPrimitives.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/dirty.h"
#include "core/history.h"
#include "core/palette.h"
#include "core/raster.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kShapes = 400;              // drawn per iteration, the same set on both sides
constexpr uint8_t kColor = 14;            // yellow, the first step's colour
constexpr Uint32 kGfxColor = 0xFFFF55FF;  // the same yellow as SDL2_gfx wants it: 0xRRGGBBAA

struct Segment {
  int x1, y1, x2, y2;
};

// Segments of every direction: a third short (up to 20 pixels), a third up to 200, a third
// anywhere on the surface; a few reach past its border so that clipping is exercised too.
std::vector<Segment> make_segments() {
  std::mt19937 rng(20240611);
  auto in = [&](int lo, int hi) {
    return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1));
  };
  std::vector<Segment> s;
  for (int i = 0; i < kShapes; ++i) {
    int reach = i % 3 == 0 ? 20 : i % 3 == 1 ? 200 : 0;
    Segment g{};
    g.x1 = in(-20, kWidth + 19);
    g.y1 = in(-20, kHeight + 19);
    if (reach) {
      g.x2 = g.x1 + in(-reach, reach);
      g.y2 = g.y1 + in(-reach, reach);
    } else {
      g.x2 = in(-20, kWidth + 19);
      g.y2 = in(-20, kHeight + 19);
    }
    s.push_back(g);
  }
  return s;
}

const std::vector<Segment>& segments() {
  static const std::vector<Segment> s = make_segments();
  return s;
}

// Circle centres, all on the surface, and rectangles of mixed sizes.
const std::vector<Segment>& boxes() {
  static const std::vector<Segment> s = [] {
    std::vector<Segment> v = make_segments();
    for (Segment& g : v) {  // some rectangles are small, some cross the whole surface
      g.x1 = std::abs(g.x1) % kWidth, g.y1 = std::abs(g.y1) % kHeight;
      g.x2 = std::abs(g.x2) % kWidth, g.y2 = std::abs(g.y2) % kHeight;
    }
    return v;
  }();
  return s;
}

// The SDL2_gfx side: an ARGB surface the size of ours and a software renderer drawing into it.
class GfxTarget {
 public:
  GfxTarget() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) die("SDL_CreateRGBSurfaceWithFormat");
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) die("SDL_CreateSoftwareRenderer");
  }
  ~GfxTarget() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  GfxTarget(const GfxTarget&) = delete;
  GfxTarget& operator=(const GfxTarget&) = delete;

  SDL_Renderer* renderer() { return renderer_; }
  // Makes the renderer finish everything queued, so the drawing is inside the measured loop.
  void finish() {
    SDL_RenderFlush(renderer_);
    benchmark::DoNotOptimize(surface_->pixels);
    benchmark::ClobberMemory();
  }

 private:
  [[noreturn]] static void die(const char* what) {
    std::fprintf(stderr, "cszumra_bench: %s: %s\n", what, SDL_GetError());
    std::exit(2);
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// One shape of a primitive's set drawn by our rasterizer in the given colour; what it changed.
using DrawShape = graph::Rect (*)(graph::Bitmap&, int shape, uint8_t color);

graph::Rect thin_line(graph::Bitmap& b, int i, uint8_t color) {
  const Segment& s = segments()[i];
  return graph::draw_line(b, s.x1, s.y1, s.x2, s.y2, color, {});
}
graph::Rect thick_line(graph::Bitmap& b, int i, uint8_t color) {
  const Segment& s = segments()[i];
  return graph::draw_line(b, s.x1, s.y1, s.x2, s.y2, color, {.dotted = false, .thick = true});
}
graph::Rect dotted_line(graph::Bitmap& b, int i, uint8_t color) {
  const Segment& s = segments()[i];
  return graph::draw_line(b, s.x1, s.y1, s.x2, s.y2, color, {.dotted = true, .thick = false});
}
graph::Rect circle5(graph::Bitmap& b, int i, uint8_t color) {
  const Segment& s = boxes()[i];
  return graph::draw_circle(b, s.x1, s.y1, 5, color);
}
graph::Rect rectangle(graph::Bitmap& b, int i, uint8_t color) {
  const Segment& s = boxes()[i];
  return graph::draw_rectangle(b, s.x1, s.y1, s.x2, s.y2, color, {});
}

// Draws the whole set per iteration on one 1920 x 1080 bitmap.
template <DrawShape Draw>
void BM_ours(benchmark::State& state) {
  graph::Bitmap b = graph::make_bitmap(kWidth, kHeight);
  for (auto _ : state) {
    for (int i = 0; i < kShapes; ++i) Draw(b, i, kColor);
    benchmark::DoNotOptimize(b.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kShapes);
}

// The floor under a set: one byte stored into each cache line a shape's pixels cover, shape after
// shape, the offsets found beforehand. Whatever sets those pixels in a bitmap of bytes row by row
// writes every one of those lines, and this loop does nothing else.
template <DrawShape Draw>
void BM_floor(benchmark::State& state) {
  graph::Bitmap b = graph::make_bitmap(kWidth, kHeight);
  std::vector<uint32_t> lines;  // one offset into each covered line, in drawing order
  for (int i = 0; i < kShapes; ++i) {
    const graph::Rect r = Draw(b, i, 1);
    for (int y = r.y; y < r.y + r.h; ++y) {
      uintptr_t last = UINTPTR_MAX;
      for (int x = r.x; x < r.x + r.w; ++x) {
        const uint32_t at = static_cast<uint32_t>(y) * kWidth + static_cast<uint32_t>(x);
        if (!b.pixels[at]) continue;
        b.pixels[at] = 0;  // each shape is found alone
        const uintptr_t line = reinterpret_cast<uintptr_t>(&b.pixels[at]) / 64;
        if (line != last) lines.push_back(at), last = line;
      }
    }
  }
  uint8_t* const px = b.pixels.data();
  for (auto _ : state) {
    for (uint32_t at : lines) px[at] = kColor;
    benchmark::DoNotOptimize(px);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kShapes);
  state.counters["lines"] = static_cast<double>(lines.size());
}

template <typename Draw>
void run_gfx(benchmark::State& state, Draw draw) {
  GfxTarget t;
  for (auto _ : state) {
    draw(t.renderer());
    t.finish();
  }
  state.SetItemsProcessed(state.iterations() * kShapes);
}

void BM_ThinLine_gfx(benchmark::State& state) {
  run_gfx(state, [](SDL_Renderer* r) {
    for (const Segment& s : segments()) lineColor(r, s.x1, s.y1, s.x2, s.y2, kGfxColor);
  });
}

void BM_ThickLine_gfx(benchmark::State& state) {
  run_gfx(state, [](SDL_Renderer* r) {
    for (const Segment& s : segments()) thickLineColor(r, s.x1, s.y1, s.x2, s.y2, 3, kGfxColor);
  });
}

// SDL2_gfx has no dotted style. Its fairest equivalent: every dash of two pixels as one two-pixel
// line, the dashes worked out beforehand (outside the measured loop), so gfx draws exactly the
// pixels our dotted line sets and does none of the pattern's arithmetic. The dots follow the
// line's rule (one pixel per step along the major axis, the minor coordinate rounded to nearest,
// halves away from the start), checked against what draw_line really set.
const std::vector<Segment>& dashes() {
  static const std::vector<Segment> d = [] {
    graph::Bitmap scratch = graph::make_bitmap(kWidth, kHeight);
    std::vector<Segment> out;
    for (Segment s : segments()) {
      graph::draw_line(scratch, s.x1, s.y1, s.x2, s.y2, 1, {.dotted = true, .thick = false});
      const bool x_major = std::abs(s.x2 - s.x1) >= std::abs(s.y2 - s.y1);
      if (x_major ? s.x2 < s.x1 : s.y2 < s.y1) std::swap(s.x1, s.x2), std::swap(s.y1, s.y2);
      const int64_t D = x_major ? s.x2 - s.x1 : s.y2 - s.y1;
      const int64_t m = std::abs(x_major ? s.y2 - s.y1 : s.x2 - s.x1);
      const int sign = (x_major ? s.y2 >= s.y1 : s.x2 >= s.x1) ? 1 : -1;
      const int a0 = x_major ? s.x1 : s.y1, b0 = x_major ? s.y1 : s.x1;
      auto dot = [&](int64_t i, int& x, int& y) {
        int b = b0 + sign * static_cast<int>(D ? (2 * i * m + D) / (2 * D) : 0);
        int a = a0 + static_cast<int>(i);
        x = x_major ? a : b, y = x_major ? b : a;
        return (a & 3) < 2 && x >= 0 && y >= 0 && x < kWidth && y < kHeight;
      };
      for (int64_t i = 0; i <= D; ++i) {
        Segment dash{};
        if (!dot(i, dash.x1, dash.y1)) continue;
        dash.x2 = dash.x1, dash.y2 = dash.y1;
        if (int x, y; i < D && dot(i + 1, x, y)) {  // the dash's second pixel
          dash.x2 = x, dash.y2 = y;
          ++i;
        }
        for (int k = 0; k < 2; ++k) {
          int x = k ? dash.x2 : dash.x1, y = k ? dash.y2 : dash.y1;
          if (graph::get_pixel(scratch, x, y) != 1) {
            std::fprintf(stderr,
                         "cszumra_bench: dot (%d, %d) of the dotted line (%d, %d)-(%d, %d) "
                         "is not set\n",
                         x, y, s.x1, s.y1, s.x2, s.y2);
            std::exit(2);
          }
        }
        out.push_back(dash);
      }
      graph::draw_line(scratch, s.x1, s.y1, s.x2, s.y2, 0, {.dotted = true, .thick = false});
    }
    return out;
  }();
  return d;
}

void BM_DottedLine_gfx(benchmark::State& state) {
  const std::vector<Segment>& d = dashes();
  run_gfx(state, [&](SDL_Renderer* r) {
    for (const Segment& s : d) lineColor(r, s.x1, s.y1, s.x2, s.y2, kGfxColor);
  });
  state.counters["dashes"] = static_cast<double>(d.size());
}

void BM_Circle5_gfx(benchmark::State& state) {
  run_gfx(state, [](SDL_Renderer* r) {
    for (const Segment& s : boxes()) circleColor(r, s.x1, s.y1, 5, kGfxColor);
  });
}

void BM_Rectangle_gfx(benchmark::State& state) {
  run_gfx(state, [](SDL_Renderer* r) {
    for (const Segment& s : boxes()) rectangleColor(r, s.x1, s.y1, s.x2, s.y2, kGfxColor);
  });
}

// ---- Showing the surface ----

// A bitmap of mixed colour numbers: the conversion does the same work whatever they are.
graph::Bitmap noisy_bitmap(int w, int h) {
  graph::Bitmap b = graph::make_bitmap(w, h);
  std::mt19937 rng(7);
  for (uint8_t& p : b.pixels) p = static_cast<uint8_t>(rng() & 15);
  return b;
}

void BM_Present(benchmark::State& state, int w, int h) {
  graph::Bitmap b = noisy_bitmap(w, h);
  std::vector<uint32_t> argb(static_cast<size_t>(w) * h, 0);  // touched: no page faults inside
  for (auto _ : state) {
    graph::to_argb(b, graph::Rect{0, 0, w, h}, argb.data(), w * 4);
    benchmark::DoNotOptimize(argb.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(argb.size()) * 4);
}

// The floor of a present: as many ARGB bytes copied from a buffer already in ARGB.
void BM_Memcpy(benchmark::State& state, int w, int h) {
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<uint32_t> from(n, 0xFF0000AA), to(n, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), n * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(n) * 4);
}

// One step of the demonstration on a w x h surface: the piece drawn as a segment is drawn (outer
// and inner endpoint rings, then the thick line) and marked as the interface marks it (a ring by
// its box, the line band by band); then the window's repaint: take the bands and convert each
// one's rectangle. The piece is given in the 640 x 480 design grid and scaled as the program
// scales.
// One clipping step on a w x h surface as the demonstration draws it: circles of radius 5 and 2
// at both ends, then the thick line, each marked in marks as the interface marks it.
struct Step {
  int x1, y1, x2, y2;
  Step(int w, int h, Segment design) {
    const double nyx = (w - 1) / 640.0, nyy = (h - 1) / 480.0;
    auto sx = [&](int v) { return static_cast<int>(std::nearbyint(v * nyx)); };
    auto sy = [&](int v) { return static_cast<int>(std::nearbyint(v * nyy)); };
    x1 = sx(design.x1), y1 = sy(design.y1), x2 = sx(design.x2), y2 = sy(design.y2);
  }
  template <class Marks>
  void draw(graph::Bitmap& b, uint8_t color, Marks& marks) const {
    for (int r : {5, 2}) {
      marks.mark(graph::draw_circle(b, x1, y1, r, color));
      marks.mark(graph::draw_circle(b, x2, y2, r, color));
    }
    graph::draw_line(b, x1, y1, x2, y2, color, {.dotted = false, .thick = true});
    marks.mark_line(x1, y1, x2, y2, true);
  }
};

void BM_StepRepaint(benchmark::State& state, int w, int h, Segment design) {
  const Step step(w, h, design);
  graph::Bitmap b = graph::make_bitmap(w, h);
  std::vector<uint32_t> argb(static_cast<size_t>(w) * h, 0);
  graph::DirtyBands dirty;
  dirty.reset(w, h);
  std::vector<graph::Rect> rects;
  int64_t converted = 0;
  for (auto _ : state) {
    step.draw(b, kColor, dirty);
    dirty.take(rects);
    converted = 0;
    for (const graph::Rect& r : rects) {
      graph::to_argb(b, r, argb.data() + static_cast<size_t>(r.y) * w + r.x, w * 4);
      converted += static_cast<int64_t>(r.w) * r.h;
    }
    benchmark::DoNotOptimize(argb.data());
    benchmark::ClobberMemory();
  }
  state.counters["dirty_share"] = static_cast<double>(converted) / (static_cast<double>(w) * h);
  state.counters["rects"] = static_cast<double>(rects.size());
}

// Recording the stage a step leaves, as a window does when the next key wait begins, beside the
// step's repaint above: the step drawn and marked in the history as the interface marks it, then
// the pixels within the marks compared against the packed copy of the stage before and the
// changes kept as a record. The step alternates between two colours, so that every record holds
// the whole piece. Records pile up as in a long run, the oldest dropped once the budget is full.
void BM_StageRecord(benchmark::State& state, int w, int h, Segment design) {
  const Step step(w, h, design);
  graph::Bitmap b = graph::make_bitmap(w, h);
  graph::History history;
  history.reset(w, h, static_cast<size_t>(w) * h);
  bool flip = false;
  for (auto _ : state) {
    step.draw(b, flip ? kColor : 5, history);
    history.record(b);
    flip = !flip;
  }
  state.counters["bytes_per_pixel"] =
      static_cast<double>(history.bytes()) / (static_cast<double>(w) * h);
  state.counters["stages_kept"] = history.newest() - history.oldest() + 1;
}

void register_all() {
  using benchmark::RegisterBenchmark;
  using Run = void (*)(benchmark::State&);
  struct Primitive {
    const char* name;
    Run ours, gfx, floor;
  };
  const Primitive primitives[] = {
      {"ThinLine", BM_ours<thin_line>, BM_ThinLine_gfx, BM_floor<thin_line>},
      {"ThickLine", BM_ours<thick_line>, BM_ThickLine_gfx, BM_floor<thick_line>},
      {"DottedLine", BM_ours<dotted_line>, BM_DottedLine_gfx, BM_floor<dotted_line>},
      {"Circle5", BM_ours<circle5>, BM_Circle5_gfx, BM_floor<circle5>},
      {"Rectangle", BM_ours<rectangle>, BM_Rectangle_gfx, BM_floor<rectangle>},
  };
  for (const Primitive& p : primitives) {
    const std::string n = std::string("BM_") + p.name;
    RegisterBenchmark((n + "_ours").c_str(), p.ours);
    RegisterBenchmark((n + "_gfx").c_str(), p.gfx);
    RegisterBenchmark((n + "_floor").c_str(), p.floor);
  }

  const int sizes[][2] = {{1920, 1080}, {3840, 2160}, {7680, 4320}};
  for (const auto& s : sizes) {
    std::string n = std::to_string(s[0]) + "x" + std::to_string(s[1]);
    RegisterBenchmark(("BM_Present_" + n).c_str(), BM_Present, s[0], s[1]);
    RegisterBenchmark(("BM_Memcpy_" + n).c_str(), BM_Memcpy, s[0], s[1]);
  }
  // The third segment's first step (a piece of moderate extent), and the fifth segment drawn
  // whole: the longest diagonal the demonstration draws, whose bounding box is most of the
  // surface.
  for (const auto& s : {sizes[0], sizes[2]}) {
    std::string n = std::to_string(s[0]) + "x" + std::to_string(s[1]);
    RegisterBenchmark(("BM_StepRepaint_" + n).c_str(), BM_StepRepaint, s[0], s[1],
                      Segment{100, 329, 519, 251});
    RegisterBenchmark(("BM_StepRepaintLongest_" + n).c_str(), BM_StepRepaint, s[0], s[1],
                      Segment{41, 409, 569, 31});
    RegisterBenchmark(("BM_StageRecord_" + n).c_str(), BM_StageRecord, s[0], s[1],
                      Segment{100, 329, 519, 251});
    RegisterBenchmark(("BM_StageRecordLongest_" + n).c_str(), BM_StageRecord, s[0], s[1],
                      Segment{41, 409, 569, 31});
  }
}

}  // namespace

int main(int argc, char** argv) {
  register_all();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
