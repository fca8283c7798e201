// raster_test.cpp - the primitives as pictures, their clipping as properties, and the palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/palette.h"
#include "core/raster.h"

namespace graph {
namespace {

// '.' for colour 0, '#' for 15, a hex digit for the others.
std::string picture(const Bitmap& b) {
  std::string s;
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      uint8_t c = b.pixels[static_cast<size_t>(y) * b.width + x];
      s += c == 0 ? '.' : c == 15 ? '#' : "0123456789abcdef"[c & 15];
    }
    s += '\n';
  }
  return s;
}

// Compares the bitmap with a picture (one text line per row, a leading newline allowed) and
// shows both side by side when they differ.
::testing::AssertionResult looks_like(const Bitmap& b, std::string expected) {
  // Raw strings in the table open with a line break for looks; the one at their end stays, as
  // picture ends each row with one.
  if (!expected.empty() && expected.front() == '\n') expected.erase(0, 1);
  std::string actual = picture(b);
  if (actual == expected) return ::testing::AssertionSuccess();
  std::istringstream e(expected), a(actual);
  std::ostringstream out;
  out << "expected" << std::string(std::max(1, b.width - 6), ' ') << "actual\n";
  std::string el, al;
  while (true) {
    bool more_e = static_cast<bool>(std::getline(e, el));
    bool more_a = static_cast<bool>(std::getline(a, al));
    if (!more_e && !more_a) break;
    if (!more_e) el.clear();
    if (!more_a) al.clear();
    el.resize(std::max<size_t>(el.size(), b.width), ' ');
    out << el << "  " << al << (el.substr(0, al.size()) == al ? "" : "   <") << '\n';
  }
  return ::testing::AssertionFailure() << "\n" << out.str();
}

// The smallest rectangle holding every pixel that differs between two bitmaps of one size.
Rect changed_pixels(const Bitmap& before, const Bitmap& after) {
  Rect r;
  for (int y = 0; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) {
      if (get_pixel(before, x, y) != get_pixel(after, x, y)) r = unite(r, Rect{x, y, 1, 1});
    }
  }
  return r;
}

// An empty inner is covered by anything, even by an empty outer. Otherwise cutting inner by outer
// must take nothing away: {8, 0, 3, 1} on a surface 9 wide keeps a width of 1 out of 3, so it
// isn't covered.
bool covers(Rect outer, Rect inner) {
  return inner.empty() || (!outer.empty() && intersect(outer, inner).w == inner.w &&
                           intersect(outer, inner).h == inner.h);
}

constexpr LineStyle kSolid{}, kDotted{true, false}, kThick{false, true}, kDottedThick{true, true};

// draw returns the rectangle the primitive reports, which the test checks along with the pixels.
// It is a plain function pointer, so the lambdas can't capture. name becomes part of the test's
// name and so has to be unique, made of letters, digits and underscores.
struct PictureCase {
  const char* name;
  int width, height;
  Rect (*draw)(Bitmap&);
  const char* expected;
};

