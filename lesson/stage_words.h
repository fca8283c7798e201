// stage_words.h - what a key wait shows, handed to the lesson as facts for its words.
//
// A program that says what it shows hands the lesson the facts of each key wait (lesson/facts.h):
// one call before each ReadKey, in the run's order. The lesson (presentation.cpp) hands the layer
// a tag for them at that wait, which the layer keeps with the wait's stage,
// so that the window and the page can tell any stage, earlier ones included, in the language now
// chosen (lesson/words.h); with CSZUMRA_EXPLAIN=1 it writes the stage's explanation on standard
// output, one line, when the wait begins. The facts are no drawing: they are not traced and change
// no picture, so the trace and the snapshots are the same with or without them. No surface needs
// to be open.
#pragma once

#include "lesson/facts.h"

// The facts of the next ReadKey's wait. A later call before that ReadKey replaces them; the wait
// uses them up, so a wait with no call has no words.
void ExplainWait(const lesson::Facts& Facts);
