// window.cpp - the driver of a build without a window (CSZUMRA_WINDOW=OFF): the smallest driver,
// and the shape of a new one.
//
// Implements:
//  [ ] a window: it never opens, and says what to set instead, the way a window that can't be
//      created fails
// A new platform's driver starts from this: its start() opens the window, ready() what shows the
// picture; next() translates the platform's events into the shell's (driver.h); inside(),
// measure() and label_size() say how large things are; follow(), paint() and present() put what
// the shell decided on the screen.
#include "core/shell.h"

namespace graph {
namespace {

class NoWindow final : public Driver {
 public:
  bool threaded() const override { return false; }
  bool start(int&, int&, std::string& why) override {
    why = "this build of cszumra has no window; set CSZUMRA_HEADLESS=1";
    return false;
  }
  std::string failure(const std::string& reason) const override {
    return "Window creation failed: " + reason;
  }
  bool ready(std::string&) override { return false; }
  bool wake(int) override { return false; }
  void stop() override {}
  void inside(int& w, int& h) override { w = h = 0; }
  bool follow(const Fit&, int, int, std::string&) override { return false; }
  void paint(const std::vector<Paint>&, const Surface&, const Fit&) override {}
  void present(const Scene&) override {}
};

}  // namespace

std::unique_ptr<Backend> make_window_backend(Surface& surface, KeyQueue& keys) {
  return make_shell(std::make_unique<NoWindow>(), surface, keys);
}

}  // namespace graph
