#pragma once
// The version numbers the version check sends for the phone builds.

#include <cstdint>

namespace Vestrel::Client {

class VersionCode {
 public:
  static constexpr int64_t ANDROID_BUNDLE_VERSION_CODE = 128;
  static constexpr int64_t IOS_BUILD_NUMBER = 63;
};

}  // namespace Vestrel::Client
