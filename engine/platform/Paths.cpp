/*
 * Works out the client's folders from environment variables, the user's home and the place of the
 * executable. Data and settings go through one chain of fallbacks, while the assets lookup tests
 * folders around the executable. A lookup that fails moves on to the next choice and reports
 * nothing; only EnsureFolder returns an error.
 */
#include "engine/platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A variable that is set to a non-empty value.
const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return (value && *value) ? value : nullptr;
}

fs::path HomeFolder() {
  if (const char* home = NonEmptyEnv("HOME")) return home;
  // getpwuid answers from static storage that a later call may overwrite, so the path copies
  // pw_dir at once.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  std::error_code ec;
  return fs::current_path(ec);
}

// `override` when set; else `xdgVariable` when set to an absolute path; else ~/`fallback`; each
// of the last two followed by the game's folder name.
fs::path DesktopFolder(const char* override, const char* xdgVariable, const char* fallback) {
  if (const char* direct = NonEmptyEnv(override)) return direct;
  fs::path base;
  // With XDG_DATA_HOME=/data the base is /data; a relative value such as "data" is ignored and the
  // base becomes ~/.local/share.
  if (const char* xdg = NonEmptyEnv(xdgVariable); xdg && fs::path(xdg).is_absolute())
    base = xdg;
  else
    base = HomeFolder() / fallback;
  return base / build::DATA_FOLDER_NAME;
}

}  // namespace

fs::path Paths::PersistentDataFolder() {
  return DesktopFolder("VESTREL_DATA_DIR", "XDG_DATA_HOME", ".local/share");
}

fs::path Paths::SettingsFolder() {
  return DesktopFolder("VESTREL_CONFIG_DIR", "XDG_CONFIG_HOME", ".config");
}

fs::path Paths::ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return fs::current_path(ec);
  return exe.parent_path();
}

fs::path Paths::StreamingAssetsFolder() {
  if (const char* direct = NonEmptyEnv("VESTREL_STREAMING_ASSETS_DIR")) return direct;
  return FindStreamingAssets(ExecutableFolder());
}

fs::path Paths::FindStreamingAssets(const fs::path& exeFolder) {
  const fs::path name(build::STREAMING_ASSETS_FOLDER_NAME);
  // For an executable in /opt/game/bin the search tries /opt/game/bin, /opt/game and /opt, then
  // the share folder under /opt/game.
  const fs::path candidates[] = {
      exeFolder / name,
      exeFolder.parent_path() / name,
      exeFolder.parent_path().parent_path() / name,
      exeFolder.parent_path() / "share" / build::DATA_FOLDER_NAME / name,
  };
  std::error_code ec;
  for (const fs::path& candidate : candidates)
    if (fs::is_directory(candidate, ec)) return candidate;
  return candidates[0];
}

Result<void> Paths::EnsureFolder(const fs::path& folder) {
  std::error_code ec;
  // is_directory follows symbolic links, so a link to a folder counts as present.
  if (fs::is_directory(folder, ec)) return Ok();
  fs::create_directories(folder, ec);
  if (ec) return Fail(Str("cannot create the folder ", folder.string(), ": ", ec.message()));
  return Ok();
}

}  // namespace engine
