// picture.h - the window's picture on Windows: 8-bit device-independent bitmaps (DIBs) with the
// 16-colour table (and the reduced picture's faint guide), painted where the view says and put
// on the screen with StretchDIBits. The system does the colour lookup and the enlargement; a
// byte a shown pixel is all it holds.
// Everything here runs on the window thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "core/surface.h"
#include "core/view.h"

namespace graph {

class Picture {
 public:
  Picture();

  // Makes (or drops) the full-size picture and the reduced one as fit asks for a width x height
  // surface. False when there is not the memory for one (it stays black then).
  bool follow(const Fit& fit, int width, int height);

  // Converts the paints into the pictures (paint.h), fit being the one follow() had. Under the
  // surface lock.
  void paint(const std::vector<Paint>& paints, const Surface& surface, const Fit& fit);

  // Puts the picture into area (of dc) where fit says (relative to area), black around it.
  void present(HDC dc, const RECT& area, const Fit& fit) const;

 private:
  struct Dib {
    int w = 0, h = 0, stride = 0;  // rows of stride bytes, as a DIB's rows are (whole DWORDs)
    std::vector<uint8_t> bits;
    bool make(int width, int height);
    void drop() { *this = Dib{}; }
    uint8_t* row(int y) { return bits.data() + size_t(y) * size_t(stride); }
  };

  Dib full_;     // the surface 1:1, while shown at its size or larger
  Dib reduced_;  // the reduced picture, while shown smaller
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[17];  // the palette, then the faint guide (reduce.h)
  } info_;
};

}  // namespace graph
