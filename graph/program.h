// program.h - what the layer offers the program above it besides drawing: the one source of the
// settings, and the messages the user is to see.
#pragma once

#include <string>

#include "core/options.h"

namespace graph {

// The command line holds the program's options: said once, before the first call, by the
// program's own executable (lesson/command_line.cpp). Without it the layer reads no command line:
// the arguments are another program's, a test's.
void take_command_line();

// The settings' source, made at its first use: the options of the command line taken, parsed
// once against the layer's table and the presentation's, over the environment's variables.
const Source& settings_source();

// Says text, a line, on standard output (error: on standard error) and, where the user would see
// neither (a window program started without a console), in a message box too.
void say(const std::string& text, bool error);

}  // namespace graph
