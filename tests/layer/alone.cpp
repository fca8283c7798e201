// alone.cpp - a program of its own on the layer alone (graph.h, crt.h, nothing of the lesson's):
// it draws a box, waits for a key, and says which key it got and what it drew.
#include <cstdio>

#include "crt.h"
#include "graph.h"

int main() {
  int16_t driver = 0, mode = 0;
  DetectGraph(driver, mode);
  InitGraph(driver, mode, "");
  SetColor(14);
  Rectangle(1, 1, GetMaxX() - 1, GetMaxY() - 1);
  const char key = ReadKey();
  std::printf("key %d, pixel %u\n", key, GetPixel(1, 1));
  return 0;
}
