/*
 * Checks how Settings parses its text format and layers its sources, and how Paths derives folders
 * from the environment and the executable's place. A lookup tries a value set in code, then an
 * environment variable, then the loaded file, then the caller's default. The tests use local
 * Settings objects, and the scoped helpers put back variables and remove folders, so nothing leaks
 * into other tests.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "tests/engine/platform/TestFolders.h"

namespace engine {
namespace {

using testing::ScopedEnv;
using testing::TempFolder;

TEST(Settings, ReadsTheFileFormatAndSkipsOnlyMalformedLines) {
  LogCapture log;
  Settings settings;
  // The text opens with a byte order mark, which must be dropped or the first line would not start
  // with "#" and would count as malformed.
  settings.LoadText(
      "\xEF\xBB\xBF"
      "# comment\n"
      "; another comment\n"
      "top = 1\n"
      "\n"
      "[server]\n"
      "url = http://127.0.0.1:8080  \r\n"
      "this line has no equals sign\n"
      "  = value without key\n"
      "[store]\n"
      "salt = \"  spaced  \"\n"
      "empty =\n"
      "[broken\n"
      "after = still read\n",
      "test.ini");
  EXPECT_EQ(settings.GetString("top"), "1");
  // Trailing blanks and the carriage return are trimmed, while colons inside the value stay.
  // Quotes, as in `salt`, protect outer blanks.
  EXPECT_EQ(settings.GetString("server.url"), "http://127.0.0.1:8080");
  EXPECT_EQ(settings.GetString("store.salt"), "  spaced  ");
  EXPECT_TRUE(settings.Has("store.empty"));
  EXPECT_EQ(settings.GetString("store.empty", "fallback"), "");
  // A broken section header is skipped; the keys after it stay in the previous section.
  EXPECT_EQ(settings.GetString("store.after"), "still read");
  // The three bad lines are 7 (no equals sign), 8 (no key) and 12 (unclosed header). Comments and
  // blank lines are counted but not reported.
  EXPECT_EQ(log.Count("test.ini:"), 3u);
  EXPECT_TRUE(log.Contains("test.ini:8:"));
}

TEST(Settings, OverridesBeatEnvironmentWhichBeatsTheFile) {
  Settings settings;
  settings.LoadText("server.url = from-file\n");
  EXPECT_EQ(settings.GetString("server.url", "fallback"), "from-file");
  EXPECT_EQ(settings.GetString("missing.key", "fallback"), "fallback");
  {
    ScopedEnv env("VESTREL_SERVER_URL", "from-env");
    EXPECT_EQ(settings.GetString("server.url"), "from-env");
    settings.Set("server.url", "from-code");
    EXPECT_EQ(settings.GetString("server.url"), "from-code");
    // Unset removes only the value set in code, so the environment shows through again, and the
    // file does once the scope ends.
    settings.Unset("server.url");
    EXPECT_EQ(settings.GetString("server.url"), "from-env");
  }
  EXPECT_EQ(settings.GetString("server.url"), "from-file");
  // Letters become upper case, and dots and hyphens become underscores. Keys such as "a.b" and
  // "a-b" therefore share one variable, and the inner capital of nativeCipher adds no underscore.
  EXPECT_EQ(Settings::EnvironmentName("nativeCipher.pass-phrase"),
            "VESTREL_NATIVECIPHER_PASS_PHRASE");
}

TEST(Settings, TypedValuesFallBackWithoutLoggingTheValue) {
  LogCapture log;
  Settings settings;
  settings.LoadText(
      "int = 42\nneg = -7\nplus = +3\nbig = 99999999999\nfloat = 0.25\nbad = 12abc\n"
      "yes = YES\noff = off\nmaybe = maybe\n");
  EXPECT_EQ(settings.GetInt("int", 1), 42);
  EXPECT_EQ(settings.GetInt("neg", 1), -7);
  EXPECT_EQ(settings.GetInt("plus", 1), 3);
  // Too large for a 32-bit int: the default is returned, not a clamped or wrapped number.
  EXPECT_EQ(settings.GetInt("big", 1), 1);
  // A number must fit its type as a whole: 0.25 is not cut to 0, nor "12abc" read as 12.
  EXPECT_EQ(settings.GetInt("float", 1), 1);
  EXPECT_EQ(settings.GetInt("bad", 5), 5);
  EXPECT_EQ(settings.GetInt("absent", 9), 9);
  EXPECT_DOUBLE_EQ(settings.GetDouble("float", 1), 0.25);
  EXPECT_DOUBLE_EQ(settings.GetDouble("bad", 1.5), 1.5);
  EXPECT_TRUE(settings.GetBool("yes", false));
  EXPECT_FALSE(settings.GetBool("off", true));
  EXPECT_TRUE(settings.GetBool("maybe", true));
  EXPECT_TRUE(log.Contains("\"bad\""));
  // The log names the key but not its value, since settings can hold secrets.
  EXPECT_FALSE(log.Contains("12abc"));
}

TEST(Settings, LoadsTheFileAndToleratesItsAbsence) {
  TempFolder folder;
  Settings settings;
  // A missing file counts as success, because running without one is normal.
  EXPECT_TRUE(settings.LoadFile(folder / "none.ini"));
  std::ofstream(folder / "settings.ini") << "platform.kind = android\n";
  ASSERT_TRUE(settings.LoadFile(folder / "settings.ini"));
  EXPECT_EQ(settings.GetString("platform.kind"), "android");
  // A folder where the file should be cannot be read: an error, and the old values stay.
  std::filesystem::create_directories(folder / "folder.ini");
  EXPECT_FALSE(settings.LoadFile(folder / "folder.ini"));
  EXPECT_EQ(settings.GetString("platform.kind"), "android");
}

TEST(Paths, FollowTheDesktopConventionsAndTheirOverrides) {
  struct Case {
    const char* what;
    std::optional<std::string> direct, xdg;
    std::string data, config;
  };
  // A direct override is used exactly as given, while an XDG base gets "vestrel" appended. The XDG
  // rule says relative paths are to be ignored, and an empty value counts as unset, so both fall
  // back to HOME.
  const Case cases[] = {
      {"defaults", std::nullopt, std::nullopt, "/home/tester/.local/share/vestrel",
       "/home/tester/.config/vestrel"},
      {"xdg", std::nullopt, "/xdg", "/xdg/vestrel", "/xdg/vestrel"},
      {"relative xdg ignored", std::nullopt, "relative/dir", "/home/tester/.local/share/vestrel",
       "/home/tester/.config/vestrel"},
      {"empty xdg ignored", std::nullopt, "", "/home/tester/.local/share/vestrel",
       "/home/tester/.config/vestrel"},
      {"direct override", "/direct", "/xdg", "/direct", "/direct"},
  };
  ScopedEnv home("HOME", "/home/tester");
  for (const Case& c : cases) {
    // Made anew for each case; an absent value unsets the variable, so neither the machine's
    // setting nor the previous case's can show.
    ScopedEnv dataDirect("VESTREL_DATA_DIR", c.direct);
    ScopedEnv configDirect("VESTREL_CONFIG_DIR", c.direct);
    ScopedEnv dataXdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv configXdg("XDG_CONFIG_HOME", c.xdg);
    EXPECT_EQ(Paths::PersistentDataFolder(), c.data) << c.what;
    EXPECT_EQ(Paths::SettingsFolder(), c.config) << c.what;
  }
}

TEST(Paths, FindStreamingAssetsFromTheExecutable) {
  TempFolder root;
  const auto exe = root / "build/app";
  std::filesystem::create_directories(exe);
  // Nothing yet: the folder beside the executable is named.
  EXPECT_EQ(Paths::FindStreamingAssets(exe), exe / "StreamingAssets");
  std::filesystem::create_directories(root / "build/StreamingAssets");
  EXPECT_EQ(Paths::FindStreamingAssets(exe), root / "build/StreamingAssets");
  // The parent's folder still exists, so this shows that the one beside the executable is
  // preferred. Creating it earlier would have hidden the parent lookup.
  std::filesystem::create_directories(exe / "StreamingAssets");
  EXPECT_EQ(Paths::FindStreamingAssets(exe), exe / "StreamingAssets");

  // The installed layout: from usr/bin the search goes up one level and into share/vestrel.
  const auto installedBin = root / "usr/bin";
  std::filesystem::create_directories(installedBin);
  std::filesystem::create_directories(root / "usr/share/vestrel/StreamingAssets");
  EXPECT_EQ(Paths::FindStreamingAssets(installedBin), root / "usr/share/vestrel/StreamingAssets");

  // The override is returned as it stands; the test never creates that folder.
  ScopedEnv env("VESTREL_STREAMING_ASSETS_DIR", "/elsewhere/assets");
  EXPECT_EQ(Paths::StreamingAssetsFolder(), "/elsewhere/assets");
}

TEST(Paths, EnsureFolderCreatesParentsAndReportsFailure) {
  TempFolder root;
  EXPECT_TRUE(Paths::EnsureFolder(root / "a/b/c"));
  EXPECT_TRUE(std::filesystem::is_directory(root / "a/b/c"));
  std::ofstream(root / "file") << "x";
  // A plain file cannot hold a subfolder, and the error must name the path so that the user can
  // find the obstacle.
  Result<void> blocked = Paths::EnsureFolder(root / "file/sub");
  ASSERT_FALSE(blocked);
  EXPECT_NE(blocked.errorMessage().find("file/sub"), std::string::npos);
}

}  // namespace
}  // namespace engine
