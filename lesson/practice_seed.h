// practice_seed.h - the student's turn, as the program meets it: the seed of practice's segments.
//
// With CSZUMRA_PRACTICE set, every key wait asks the student what comes next before the stage is
// shown, graded against the facts the program hands over for that wait; the program itself only
// asks, before it sets up the surface, whether practice wants fresh segments in place of its
// built-in ones. Nothing here is traced, and without the setting nothing changes.
#pragma once

#include <cstdint>

// True when practice runs on fresh segments: Seed (2..999999999) is the set to draw them from.
// False without practice, and for practice on the built-in segments (CSZUMRA_PRACTICE=1).
bool PracticeSeed(uint32_t& Seed);
