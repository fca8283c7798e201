// file.h - a small file written whole: written aside, beside it, then renamed over it, so that
// whoever reads it (or a run ended at any moment) finds the old file or the new one, never a part.
//
// The path is UTF-8, as the settings hand every path over (Windows opens it as UTF-16). What a
// failure says names the file as what ("the results file") and path, and why. The page has no
// files: there both refuse, saying so.
#pragma once

#include <string>

namespace graph {

// Whether a file can be written at path: it is no folder, and its folder takes a new file (one
// is created there and removed). False, and why, when not.
bool can_write_file(const std::string& what, const std::string& path, std::string& why);

// Writes text as the whole of the file at path, replacing it. False, and why, on a failure; the
// file is then as it was.
bool write_file(const std::string& what, const std::string& path, const std::string& text,
                std::string& why);

}  // namespace graph
