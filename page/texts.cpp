// texts.cpp - writes the page's own texts of every language (lesson/'s catalogue) as one JSON
// object on standard output, {"en": {"heading": "…", …}, …}: a member for each language, named
// by its code, in the order of lesson/'s table of languages. inline.cmake puts it into the page:
// the page has them before any run starts, on an address it won't run and after a run's end,
// from the one catalogue the program tells its stages from, and learns from it which languages
// there are. Built with the page and run at build time (under node, as the page's build is the
// browser's).
#include <cstdio>
#include <string>

#include "lesson/words.h"

namespace {

// s as a JSON string; "<" escaped too, so that no "</script" can close the page's script.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || ch == '<') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

}  // namespace

int main() {
  std::string json = "{";
  const char* comma = "";
  for (const lesson::Language language : lesson::languages()) {
    json += comma + quoted(lesson::catalogue(language).code) + ":{";
    const char* between = "";
    for (const lesson::PageText& text : lesson::page_texts(language)) {
      json += between + quoted(text.key) + ":" + quoted(text.text);
      between = ",";
    }
    json += "}";
    comma = ",";
  }
  json += "}\n";
  return std::fputs(json.c_str(), stdout) < 0 ? 1 : 0;
}
