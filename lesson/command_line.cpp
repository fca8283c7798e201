// command_line.cpp - the program's command line holds its options (graph/program.h): said as the
// program starts, by its executable alone.
#include "graph/program.h"

namespace {

[[maybe_unused]] const bool kTaken = (graph::take_command_line(), true);

}  // namespace
