// headless.cpp - the backend without a window: the surface lives in memory and nothing shows it.
// Keys come from standard input alone; tests, CI and snapshots for slides use it.
#include <new>

#include "backend.h"

namespace graph {
namespace {

constexpr int kDefaultWidth = 640, kDefaultHeight = 480;

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(Surface& surface) : surface_(surface) {}

  bool open(int width, int height, std::string& why) override {
    if (width == 0 || height == 0) {
      width = kDefaultWidth;
      height = kDefaultHeight;
    }
    try {
      Bitmap bitmap = make_bitmap(width, height);
      std::lock_guard<std::mutex> hold(surface_.lock);
      surface_.bitmap = std::move(bitmap);
      surface_.dirty = DirtyBands{};  // nothing shows this surface: no dirt to keep
      surface_.history = History{};   // and no stages
    } catch (const std::bad_alloc&) {
      why = "Surface creation failed: not enough memory for " + std::to_string(width) + " x " +
            std::to_string(height) + " pixels";
      return false;
    }
    return true;
  }
  void changed() override {}
  void waiting(bool) override {}
  void close() override {}

 private:
  Surface& surface_;
};

}  // namespace

std::unique_ptr<Backend> make_headless_backend(Surface& surface) {
  return std::make_unique<HeadlessBackend>(surface);
}

}  // namespace graph
