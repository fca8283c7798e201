// shown.cpp - the surface of the tests of what is shown, and its stages' copies.
#include "shown.h"

namespace graph {

Shown::Shown(int width, int height, size_t budget) {
  surface.bitmap = make_bitmap(width, height);
  // A budget of 0 stands for one byte a pixel: 640 x 480 gives 307200.
  surface.history.reset(width, height, budget ? budget : static_cast<size_t>(width) * height);
  surface.dirty.reset(width, height);
  surface.dirty.mark(Rect{0, 0, width, height});
}

void Shown::draw(const std::function<Rect(Bitmap&)>& primitive) {
  const Rect r = primitive(surface.bitmap);
  surface.history.mark(r);
  surface.dirty.mark(r);
}

void Shown::draw_random_line(const std::function<int(int)>& pick) {
  const int w = live.width, h = live.height;
  // For a width of 640, pick(648) - 4 runs from -4 to 643, so ends can lie off the surface. The
  // order of the picks decides which line a given sequence draws.
  int x1 = pick(w + 8) - 4, y1 = pick(h + 8) - 4, x2 = pick(w + 8) - 4, y2 = pick(h + 8) - 4;
  uint8_t c = static_cast<uint8_t>(pick(16));
  LineStyle style{pick(2) == 0, pick(2) == 0};
  draw([&](Bitmap& b) { return draw_line(b, x1, y1, x2, y2, c, style); });
}

void Shown::wait() {
  history.record(live);
  stages.push_back(live);
}

// With 3 copies and newest() at 5, two copies of live are added, so call it before drawing again.
void Shown::note_stages() {
  while (static_cast<int>(stages.size()) < history.newest()) stages.push_back(live);
}

const Bitmap& Shown::expected() const {
  // Stages count from 1, the copies from 0; at() throws if a stage was never copied.
  return history.looking_back() ? stages.at(static_cast<size_t>(history.shown() - 1)) : live;
}

Bitmap Shown::shown_stage() const {
  Bitmap b = make_bitmap(live.width, live.height);
  for (int y = 0; y < b.height; ++y) {
    history.shown_row(0, y, b.width, b.pixels.data() + static_cast<size_t>(y) * b.width);
  }
  return b;
}

}  // namespace graph
