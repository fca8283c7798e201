// keyqueue.h - the keys typed ahead, from every source, in the order they arrived.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string_view>

namespace graph {

class KeyQueue {
 public:
  // A source (standard input, the window) announces itself before its first key.
  void open_source();
  // A source that will send no more keys; once every source has ended, pop returns -1.
  void end_source();
  void push(std::string_view keys);  // from any thread
  // Blocks until a key is there (its byte, 0..255) or every source has ended (-1).
  int pop();
  // What pop would return, without waiting: nothing while no key is there and a source is open.
  std::optional<int> try_pop();

 private:
  int take();  // the first key, or -1; under lock_
  std::mutex lock_;
  std::condition_variable ready_;
  std::deque<unsigned char> keys_;
  int sources_ = 0;
};

}  // namespace graph
