// snapshot_web.cpp - snapshots in the browser: a page has no folder to write them in, so asking
// for them fails at the first call, before any surface opens, and nothing is ever written. The
// canvas #surface holds the same picture at every key wait.
#include "snapshot.h"

namespace graph {

bool prepare_snapshot_dir(const std::string& dir, std::string& why) {
  why = "cszumra: snapshots can't be written to \"" + dir + "\": the browser has no folders";
  return false;
}

// Never reached: prepare_snapshot_dir has failed first.
std::string snapshot_path(const std::string& dir, int) { return dir; }

bool write_png(const Bitmap&, const std::string& path, std::string& why) {
  why = "cszumra: can't write the snapshot \"" + path + "\": the browser has no files";
  return false;
}

}  // namespace graph
