// keyqueue.h - the keys typed ahead, from every source, in the order they arrived.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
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

 private:
  std::mutex lock_;
  std::condition_variable ready_;
  std::deque<unsigned char> keys_;
  int sources_ = 0;
};

}  // namespace graph
