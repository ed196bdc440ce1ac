/*
 * Turns a key into shown text: Localizer finds the term, TextSubstitution fills it in, and the
 * result goes to the text element.
 */
#include "client/ui/LocalizeBehaviour.h"

#include "client/ui/Localizer.h"
#include "client/ui/TextSubstitution.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Vestrel {

void LocalizeBehaviour::Awake() { Refresh(); }

void LocalizeBehaviour::SetKey(std::string newKey) { key = std::move(newKey); }

void LocalizeBehaviour::Refresh() {
  // Done before the empty-key check, so textUI is filled in even when there is nothing to
  // translate yet.
  if (!textUI) textUI = engine::Ref<engine::Text>(GetComponent<engine::Text>());
  if (key.empty()) return;
  std::optional<std::string> term = Localizer::KeyToTerm(key);
  // A missing key is shown as it is, without substitution. The result is stored even when no text
  // element exists to show it.
  localizedString = term ? TextSubstitution::Apply(*term, reference.Get(), key) : key;
  if (engine::Text* text = textUI.Get())
    text->SetText(localizedString);
  else
    engine::Log::Error(engine::Str("LocalizeBehaviour on \"", gameObject()->name(),
                                   "\": no text element to show \"", key, "\""));
}

VESTREL_TYPE(LocalizeBehaviour) {
  type.Field("reference", &LocalizeBehaviour::reference);
  type.Field("key", &LocalizeBehaviour::key);
  type.Field("textUI", &LocalizeBehaviour::textUI);
  type.Field("localizedString", &LocalizeBehaviour::localizedString);
  type.Method("Refresh", &LocalizeBehaviour::Refresh);
}

}  // namespace Vestrel
