// snapshot.cpp - snapshots in a build without them (CSZUMRA_SNAPSHOTS=OFF, no libpng).
//
// Asking for them is a wrong setting for this build: it is refused at the first call, before any
// surface opens, as a snapshot folder that can't be written is.
#include "snapshot.h"

namespace graph {
namespace {

const char* const kNoSnapshots =
    "cszumra: this build writes no snapshots (built without libpng); unset CSZUMRA_SNAPSHOTS";

}  // namespace

bool prepare_snapshot_dir(const std::string&, std::string& why) {
  why = kNoSnapshots;
  return false;
}

bool write_png(const Bitmap&, const std::string&, std::string& why) {
  why = kNoSnapshots;
  return false;
}

}  // namespace graph
