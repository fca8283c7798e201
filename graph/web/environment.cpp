// environment.cpp - the settings' sources in the page: the variables the page sets from its
// address before the program starts; no command line (the page has none: its address is that),
// and no languages (the page's own script hands the browser's over as a variable).
#include "environment.h"

#include <cstdlib>

namespace graph {

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

std::vector<std::string> arguments() { return {}; }

std::vector<std::string> preferred_languages() { return {}; }

}  // namespace graph
