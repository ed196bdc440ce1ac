#pragma once
// The streaming-assets folder: where the build writes the bundle files, as
// "<streaming assets>/AssetBundles/<bundle name>" (cmake/Content.cmake).
//
// Found once, on first use: the environment variable VESTREL_STREAMING_ASSETS when set, otherwise
// the first folder named "StreamingAssets" in the executable's folder or up to three folders above
// it (the build tree puts it at its top, beside app/ and tests/). Tests and tools may set it.

#include <string>

namespace engine {

class StreamingAssets {
 public:
  // Empty when no such folder was found.
  static const std::string& Path();
  static void SetPath(std::string path);
  // Path() + "/AssetBundles".
  static std::string BundlesPath();
};

}  // namespace engine
