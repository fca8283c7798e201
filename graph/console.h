// console.h - standard input as a key source: raw mode at a terminal, restored on every way out.
//
// At a terminal: no echo, no line buffering, signal keys kept (Ctrl+C still interrupts). The
// terminal is restored at normal exit, on SIGINT, SIGTERM and SIGHUP (then the signal takes its
// course), and on SIGTSTP; SIGCONT enters raw mode again. Not a terminal (a pipe, a file): bytes
// are read as they come and nothing about the descriptor changes.
#pragma once

#include <string>

#include "core/keyqueue.h"

namespace graph {

// Before any file is opened: the standard streams made fit for the messages and the keys (on
// POSIX a closed one gets /dev/null, so that the trace or a snapshot can't take its number and
// receive what is meant for that stream).
void prepare_standard_streams();

// Starts a thread that reads standard input, decodes it and pushes the keys to queue; ends the
// source at the end of input (or a read error). Called once; later calls do nothing.
void start_console(KeyQueue& queue);

// Where the program has no console or standard stream that the user sees (a window program
// started from Explorer), shows text, a message (error: an error's), in a box of its own until
// it is closed; elsewhere does nothing, the stream having said it.
void show_box(const std::string& text, bool error);

// Puts the terminal back as it was found. Async-signal-safe; harmless when nothing was changed.
void restore_terminal();

}  // namespace graph
