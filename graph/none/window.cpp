// window.cpp - the window backend of a build without a window (CSZUMRA_WINDOW=OFF).
//
// Such a build shows its surface nowhere: only the headless backend opens. Asking it for a window
// fails the way a window that can't be created fails, saying what to set instead.
#include "backend.h"

namespace graph {
namespace {

class NoWindowBackend final : public Backend {
 public:
  bool open(int, int, std::string& why) override {
    why = "Window creation failed: this build of cszumra has no window; set CSZUMRA_HEADLESS=1";
    return false;
  }
  void changed() override {}
  void waiting(bool) override {}
  void close() override {}
};

}  // namespace

std::unique_ptr<Backend> make_window_backend(Surface&, KeyQueue&) {
  return std::make_unique<NoWindowBackend>();
}

}  // namespace graph
