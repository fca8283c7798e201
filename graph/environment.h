// environment.h - what a platform gives the settings: the environment's variables and the
// command line's arguments, as UTF-8, and the languages its user prefers.
//
// posix/environment.cpp: the C library's variables, /proc/self/cmdline, no languages (the
// locale's variables say them). web/environment.cpp: the page's variables alone. win32/
// environment.cpp: the variables and the command line in UTF-16, whatever the code page, and the
// user's preferred UI languages.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace graph {

// The variable's value; nullopt when it is not set.
std::optional<std::string> variable(const char* name);
// The command line's arguments after the program's name.
std::vector<std::string> arguments();
// The user's preferred UI languages, the most preferred first ("de-DE", "en-US"); none where the
// system keeps no such list.
std::vector<std::string> preferred_languages();

}  // namespace graph