// The first picture follows from the rule that step i goes down floor((2 * i * m + D) / (2 * D))
// rows. From (0, 0) to (8, 3), D is 8 and m is 3: i = 1 gives 14 / 16, row 0, i = 2 gives 20 / 16,
// row 1, i = 4 gives 32 / 16, row 2, and i = 7 gives 50 / 16, row 3. The reversed line must give
// the same pixels, whichever end is named first.
const PictureCase kPictures[] = {
    {"x_major", 9, 7, [](Bitmap& b) { return draw_line(b, 0, 0, 8, 3, 15, kSolid); }, R"(
##.......
..##.....
....###..
.......##
.........
.........
.........
)"},
    {"x_major_reversed", 9, 7, [](Bitmap& b) { return draw_line(b, 8, 3, 0, 0, 15, kSolid); }, R"(
##.......
..##.....
....###..
.......##
.........
.........
.........
)"},
    {"x_major_upwards", 9, 7, [](Bitmap& b) { return draw_line(b, 0, 6, 8, 3, 15, kSolid); }, R"(
.........
.........
.........
.......##
....###..
..##.....
##.......
)"},
    {"y_major", 9, 7, [](Bitmap& b) { return draw_line(b, 1, 0, 4, 6, 15, kSolid); }, R"(
.#.......
..#......
..#......
...#.....
...#.....
....#....
....#....
)"},
    {"y_major_reversed", 9, 7, [](Bitmap& b) { return draw_line(b, 4, 6, 1, 0, 15, kSolid); }, R"(
.#.......
..#......
..#......
...#.....
...#.....
....#....
....#....
)"},
    {"diagonals", 9, 7,
     [](Bitmap& b) {
       Rect r = draw_line(b, 0, 0, 6, 6, 15, kSolid);  // first: they overlap at (4,4)
       return unite(r, draw_line(b, 8, 0, 2, 6, 4, kSolid));
     },
     R"(
#.......4
.#.....4.
..#...4..
...#.4...
....4....
...4.#...
..4...#..
)"},
    {"single_point", 5, 3, [](Bitmap& b) { return draw_line(b, 2, 1, 2, 1, 15, kSolid); }, R"(
.....
..#..
.....
)"},
    {"dotted_horizontal", 11, 3,
     [](Bitmap& b) {
       Rect r = draw_line(b, 0, 0, 10, 0, 15, kDotted);
       // The dots belong to the surface and not to the line: a pixel is set where its x & 3 is 0
       // or 1. Starting at 3, this line skips 3 and 2 and then sets 1 and 0; counted from its
       // start it would be the other way round.
       return unite(r, draw_line(b, 3, 2, -7, 2, 15, kDotted));
     },
     R"(
##..##..##.
...........
##.........
)"},
    {"dotted_vertical", 3, 9, [](Bitmap& b) { return draw_line(b, 1, 9, 1, 0, 15, kDotted); }, R"(
.#.
.#.
...
...
.#.
.#.
...
...
.#.
)"},
    {"dotted_point_off_pattern", 5, 3,
     [](Bitmap& b) { return draw_line(b, 2, 1, 2, 1, 15, kDotted); }, R"(
.....
.....
.....
)"},
    {"thick_x_major", 9, 7, [](Bitmap& b) { return draw_line(b, 1, 2, 7, 4, 15, kThick); }, R"(
.........
.##......
.#####...
.#######.
...#####.
......##.
.........
)"},
    {"thick_y_major", 9, 7, [](Bitmap& b) { return draw_line(b, 2, 0, 6, 6, 15, kThick); }, R"(
.###.....
..###....
..###....
...###...
....###..
....###..
.....###.
)"},
    {"dotted_thick", 9, 7, [](Bitmap& b) { return draw_line(b, 0, 3, 8, 3, 15, kDottedThick); }, R"(
.........
.........
##..##..#
##..##..#
##..##..#
.........
.........
)"},
    {"thick_centre_just_off", 9, 7,
     [](Bitmap& b) {
       // Both centres lie one pixel outside: a thick line at y = -1 covers -2 to 0 and still fills
       // row 0, and one at x = 9 fills column 8. Clipping by the centre alone would lose both.
       Rect r = draw_line(b, 0, -1, 8, -1, 15, kThick);
       return unite(r, draw_line(b, 9, 0, 9, 6, 15, kThick));
     },
     R"(
#########
........#
........#
........#
........#
........#
........#
)"},
    {"rectangle", 9, 7, [](Bitmap& b) { return draw_rectangle(b, 7, 5, 1, 1, 15, kSolid); }, R"(
.........
.#######.
.#.....#.
.#.....#.
.#.....#.
.#######.
.........
)"},
    {"rectangle_thick", 11, 9,
     [](Bitmap& b) { return draw_rectangle(b, 2, 2, 8, 6, 15, kThick); }, R"(
...........
..#######..
.#########.
.#########.
.###...###.
.#########.
.#########.
..#######..
...........
)"},
    {"rectangle_past_the_border", 7, 5,
     [](Bitmap& b) { return draw_rectangle(b, -3, 1, 20, 30, 15, kSolid); }, R"(
.......
#######
.......
.......
.......
)"},
    {"rectangle_one_row", 9, 5, [](Bitmap& b) { return draw_rectangle(b, 6, 2, 1, 2, 15, kSolid); },
     R"(
.........
.........
.######..
.........
.........
)"},
    {"rectangle_one_column", 7, 5,
     [](Bitmap& b) { return draw_rectangle(b, 3, 4, 3, 0, 15, kSolid); }, R"(
...#...
...#...
...#...
...#...
...#...
)"},
    {"rectangle_left_side_only", 7, 5,
     [](Bitmap& b) { return draw_rectangle(b, 4, 1, 20, 3, 15, kSolid); }, R"(
.......
....###
....#..
....###
.......
)"},
    {"rectangle_right_side_only", 7, 5,
     [](Bitmap& b) { return draw_rectangle(b, 2, 3, -5, 1, 15, kSolid); }, R"(
.......
###....
..#....
###....
.......
)"},
    {"rectangle_around_the_surface", 7, 5,
     [](Bitmap& b) { return draw_rectangle(b, -1, -1, 7, 5, 15, kSolid); }, R"(
.......
.......
.......
.......
.......
)"},
    {"circle_r0", 5, 5, [](Bitmap& b) { return draw_circle(b, 2, 2, 0, 15); }, R"(
.....
.....
..#..
.....
.....
)"},
    {"circle_r1", 5, 5, [](Bitmap& b) { return draw_circle(b, 2, 2, 1, 15); }, R"(
.....
..#..
.#.#.
..#..
.....
)"},
    {"circle_r2", 7, 7, [](Bitmap& b) { return draw_circle(b, 3, 3, 2, 15); }, R"(
.......
..###..
.#...#.
.#...#.
.#...#.
..###..
.......
)"},
    {"circle_r5", 11, 11, [](Bitmap& b) { return draw_circle(b, 5, 5, 5, 15); }, R"(
...#####...
..#.....#..
.#.......#.
#.........#
#.........#
#.........#
#.........#
#.........#
.#.......#.
..#.....#..
...#####...
)"},
    {"circle_at_corner", 7, 7, [](Bitmap& b) { return draw_circle(b, 0, 0, 5, 15); }, R"(
.....#.
.....#.
.....#.
....#..
...#...
###....
.......
)"},
    {"circle_huge_edge", 7, 5, [](Bitmap& b) { return draw_circle(b, -32768, 2, 32771, 15); }, R"(
...#...
...#...
...#...
...#...
...#...
)"},
    {"circle_around_surface", 7, 5, [](Bitmap& b) { return draw_circle(b, 3, 2, 65535, 15); }, R"(
.......
.......
.......
.......
.......
)"},
    {"clip_left_right", 7, 5, [](Bitmap& b) { return draw_line(b, -5, 1, 11, 5, 15, kSolid); }, R"(
.......
.......
#......
.####..
.....##
)"},
    {"clip_top_bottom", 7, 5, [](Bitmap& b) { return draw_line(b, 1, -4, 5, 8, 15, kSolid); }, R"(
..#....
...#...
...#...
...#...
....#..
)"},
    {"clip_at_a_half_step", 7, 5,
     [](Bitmap& b) { return draw_line(b, 0, -1, 4, 1, 15, kSolid); }, R"(
.##....
...##..
.......
.......
.......
)"},
    {"far_diagonal", 7, 5,
     [](Bitmap& b) { return draw_line(b, -32768, -32768, 32767, 32767, 15, kSolid); }, R"(
#......
.#.....
..#....
...#...
....#..
)"},
    {"far_shallow", 7, 5,
     [](Bitmap& b) { return draw_line(b, 32767, 4, -32768, 0, 15, kSolid); }, R"(
.......
.......
#######
.......
.......
)"},
    {"far_vertical_thick", 7, 5,
     [](Bitmap& b) { return draw_line(b, 3, -32768, 3, 32767, 15, kThick); }, R"(
..###..
..###..
..###..
..###..
..###..
)"},
    {"far_off_misses", 7, 5,
     [](Bitmap& b) { return draw_line(b, -32768, 32767, 32767, 32767, 15, kThick); }, R"(
.......
.......
.......
.......
.......
)"},
    {"one_by_one_line", 1, 1, [](Bitmap& b) { return draw_line(b, -5, 1, 5, 1, 15, kThick); }, R"(
#
)"},
    {"one_by_one_ring", 1, 1, [](Bitmap& b) { return draw_circle(b, 0, 0, 1, 15); }, R"(
.
)"},
    // Found by fuzzing: on a bitmap one pixel wide the box of the flat octants came out
    // transposed, one row short of what was drawn.
    {"one_column_ring", 1, 2, [](Bitmap& b) { return draw_circle(b, 16, 3, 16, 15); }, R"(
#
#
)"},
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class Pictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(Pictures, DrawAsPictured) {
  const PictureCase& c = GetParam();
  Bitmap before = make_bitmap(c.width, c.height);
  Bitmap b = before;
  Rect r = c.draw(b);
  EXPECT_TRUE(looks_like(b, c.expected));
  Rect changed = changed_pixels(before, b);
  EXPECT_TRUE(covers(r, changed)) << "the returned rectangle misses a drawn pixel";
  EXPECT_TRUE(covers(Rect{0, 0, c.width, c.height}, r)) << "the rectangle leaves the bitmap";
  // Emptiness must agree both ways: a shape with no visible pixel, such as
  // rectangle_around_the_surface, has to report an empty rectangle.
  EXPECT_EQ(r.empty(), changed.empty());
}

INSTANTIATE_TEST_SUITE_P(Raster, Pictures, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Raster, RectanglesAreTightForSolidPrimitives) {
  Bitmap b = make_bitmap(9, 7);
  Rect r = draw_line(b, 8, 3, 0, 0, 1, kSolid);
  EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}), (std::vector<int>{0, 0, 9, 4}));
  r = draw_line(b, 3, -1, 3, -1, 1, kThick);  // only its lower side pixel is visible
  EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}), (std::vector<int>{3, 0, 1, 1}));
  r = draw_circle(b, 4, 3, 2, 1);
  EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}), (std::vector<int>{2, 1, 5, 5}));
  r = clear(b, 3);
  EXPECT_EQ((std::vector<int>{r.x, r.y, r.w, r.h}), (std::vector<int>{0, 0, 9, 7}));
  EXPECT_EQ(get_pixel(b, 8, 6), 3);
  // The bitmap is all 3 now, so 0 shows that a read outside stays outside: (9, 6) mustn't run past
  // its row, nor (-1, 0) before the first pixel.
  EXPECT_EQ(get_pixel(b, 9, 6), 0);
  EXPECT_EQ(get_pixel(b, -1, 0), 0);
}

