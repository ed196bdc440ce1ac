#pragma once
// BundleOpener: opens one bundle file from a routine, for the catalogue and the static-data
// exporter. The file is read on a worker thread (AssetBundle::LoadFromFileAsync) while the
// routine waits. A bundle of that name that is already open (opened by another part of the
// program) is taken as it is, since the registry refuses to open a bundle twice.
//
// ReadAhead starts the reads of several files at once, so that a run of Opens waits for the
// slowest read rather than for each read in turn (a worker thread can take milliseconds just to be
// scheduled on a busy machine). The bundles are still made and registered one by one, on the frame
// loop, in the order of the Opens; a read that no Open takes ends with the engine, unregistered.

#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {
class AssetBundle;
}

namespace Vestrel {

class BundleOpener {
 public:
  // Opens the bundle `file` ("unitbundle", "quest/dailybundle") found below `folder` and stores
  // it in `*into`. On failure `*into` is null and `*error` says why (naming the file).
  // `into` and `error` must outlive the routine (a caller's locals, awaited at once).
  static engine::Routine Open(std::string folder, std::string file, engine::AssetBundle** into,
                              std::string* error);

  // Starts reading each of `files` below `folder` that is not open and not being read already.
  static void ReadAhead(const std::string& folder, const std::vector<std::string>& files);
};

}  // namespace Vestrel
