/*
 * Keys from all sources go into one locked deque, and pop sleeps on the condition variable until a
 * key arrives or the count of open sources drops to zero.
 */
#include "keyqueue.h"

namespace graph {

void KeyQueue::open_source() {
  std::lock_guard<std::mutex> hold(lock_);
  ++sources_;
}

void KeyQueue::end_source() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    --sources_;
  }
  ready_.notify_all();
}

void KeyQueue::push(std::string_view keys) {
  if (keys.empty()) return;
  {
    std::lock_guard<std::mutex> hold(lock_);
    keys_.insert(keys_.end(), keys.begin(), keys.end());
  }
  ready_.notify_all();
}

int KeyQueue::pop() {
  std::unique_lock<std::mutex> hold(lock_);
  ready_.wait(hold, [this] { return !keys_.empty() || sources_ <= 0; });
  return take();
}

std::optional<int> KeyQueue::try_pop() {
  std::lock_guard<std::mutex> hold(lock_);
  if (keys_.empty() && sources_ > 0) return std::nullopt;
  return take();
}

int KeyQueue::take() {
  // Keys left by ended sources are still handed out first; -1 comes only from an empty deque.
  if (keys_.empty()) return -1;
  // Unsigned, so byte 0xFF returns 255 and not -1.
  unsigned char key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace graph
