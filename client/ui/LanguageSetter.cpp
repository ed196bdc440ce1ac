/*
 * Validates a language choice, stores it, reloads the texts and restarts from the title scene.
 */
#include "client/ui/LanguageSetter.h"

#include "client/scene/ScreenTransition.h"
#include "client/ui/Localizer.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Preferences.h"

namespace Vestrel {

void LanguageSetter::SetLanguage(Language language) {
  const int value = static_cast<int>(language);
  // Needed because SetLanguageByNumber casts whatever number a widget passes.
  if (value < 0 || value > 2) {
    engine::Log::Error(engine::Str("LanguageSetter: ", value, " is no language of the game"));
    return;
  }
  // Must come before ChangeLanguage, which takes the language from this preference and not from an
  // argument.
  engine::Preferences::Shared().SetInt(Localizer::LANGUAGE_KEY, value);
  Localizer::ChangeLanguage();
  ScreenTransition::Go(TITLE_SCENE);
}

void LanguageSetter::SetLanguageByNumber(int language) {
  SetLanguage(static_cast<Language>(language));
}

VESTREL_TYPE(LanguageSetter) { type.Method("SetLanguage", &LanguageSetter::SetLanguageByNumber); }

}  // namespace Vestrel
