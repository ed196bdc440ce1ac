/*
 * Maps a language to a string literal, so the returned view stays valid for the whole run.
 */
#include "client/ui/LanguageISOCodeGetter.h"

namespace Vestrel {

std::string_view LanguageISOCodeGetter::Get(Language language) {
  switch (language) {
    case Language::Korean: return "ko";
    case Language::English: return "en";
    case Language::Japanese: return "jp";
  }
  return "en";
}

}  // namespace Vestrel
