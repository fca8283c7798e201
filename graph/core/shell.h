// shell.h - the one window every platform shows: the Backend (backend.h) over any driver
// (driver.h). Every decision of a window is here, once: the open handshake and the window's
// thread, what each event means (a key for the program, a look back, the labels, an input for a
// question), which stage is shown (the view), its words (the presentation's), the band's lines,
// the labels' places, and what a question held back. The driver only carries it out.
//
// Threads: the program's thread calls the Backend's functions; a threaded driver's thread calls
// handle() with its events. Both meet under Surface::lock, and the program's thread waits for
// keys in the KeyQueue and for a question's inputs in the shell's own queue. A driver without a
// thread has both on the program's thread: the shell's waits give the thread to the driver's
// platform (Driver::yield) until an event has come.
#pragma once

#include <memory>

#include "backend.h"
#include "driver.h"

namespace graph {

// The backend that shows surface with driver; keys from the window go to keys.
std::unique_ptr<Backend> make_shell(std::unique_ptr<Driver> driver, Surface& surface,
                                    KeyQueue& keys);

// A driver's event, for a driver without a thread of its own (the page's callbacks); nothing once
// its window is closed.
void handle_event(Backend& shell, const Event& event);

}  // namespace graph
