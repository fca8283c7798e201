// json.h - JSON, as far as a results file needs it: UTF-8 text read into values, no more than
// cszumra-results reads. A text that is no JSON is told apart as cut short (it ends before the
// document does), nested too deeply, or wrong at a line and column.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct Json {
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject };
  Type type = Type::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;

  const Json* get(const char* name) const {
    if (type != Type::kObject) return nullptr;
    for (const auto& m : members) {
      if (m.first == name) return &m.second;
    }
    return nullptr;
  }
};

// Why a text is no JSON: cut short (it ends before the document does), or something else at a
// line and column.
struct JsonError {
  bool truncated = false;
  bool too_deep = false;  // more arrays and objects within each other than a results file has
  int line = 0, column = 0;
};

// Reads text as one JSON document into out; false, with why in error, when it is none.
bool read_json(const std::string& text, Json& out, JsonError& error);
