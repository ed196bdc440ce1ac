#pragma once
// LocalizeBehaviour: binds one text on screen to a translation key. It translates when it is
// created (Awake) and whenever a screen calls Refresh; it does not follow a later language change
// by itself (changing the language reloads the scenes instead).
//
// Refresh: finds the text element (a Text on the same object) when `textUI` is not set; with an
// empty key it does nothing; a missing key shows the key itself; otherwise the translation with
// its formulas or bracketed fields filled from `reference` (see TextSubstitution) is kept in
// `localizedString` and shown.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class LocalizeBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(LocalizeBehaviour, engine::Behaviour)
 public:
  static constexpr int LEFT = 0;
  static constexpr int RIGHT = 1;

  // The component of the same screen whose reflected fields feed the substitutions (may be none).
  engine::Ref<engine::Component> reference;
  std::string key;
  engine::Ref<engine::Text> textUI;
  // The last text shown by Refresh.
  std::string localizedString;

  void Awake() override;

  void Refresh();
  // Stores the key only; the caller refreshes.
  void SetKey(std::string newKey);
};

}  // namespace Vestrel
