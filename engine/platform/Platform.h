#pragma once
// Queries about the device the client runs on, and the few things it asks of it.
//
// Platform kind: Linux is PlatformKind::Other. The setting "platform.kind" ("android", "iphone" or
// "other"; environment VESTREL_PLATFORM_KIND) makes the game take a phone's branches, for tests
// and for trying those screens on the desktop.
//
// System language: the setting "platform.language" when set, else the first of the environment
// variables LANGUAGE, LC_ALL, LC_MESSAGES, LANG that names a language ("ko_KR.UTF-8" -> Korean).
//
// Clipboard, links and the screen saver go through SDL once its video part is running; before that
// the clipboard is kept inside the process, and the screen choice is remembered and handed to SDL
// as a hint so that it holds when the window opens. All of this is for the frame-loop thread.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

enum class PlatformKind { Android, IPhone, Other };

// The languages a device may report; Unknown for anything else or nothing at all.
enum class SystemLanguage {
  Unknown,
  Korean,
  English,
  Japanese,
  ChineseSimplified,
  ChineseTraditional,
  French,
  German,
  Spanish,
  Italian,
  Portuguese,
  Russian,
};

class Platform {
 public:
  static PlatformKind Kind();
  // "Android", "IPhone", "Other".
  static std::string_view KindName(PlatformKind kind);

  static std::string_view ApplicationVersion();
  static int VersionCode();
  static std::string_view ApplicationIdentifier();

  static SystemLanguage Language();
  // The language of a POSIX locale name ("ja_JP.UTF-8", "ko", "zh_TW", "C"); Unknown when none.
  static SystemLanguage LanguageOfLocale(std::string_view locale);

  static void SetClipboardText(std::string_view text);
  static std::string ClipboardText();

  // Opens an http, https or mailto link in the desktop's handler. Other schemes (file, javascript,
  // custom ones) and malformed text are refused with an error, since links may come from the
  // server.
  static Result<void> OpenLink(std::string_view url);
  // Replaces what OpenLink hands an accepted link to (default: SDL_OpenURL). Null restores the
  // default. Tests install a recorder here.
  using LinkOpener = std::function<Result<void>(const std::string& url)>;
  static void SetLinkOpener(LinkOpener opener);

  // Keeps the display from dimming or locking while the game runs (on by default, as SDL does).
  static void SetScreenKeptAwake(bool awake);
  static bool IsScreenKeptAwake();
};

}  // namespace engine
