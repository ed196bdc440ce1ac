#pragma once
// The short code that picks a language's asset bundles ("cartoonbundle-" + code). The codes are
// the game's own, not ISO 639: Japanese is "jp".

#include <string_view>

#include "client/ui/Language.h"

namespace Vestrel {

class LanguageISOCodeGetter {
 public:
  // "ko", "en", "jp"; any other value "en".
  static std::string_view Get(Language language);
};

}  // namespace Vestrel
