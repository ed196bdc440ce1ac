#pragma once
// Build constants: the one place for the values a build bakes in. Anything here that a test or a
// local run needs to change is also a setting (Settings.h) whose default is the constant below, so
// code reads the setting and this header only supplies the fallback.

#include <string_view>

namespace engine::build {

// Application identity, as the platform queries report it (Platform.h).
inline constexpr std::string_view APPLICATION_IDENTIFIER = "com.vestrel.client";
inline constexpr std::string_view APPLICATION_NAME = "vestrel";
inline constexpr std::string_view APPLICATION_VERSION = "0.1.0";
// The monotonically increasing build number that the version check sends.
inline constexpr int VERSION_CODE = 1;

// Remote hosts. The defaults name reserved example domains: a real deployment sets them at build
// time, local play and tests point them at the stand-in server through the settings named below.
inline constexpr std::string_view SERVER_URL = "https://api.vestrel.example";
inline constexpr std::string_view SERVER_URL_SETTING = "server.url";
inline constexpr std::string_view STORAGE_URL = "https://storage.vestrel.example";
inline constexpr std::string_view STORAGE_URL_SETTING = "storage.url";

// Default pass phrase of the native text cipher (NativeTextCipher.h); the setting overrides it.
inline constexpr std::string_view NATIVE_CIPHER_PASSPHRASE = "vestrel-native-text-cipher-1";
inline constexpr std::string_view NATIVE_CIPHER_PASSPHRASE_SETTING = "nativeCipher.passphrase";

// Folder names below the desktop data and config folders (Paths.h).
inline constexpr std::string_view DATA_FOLDER_NAME = "vestrel";
inline constexpr std::string_view SETTINGS_FILE_NAME = "settings.ini";
inline constexpr std::string_view PREFERENCES_FILE_NAME = "preferences.db";
inline constexpr std::string_view STREAMING_ASSETS_FOLDER_NAME = "StreamingAssets";

// Prefix of the environment variables that override settings ("server.url" -> VESTREL_SERVER_URL).
inline constexpr std::string_view ENVIRONMENT_PREFIX = "VESTREL_";

#ifdef NDEBUG
inline constexpr bool DEVELOPMENT_BUILD = false;
#else
inline constexpr bool DEVELOPMENT_BUILD = true;
#endif

}  // namespace engine::build
