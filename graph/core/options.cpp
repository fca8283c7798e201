// options.cpp - the command line parsed against the tables of options, and the settings read
// through it.
#include "core/options.h"

#include <cstdlib>
#include <utility>

#include "core/settings.h"

namespace graph {
namespace {

// A variable set to nothing gives an empty string, not nullopt, so it still counts as set.
std::optional<std::string> from_c_library(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

// The name must match exactly, and the earlier table wins a duplicate. The pointer leads into
// tables, so it lasts only as long as they do.
const Option* find(const std::vector<std::vector<Option>>& tables, const std::string& name) {
  for (const std::vector<Option>& table : tables) {
    for (const Option& option : table) {
      if (name == option.name) return &option;
    }
  }
  return nullptr;
}

std::string all_names(const std::vector<std::vector<Option>>& tables) {
  std::string names;
  for (const std::vector<Option>& table : tables) {
    for (const Option& option : table) names += (names.empty() ? "" : ", ") + std::string(option.name);
  }
  return names;
}

}  // namespace

Source::Source() : variable_(from_c_library) {}

Source::Source(const std::vector<std::string>& arguments,
               const std::vector<std::vector<Option>>& tables, Lookup variable,
               std::vector<std::string> languages)
    : variable_(std::move(variable)), languages_(std::move(languages)) {
  const std::string unknown = " is no option of cszumra's; they are " + all_names(tables);
  for (size_t i = 0; i < arguments.size() && error_.empty(); ++i) {
    const std::string& argument = arguments[i];
    // --name=value or --name value, as the options of most programs are given.
    const size_t equals = argument.find('=');
    // Without an equals sign substr takes the whole argument; with several, only the first splits:
    // --a=b=c is name --a and value b=c.
    const std::string name = argument.substr(0, equals);
    const Option* option = argument.rfind("--", 0) == 0 ? find(tables, name) : nullptr;
    if (!option) {
      error_ = "cszumra: " + quoted(printable(name.c_str())) + unknown;
      break;
    }
    std::string value = "1";
    if (!option->value && equals != std::string::npos) {
      error_ = "cszumra: " + name + " takes no value: " + name + " alone";
    } else if (option->value && equals != std::string::npos) {
      value = argument.substr(equals + 1);
    } else if (option->value && i + 1 < arguments.size()) {
      // The next argument is taken whatever it looks like, even one starting with --, and ++i
      // keeps it from being parsed as an option itself.
      value = arguments[++i];
    } else if (option->value) {
      error_ = "cszumra: " + name + " needs its value: " + name + " " + option->value;
    }
    // A repeated option overwrites its earlier value. This line runs after an error too, so
    // error() has to be checked before the settings are used.
    options_[option->variable ? option->variable : option->name] = Setting{value, name};
  }
}

std::optional<Setting> Source::get(const char* variable) const {
  if (auto given = options_.find(variable); given != options_.end()) return given->second;
  if (std::optional<std::string> value = variable_(variable)) return Setting{*value, variable};
  return std::nullopt;
}

// An option that stands for a variable is stored under the variable's name, so asking here for its
// own name gives false.
bool Source::given(const char* option) const { return options_.count(option) != 0; }

}  // namespace graph
