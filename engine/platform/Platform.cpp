/*
 * Answers device questions from settings, build constants and the environment, and passes
 * clipboard, link and screen-saver requests to SDL. What has to outlast a call sits in one
 * PlatformState object taken from EngineContext. Clipboard and screen calls first ask whether SDL
 * video is running and otherwise rely on that state, so they work before a window exists. A link
 * has to pass CheckLink before an opener sees it.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Settings.h"
#include "engine/platform/TextParse.h"

namespace engine {
namespace {

struct PlatformState {
  std::string clipboard;  // used until SDL video runs
  Platform::LinkOpener linkOpener;
  bool screenAwake = true;
};

PlatformState& State() { return EngineContext::Get<PlatformState>(); }

// SDL_WasInit may be asked before SDL_Init; it then gives 0.
bool VideoRunning() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

struct LanguageCode {
  std::string_view code;
  SystemLanguage language;
};
// Chinese has no entry because its code alone does not settle the script; LanguageOfLocale decides
// it from the region.
constexpr LanguageCode LANGUAGE_CODES[] = {
    {"ko", SystemLanguage::Korean},   {"en", SystemLanguage::English},
    {"ja", SystemLanguage::Japanese}, {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},   {"es", SystemLanguage::Spanish},
    {"it", SystemLanguage::Italian},  {"pt", SystemLanguage::Portuguese},
    {"ru", SystemLanguage::Russian},
};

// Success means only that the desktop took the request; SDL cannot tell whether a page really
// opened.
Result<void> OpenWithSdl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) return Fail(Str("cannot open the link: ", SDL_GetError()));
  return Ok();
}

// Accepts http(s) links with a host and mailto links, with no white space or control characters.
Result<void> CheckLink(std::string_view url) {
  // The bytes are read as unsigned: as signed char, a UTF-8 byte of 0x80 or more would be negative
  // and fall under the 0x20 test. That test also catches a zero byte, which would cut the text
  // short at c_str().
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f)
      return Fail("link refused: it contains white space or control characters");
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return Fail("link refused: no scheme");
  std::string scheme = text::ToLowerAscii(url.substr(0, colon));
  std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (!rest.starts_with("//") || rest.size() == 2 || rest[2] == '/')
      return Fail("link refused: no host");
    return Ok();
  }
  if (scheme == "mailto" && !rest.empty()) return Ok();
  return Fail(Str("link refused: the scheme \"", scheme, "\" is not http, https or mailto"));
}

}  // namespace

PlatformKind Platform::Kind() {
  std::optional<std::string> setting = Settings::Global().Find("platform.kind");
  if (!setting) return PlatformKind::Other;
  std::string kind = text::ToLowerAscii(text::Trim(*setting));
  if (kind == "android") return PlatformKind::Android;
  if (kind == "iphone") return PlatformKind::IPhone;
  if (kind != "other")
    Log::Warning(Str("platform: unknown platform.kind \"", kind, "\"; using other"));
  return PlatformKind::Other;
}

std::string_view Platform::KindName(PlatformKind kind) {
  switch (kind) {
    case PlatformKind::Android: return "Android";
    case PlatformKind::IPhone: return "IPhone";
    case PlatformKind::Other: return "Other";
  }
  // Reached only by a value cast from outside the enumerators.
  return "Other";
}

std::string_view Platform::ApplicationVersion() { return build::APPLICATION_VERSION; }
int Platform::VersionCode() { return build::VERSION_CODE; }
std::string_view Platform::ApplicationIdentifier() { return build::APPLICATION_IDENTIFIER; }

// Example: "zh_Hant_TW.UTF-8:en" is cut at the colon, then split at the first separator into code
// "zh" and region "Hant_TW.UTF-8", which gives traditional Chinese. A bare "zh" has an empty
// region and gives simplified. For other codes the region is ignored, so "pt_BR" and "pt_PT" are
// both Portuguese.
SystemLanguage Platform::LanguageOfLocale(std::string_view locale) {
  locale = text::Trim(locale);
  locale = locale.substr(0, locale.find(':'));  // LANGUAGE may list several, best first
  size_t end = locale.find_first_of("_-.@");
  std::string code = text::ToLowerAscii(locale.substr(0, end));
  std::string_view region =
      end == std::string_view::npos ? std::string_view{} : locale.substr(end + 1);
  if (code == "zh") {
    std::string lowerRegion = text::ToLowerAscii(region);
    bool traditional = lowerRegion.starts_with("tw") || lowerRegion.starts_with("hk") ||
                       lowerRegion.starts_with("mo") || lowerRegion.starts_with("hant");
    return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
  }
  for (const LanguageCode& entry : LANGUAGE_CODES)
    if (entry.code == code) return entry.language;
  return SystemLanguage::Unknown;
}

SystemLanguage Platform::Language() {
  // A setting that is present decides alone: an unrecognised value gives Unknown and the
  // environment is not asked.
  if (std::optional<std::string> setting = Settings::Global().Find("platform.language"))
    return LanguageOfLocale(*setting);
  // The POSIX order of precedence for message texts; "C" and "POSIX" name no language.
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    std::string_view locale = value;
    if (locale == "C" || locale.starts_with("C.") || locale == "POSIX") continue;
    return LanguageOfLocale(locale);
  }
  return SystemLanguage::Unknown;
}

void Platform::SetClipboardText(std::string_view text) {
  // The copy also supplies the terminating zero that SDL needs and a string_view does not promise.
  State().clipboard = std::string(text);
  if (VideoRunning() && SDL_SetClipboardText(State().clipboard.c_str()) != 0)
    Log::Warning(Str("platform: the clipboard refused the text: ", SDL_GetError()));
}

std::string Platform::ClipboardText() {
  if (!VideoRunning()) return State().clipboard;
  // SDL hands over memory that must go back through SDL_free, so the text is copied out first;
  // null becomes an empty text.
  char* text = SDL_GetClipboardText();
  std::string result = text ? text : "";
  SDL_free(text);
  return result;
}

Result<void> Platform::OpenLink(std::string_view url) {
  Result<void> checked = CheckLink(url);
  if (!checked) {
    Log::Warning(Str("platform: ", checked.errorMessage()));
    return checked;
  }
  // An empty std::function tests false, which selects SDL.
  const LinkOpener& opener = State().linkOpener;
  return opener ? opener(std::string(url)) : OpenWithSdl(std::string(url));
}

void Platform::SetLinkOpener(LinkOpener opener) { State().linkOpener = std::move(opener); }

void Platform::SetScreenKeptAwake(bool awake) {
  State().screenAwake = awake;
  // The hint covers a window opened later; the calls act on a running video system.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, awake ? "0" : "1");
  if (VideoRunning()) {
    if (awake)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
}

bool Platform::IsScreenKeptAwake() { return State().screenAwake; }

}  // namespace engine
