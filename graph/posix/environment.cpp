// environment.cpp - the settings' sources on a POSIX system: the C library's variables and the
// command line as the kernel keeps it (the program's main takes no arguments). Keeps no list of
// preferred languages: the locale's variables are that list here.
#include "environment.h"

#include <cstdio>
#include <cstdlib>

namespace graph {

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::vector<std::string> arguments() {
  std::vector<std::string> all;
  std::FILE* file = std::fopen("/proc/self/cmdline", "rb");
  if (!file) return all;  // no such file (a system without /proc): no arguments
  std::string argument;
  for (int c; (c = std::fgetc(file)) != EOF;) {
    if (c != '\0') {
      argument += static_cast<char>(c);
      continue;
    }
    all.push_back(argument);
    argument.clear();
  }
  std::fclose(file);
  if (!all.empty()) all.erase(all.begin());  // the program's name
  return all;
}

std::vector<std::string> preferred_languages() { return {}; }

}  // namespace graph
