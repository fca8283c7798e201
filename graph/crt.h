// crt.h - console keyboard input for programs paced by key presses.
//
// Keys come, in the order they were typed, from standard input (raw mode while the program runs
// when it is a terminal, restored on every way out) and, when a window is open, from the window.
// Keys typed ahead are queued, never dropped. A key without a character (arrows, function keys,
// Home, End, PgUp, PgDn, Ins, Del) gives 0 and then its scan code, so it satisfies two calls.
// Without a window, the end of standard input ends the process: "Error: keyboard input ended" on
// standard error, exit code 1.
// In the browser, keys come from the page: a key pressed in it, or a click or tap on the picture
// (one key press, a space).
#pragma once

// Blocks until a key is pressed and returns its character.
char ReadKey();
