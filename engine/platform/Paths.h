#pragma once
// Where the client keeps its files, after the desktop conventions:
//   persistent data   $VESTREL_DATA_DIR, else $XDG_DATA_HOME/vestrel, else ~/.local/share/vestrel
//   settings          $VESTREL_CONFIG_DIR, else $XDG_CONFIG_HOME/vestrel, else ~/.config/vestrel
//   streaming assets  $VESTREL_STREAMING_ASSETS_DIR, else the first "StreamingAssets" folder found
//                     beside the executable, one or two folders above it, or in ../share/vestrel
//                     (an installed layout); when none exists, the one beside the executable.
// The XDG variables count only when set to an absolute path, as the XDG convention says. The
// environment is read at every call, so a test may point the folders elsewhere before using them.
// None of these calls creates a folder; EnsureFolder does.

#include <filesystem>

#include "engine/core/Result.h"

namespace engine {

class Paths {
 public:
  static std::filesystem::path PersistentDataFolder();
  static std::filesystem::path SettingsFolder();
  static std::filesystem::path StreamingAssetsFolder();
  // The streaming-assets folder for an executable in `executableFolder` (the search above without
  // the environment variable).
  static std::filesystem::path FindStreamingAssets(const std::filesystem::path& executableFolder);
  // The folder of the running executable (from /proc/self/exe); the current folder if unknown.
  static std::filesystem::path ExecutableFolder();

  // Creates `folder` and its parents when missing.
  static Result<void> EnsureFolder(const std::filesystem::path& folder);
};

}  // namespace engine
