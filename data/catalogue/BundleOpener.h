#pragma once
// BundleOpener: opens one bundle file from a routine, for the catalogue and the static-data
// exporter. The file is read on a worker thread (AssetBundle::LoadFromFileAsync) while the
// routine waits. A bundle of that name that is already open (opened by another part of the
// program) is taken as it is, since the registry refuses to open a bundle twice.

#include <string>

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
};

}  // namespace Vestrel