TEST(Raster, UniteAndIntersect) {
  // none has a height but no width, which makes it empty; its corner (7, 7) mustn't stretch a
  // union.
  Rect a{1, 2, 3, 4}, b{3, 0, 5, 3}, none{7, 7, 0, 5};
  Rect u = unite(a, b), i = intersect(a, b);
  // The right ends are 4 and 8, the lower ends 6 and 3. The union reaches from (1, 0) to the
  // larger of each, 7 by 6; the intersection from (3, 2) to the smaller, (4, 3), 1 by 1.
  EXPECT_EQ((std::vector<int>{u.x, u.y, u.w, u.h}), (std::vector<int>{1, 0, 7, 6}));
  EXPECT_EQ((std::vector<int>{i.x, i.y, i.w, i.h}), (std::vector<int>{3, 2, 1, 1}));
  u = unite(none, a);
  EXPECT_EQ((std::vector<int>{u.x, u.y, u.w, u.h}), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(unite(none, Rect{}).empty());
  EXPECT_TRUE(intersect(a, Rect{4, 0, 2, 2}).empty());  // touching edges share no pixel
}

// ---- Properties over random primitives ----

// The definitions the primitives are built on, pixel by pixel with no clipping cleverness: a
// line's minor offset at step i is floor((2*i*m + D) / (2*D)), walked from the lower major end;
// a circle is the classic midpoint loop.
void reference_line(Bitmap& b, int x1, int y1, int x2, int y2, uint8_t color, LineStyle style) {
  // 64 bits because 2 * i * m can reach 2 * 65535 * 65535 with 16-bit coordinates, more than 32
  // bits hold.
  int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
  bool x_major = std::llabs(dx) >= std::llabs(dy);
  // Makes the major coordinate rise, so both directions of a line set the same pixels. dx and dy
  // keep their old signs after this; only their sizes are used from here on, and s is taken from
  // the exchanged endpoints.
  if ((x_major && dx < 0) || (!x_major && dy < 0)) std::swap(x1, x2), std::swap(y1, y2);
  int64_t D = std::llabs(x_major ? dx : dy), m = std::llabs(x_major ? dy : dx);
  int s = (x_major ? y2 >= y1 : x2 >= x1) ? 1 : -1;
  auto put = [&](int64_t x, int64_t y) {
    if (x >= 0 && y >= 0 && x < b.width && y < b.height) b.pixels[y * b.width + x] = color;
  };
  for (int64_t i = 0; i <= D; ++i) {
    // Adding D rounds to the nearest row, and an exact half goes on to the next. From (0, -1) to
    // (4, 1), D is 4 and m is 2: step 1 gives (4 + 4) / 8 = 1 and so already lies on row 0. D is 0
    // for a single point, where dividing would fail.
    int64_t off = D ? (2 * i * m + D) / (2 * D) : 0;
    int64_t a = (x_major ? x1 : y1) + i, c = (x_major ? y1 : x1) + s * off;
    // a is the position on the surface, not the step. For negative values & 3 keeps the same
    // rhythm: -7 gives 1 and is set, -6 gives 2 and is skipped.
    if (style.dotted && (a & 3) > 1) continue;
    for (int64_t side = style.thick ? -1 : 0; side <= (style.thick ? 1 : 0); ++side) {
      if (x_major) put(a, c + side);
      else put(c + side, a);
    }
  }
}

void reference_circle(Bitmap& b, int cx, int cy, int r, uint8_t color) {
  auto put = [&](int64_t x, int64_t y) {
    if (x >= 0 && y >= 0 && x < b.width && y < b.height) b.pixels[y * b.width + x] = color;
  };
  // Walks one eighth of the circle from (r, 0) to the diagonal and mirrors each point into the
  // other seven. err decides whether x stays or drops by one. Radius 2 starts with err = -1 at (2,
  // 0); adding 3 gives 2 at (2, 1), so the next move takes x to 1 and y to 2, which ends the loop.
  int64_t x = r, y = 0, err = 1 - r;
  while (x >= y) {
    for (int sx = -1; sx <= 1; sx += 2) {
      for (int sy = -1; sy <= 1; sy += 2) {
        put(cx + sx * x, cy + sy * y);
        put(cx + sx * y, cy + sy * x);
      }
    }
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

// A circle has its centre in x1, y1 and its radius in r, and makes no use of x2, y2 and style;
// lines and rectangles leave r alone.
struct Primitive {
  int kind;  // 0 line, 1 rectangle, 2 circle
  int x1, y1, x2, y2, r;
  LineStyle style;
};

std::string describe(const Primitive& p) {
  std::ostringstream s;
  const char* names[] = {"line", "rectangle", "circle"};
  s << names[p.kind] << " " << p.x1 << "," << p.y1 << " " << p.x2 << "," << p.y2 << " r=" << p.r
    << (p.style.dotted ? " dotted" : "") << (p.style.thick ? " thick" : "");
  return s.str();
}

Rect draw(Bitmap& b, const Primitive& p) {
  switch (p.kind) {
    case 0: return draw_line(b, p.x1, p.y1, p.x2, p.y2, 15, p.style);
    case 1: return draw_rectangle(b, p.x1, p.y1, p.x2, p.y2, 15, p.style);
    default: return draw_circle(b, p.x1, p.y1, p.r, 15);
  }
}

void draw_reference(Bitmap& b, const Primitive& p) {
  switch (p.kind) {
    case 0: reference_line(b, p.x1, p.y1, p.x2, p.y2, 15, p.style); break;
    case 1:
      // Each side is a line of its own, so a thick side grows only across itself and the outermost
      // pixel of each corner stays blank, as in rectangle_thick. Corners are set twice, in one
      // colour.
      reference_line(b, p.x1, p.y1, p.x2, p.y1, 15, p.style);
      reference_line(b, p.x2, p.y1, p.x2, p.y2, 15, p.style);
      reference_line(b, p.x2, p.y2, p.x1, p.y2, 15, p.style);
      reference_line(b, p.x1, p.y2, p.x1, p.y1, 15, p.style);
      break;
    default: reference_circle(b, p.x1, p.y1, p.r, 15);
  }
}

// Random primitives: coordinates mostly near the surfaces (short ones around the small surface,
// where clipping starts at exact half steps often), some anywhere in the 16-bit range.
std::vector<Primitive> random_primitives(int count) {
  // The seed is fixed, and mt19937 yields the same numbers under every standard library, so a
  // failure comes back on the next run.
  std::mt19937 rng(20240611);
  auto coord = [&] {
    // About a quarter of the values spans -32768 to 32767, a quarter -4 to 16 around the 13 x 9
    // surface, and half -30 to 109 around the 97 x 71 one.
    switch (rng() % 4) {
      case 0: return static_cast<int>(rng() % 65536) - 32768;
      case 1: return static_cast<int>(rng() % 21) - 4;
      default: return static_cast<int>(rng() % 140) - 30;
    }
  };
  std::vector<Primitive> out;
  for (int n = 0; n < count; ++n) {
    // The braces matter: an initialiser list is evaluated from left to right, so each field takes
    // the same random number under every compiler.
    Primitive p{static_cast<int>(rng() % 3), coord(), coord(), coord(), coord(), 0,
                LineStyle{rng() % 2 == 0, rng() % 2 == 0}};
    p.r = rng() % 5 == 0 ? static_cast<int>(rng() % 65536) : static_cast<int>(rng() % 80);
    out.push_back(p);
  }
  return out;
}

TEST(RasterProperty, ClippingAgreesWithTheUnclippedDefinition) {
  for (const Primitive& p : random_primitives(3000)) {
    SCOPED_TRACE(describe(p));
    // Both surfaces show the same top left corner of the plane. The large one is compared with the
    // definition, and the small one, where clipping cuts away more, with the large one.
    Bitmap large = make_bitmap(97, 71), small = make_bitmap(13, 9);
    Bitmap reference = large, before = large;
    Rect r = draw(large, p);
    draw(small, p);
    draw_reference(reference, p);
    ASSERT_TRUE(large.pixels == reference.pixels) << "large surface differs from the definition";
    for (int y = 0; y < small.height; ++y) {
      for (int x = 0; x < small.width; ++x) {
        ASSERT_EQ(get_pixel(small, x, y), get_pixel(large, x, y)) << "at " << x << "," << y;
      }
    }
    Rect changed = changed_pixels(before, large);
    ASSERT_TRUE(covers(r, changed)) << "returned rectangle misses a drawn pixel";
    ASSERT_TRUE(covers(Rect{0, 0, large.width, large.height}, r));
    ASSERT_EQ(r.empty(), changed.empty()) << "a rectangle for nothing drawn, or none for something";
  }
}

TEST(RasterProperty, EveryRunLengthMatchesTheDefinition) {
  // A shallow thin line is set run by run, with a different store for each class of run length,
  // a steep one step by step: every slope m/D for these D, in all eight directions, wholly inside
  // and cut by the border at both ends (so runs start and end mid-way), is the definition's.
  const int majors[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 34, 47, 64, 65, 70};
  for (int D : majors) {
    for (int m = 0; m <= D; ++m) {
      for (int dir = 0; dir < 8; ++dir) {
        // Bit 0 of dir turns the major direction round, bit 1 the minor one, and bit 2 exchanges
        // the axes. dir = 5 with D = 8 and m = 3 gives dx = 3 and dy = -8.
        const int major = dir & 1 ? -D : D, minor = dir & 2 ? -m : m;
        const int dx = dir & 4 ? minor : major, dy = dir & 4 ? major : minor;
        const int x1 = dx >= 0 ? 1 : 71, y1 = dy >= 0 ? 1 : 71;
        // 73 holds the longest line: from 1 it ends at 71. On the second surface the line starts
        // 17 pixels further out, at -16, and D = 70 then ends at 54, beyond its width of 29.
        for (const auto& [w, h, shift] : {std::tuple{73, 73, 0}, std::tuple{29, 23, 17}}) {
          const int sx = dx >= 0 ? x1 - shift : w - 2 + shift;  // from outside when cut
          const int sy = dy >= 0 ? y1 - shift : h - 2 + shift;
          SCOPED_TRACE(describe(Primitive{0, sx, sy, sx + dx, sy + dy, 0, {}}));
          Bitmap b = make_bitmap(w, h), reference = b;
          draw_line(b, sx, sy, sx + dx, sy + dy, 15, kSolid);
          reference_line(reference, sx, sy, sx + dx, sy + dy, 15, kSolid);
          ASSERT_TRUE(looks_like(b, picture(reference)));
        }
      }
    }
  }
}

TEST(RasterProperty, HugeCirclesMatchTheMidpointLoop) {
  // Centres and radii at the extremes, where only a few octant pieces reach the surface.
  const int centres[] = {-32768, -200, 0, 40, 32767};
  // 32808 is 32768 + 40: around x = -32768 the circle's right edge falls on column 40, the last of
  // the 41. Likewise radius 32767 around 32767 just reaches column 0.
  const int radii[] = {30, 33, 4095, 32767, 32808, 65535};
  for (int cx : centres) {
    for (int cy : centres) {
      for (int r : radii) {
        SCOPED_TRACE(describe(Primitive{2, cx, cy, 0, 0, r, {}}));
        Bitmap b = make_bitmap(41, 23), reference = b;
        draw_circle(b, cx, cy, r, 15);
        reference_circle(reference, cx, cy, r, 15);
        ASSERT_TRUE(looks_like(b, picture(reference)));
      }
    }
  }
}

// ---- Palette ----

TEST(Palette, StandardSixteenColours) {
  // Alpha is FF throughout. Colour 6 breaks the pattern of its neighbours: its green is 55 and not
  // AA, which makes brown.
  const uint32_t expected[16] = {0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA,
                                 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
                                 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF,
                                 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(kPalette[i], expected[i]) << "colour " << i;
}

TEST(Palette, ConvertsOnlyTheRectangleIntoAWiderPitch) {
  Bitmap b = make_bitmap(5, 4);
  for (size_t i = 0; i < b.pixels.size(); ++i) b.pixels[i] = static_cast<uint8_t>(i % 16);
  const uint32_t untouched = 0x12345678;
  const int stride = 7;  // pixels per destination row: wider than the 3 converted
  std::vector<uint32_t> out(stride * 3, untouched);
  // The pitch is in bytes, 7 pixels of 4. The output begins with the rectangle's own corner, so
  // out[0] is pixel (1, 1), number 1 * 5 + 1 = 6 of the bitmap and so colour 6.
  to_argb(b, Rect{1, 1, 3, 2}, out.data(), stride * 4);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < stride; ++i) {
      uint32_t want = j < 2 && i < 3 ? kPalette[get_pixel(b, 1 + i, 1 + j)] : untouched;
      EXPECT_EQ(out[j * stride + i], want) << "at " << i << "," << j;
    }
  }
}

TEST(Palette, CanvasBytesAreRedGreenBlueAlpha) {
  uint32_t pixels[16];
  for (int i = 0; i < 16; ++i) pixels[i] = kPalette[i];
  argb_to_rgba_bytes(pixels, 16);
  const auto* bytes = reinterpret_cast<const unsigned char*>(pixels);
  for (int i = 0; i < 16; ++i) {
    // Each wanted byte is taken by shifting, so the check doesn't depend on the byte order of the
    // processor: 0xFFAA5500 has to lie in memory as AA 55 00 FF.
    const unsigned char want[4] = {static_cast<unsigned char>(kPalette[i] >> 16),
                                   static_cast<unsigned char>(kPalette[i] >> 8),
                                   static_cast<unsigned char>(kPalette[i]), 0xFF};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(bytes[4 * i + k], want[k]) << "colour " << i << " byte " << k;
  }
}

// Every width from 1 to 40 at offsets 0 to 3: rectangles narrower than 16 go wholly through the
// per-pixel loop, wider ones through the 16-pixel steps with the rest of each row after them.
TEST(Palette, EveryWidthAndOffsetMatchesTheTable) {
  Bitmap b = make_bitmap(47, 5);
  std::mt19937 rng(5);
  for (uint8_t& p : b.pixels) p = static_cast<uint8_t>(rng() % 16);
  const uint32_t untouched = 0x12345678;
  for (int w = 1; w <= 40; ++w) {
    for (int x = 0; x <= 3; ++x) {
      SCOPED_TRACE("width " + std::to_string(w) + " at x " + std::to_string(x));
      const int stride = w + 3, rows = 3;
      // Each row has 3 spare pixels and there is one spare row, so a write past the width is
      // noticed: at width 17 one pixel is left after 16, and a second full step would run over.
      std::vector<uint32_t> out(static_cast<size_t>(stride) * (rows + 1), untouched);
      to_argb(b, Rect{x, 1, w, rows}, out.data(), stride * 4);
      for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i < stride; ++i) {
          uint32_t want = j < rows && i < w ? kPalette[get_pixel(b, x + i, 1 + j)] : untouched;
          ASSERT_EQ(out[static_cast<size_t>(j) * stride + i], want) << "at " << i << "," << j;
        }
      }
    }
  }
}

}  // namespace
}  // namespace graph
