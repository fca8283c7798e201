// options.h - where the settings come from: the command line's options over the environment's
// variables.
//
// Each option stands for a variable and wins over it: --surface 800x600 is CSZUMRA_SURFACE=800x600,
// a flag such as --explain is its variable set to 1. An option of no variable (--help) is only
// given or not. Every floor that has settings has its table of options; the command line is
// parsed once against all of them, so that an option unknown to every table is refused before
// anything runs. Portable: the platform hands over the variables' lookup and the arguments, as
// UTF-8.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace graph {

struct Option {
  const char* name;      // "--surface"
  const char* variable;  // the variable it stands for; nullptr: none (--help, --version)
  const char* value;     // the name of what follows it ("WIDTHxHEIGHT"); nullptr: a flag
};

// A setting's value and the name it was given by: the option's or the variable's, for a
// message about it.
struct Setting {
  std::string value;
  std::string name;
};

class Source {
 public:
  using Lookup = std::function<std::optional<std::string>(const char* name)>;

  // The environment's variables alone, as the C library has them; no options.
  Source();
  // The arguments (the program's name not among them) parsed against tables; variables looked
  // up through variable whenever a setting is read; languages: the system's preferred UI
  // languages, first the most preferred ("en-US"), where the system has a list of them.
  Source(const std::vector<std::string>& arguments, const std::vector<std::vector<Option>>& tables,
         Lookup variable, std::vector<std::string> languages = {});

  // The setting of variable: its option's value when given, else the variable's when set.
  std::optional<Setting> get(const char* variable) const;
  // Whether the option (of no variable) was given.
  bool given(const char* option) const;
  // The first argument that is no option of the tables, or one without its value, said; else empty.
  const std::string& error() const { return error_; }
  const std::vector<std::string>& languages() const { return languages_; }

 private:
  std::map<std::string, Setting> options_;  // by the variable or, without one, the option's name
  std::string error_;
  Lookup variable_;
  std::vector<std::string> languages_;
};

}  // namespace graph
