// lesson_cases.h - the lesson's cases that several tests share: a segment drawn whole on a
// 640 x 480 surface, and every state a view can be in.
#pragma once

#include <cstdint>
#include <vector>

#include "lesson/facts.h"
#include "lesson/words.h"

namespace lesson_cases {

inline constexpr lesson::Window kWindow{100, 100, 349, 499};  // top, left, bottom, right

// Segment n of 5 drawn whole in red, its endpoints and codes as given.
inline lesson::Facts segment(int n, lesson::Point p1, uint8_t c1, lesson::Point p2, uint8_t c2) {
  lesson::Facts f;
  f.stage = lesson::Stage::kSegment;
  f.segment = n;
  f.segments = 5;
  f.window = kWindow;
  f.p1 = p1;
  f.p2 = p2;
  f.c1 = c1;
  f.c2 = c2;
  f.colour = 4;
  return f;
}

// Every state a view can be in, with the facts given.
inline std::vector<lesson::Moment> moments(const lesson::Facts* facts) {
  std::vector<lesson::Moment> all;
  for (bool taps : {false, true}) {
    for (lesson::Device d : {lesson::Device::kAny, lesson::Device::kKeys, lesson::Device::kMouse,
                             lesson::Device::kTouch}) {
      lesson::Moment m;
      m.device = d;
      m.taps = taps;
      all.push_back(m);  // drawing, before the first wait
      m.drawing = true;  // a segment to be drawn (--draw), before the first
      all.push_back(m);
      m.stage = m.stages = 7;
      m.facts = facts;
      all.push_back(m);  // the next to be drawn, the stage's words still there
      m.drawing = false;
      m.waiting = true;
      for (bool back : {false, true}) {
        m.can_back = back;
        m.last = false;
        all.push_back(m);
        m.last = facts && lesson::is_last(*facts);
        all.push_back(m);
      }
      m.last = false;
      m.can_back = true;
      m.looking_back = true;
      m.stage = 6;
      all.push_back(m);
      m.held = true;  // practice asks about stage 7, stage 6 shown meanwhile
      all.push_back(m);
      m.held = false;
      m.waiting = false;
      m.ended = true;
      all.push_back(m);
      m.looking_back = false;
      m.stage = 7;
      all.push_back(m);
      m.can_back = false;
      all.push_back(m);
    }
  }
  return all;
}

}  // namespace lesson_cases
