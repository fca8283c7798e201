// file.cpp - a build without files (the page): nothing can be written; the page's own control
// downloads what a file would hold.
#include "file.h"

namespace graph {

bool can_write_file(const std::string& what, const std::string&, std::string& why) {
  why = "cszumra: cannot write " + what + " here: there are no files";
  return false;
}

bool write_file(const std::string& what, const std::string& path, const std::string& text,
                std::string& why) {
  (void)text;
  return can_write_file(what, path, why);
}

}  // namespace graph
