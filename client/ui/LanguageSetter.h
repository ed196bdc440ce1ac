#pragma once
// LanguageSetter: the settings screen's language choice. Stores the chosen language, reads the
// tables again in it and goes back to the scene "Title", so that every screen is built again in
// the new language. Bundles already loaded (the transition cards of the old language among them)
// stay as they are.

#include "client/ui/Language.h"
#include "engine/core/Behaviour.h"

namespace Vestrel {

class LanguageSetter : public engine::Behaviour {
  VESTREL_OBJECT(LanguageSetter, engine::Behaviour)
 public:
  static constexpr const char* TITLE_SCENE = "Title";

  // A value that is none of the three languages is refused with a log line.
  static void SetLanguage(Language language);

  // The same for widget bindings, which pass the language's number.
  void SetLanguageByNumber(int language);
};

}  // namespace Vestrel
