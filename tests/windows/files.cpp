// files.cpp - what the tests read back from files (run.h's read_file and read_lines), for the
// Windows build, where the rest of run.h (children, terminals) is not built.
#include <fstream>
#include <sstream>

#include "run.h"

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream in(read_file(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
