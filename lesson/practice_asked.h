// practice_asked.h - practice asked in a window's band, answered by typed text (Enter,
// Backspace, Esc, "?" alone for the answer shown) and clicks; then the stage's words, and any
// input goes on. On the program's thread, which alone touches practice.
#pragma once

#include <cstdint>

#include "graph/presentation.h"
#include "lesson/practice.h"
#include "lesson/words.h"

namespace lesson {

// The wait's questions begun in practice, asked with band; seed is the segments' (1 on the
// built-in ones). False when the inputs ended first.
bool ask_in_band(Practice& practice, Language language, uint32_t seed, graph::Asker& band);

}  // namespace lesson
