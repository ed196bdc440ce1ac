/*
 * Builds message boxes by copying a template and filling in the copy. The Show methods share one
 * path: Copy, then the texts, then AttachAction for the buttons, and they return the box, or null
 * when Copy fails. Panel children are addressed by number, so the indexes here must match the
 * order in the templates; moving a child there breaks them without a build error.
 */
#include "client/ui/TemplateAlertBoxCreator.h"

#include "client/ui/LocalizeBehaviour.h"
#include "client/ui/Localizer.h"
#include "engine/assets/Resources.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Vestrel {

namespace {

// The panel's child at `index` in a box copy.
engine::GameObject* PanelChild(engine::GameObject* box, int index) {
  return box->transform()->GetChild(0)->GetChild(index)->gameObject();
}

// Adds the action to the bindings the button already has instead of replacing them, so the
// template's Close still runs. An empty action adds nothing, and the button then only closes the
// box.
void AttachAction(engine::GameObject* box, int index, AlertBoxCreator::Action action) {
  if (!action) return;
  engine::GameObject* button = PanelChild(box, index);
  button->GetComponent<engine::Button>()->onClick().Add(engine::Ref<engine::Object>(box),
                                                        std::move(action));
}

void ShowLocalized(engine::GameObject* box, const std::string& translationKey) {
  LocalizeBehaviour* message = PanelChild(box, 0)->GetComponent<LocalizeBehaviour>();
  // The key goes in before the refresh, so that the refresh works with the new key.
  message->SetKey(translationKey);
  message->Refresh();
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement that contains `from` is not
  // replaced again. `from` must not be empty: an empty pattern matches at every position and the
  // loop would not end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

TemplateAlertBoxCreator::TemplateAlertBoxCreator() = default;
TemplateAlertBoxCreator::~TemplateAlertBoxCreator() = default;

TemplateAlertBoxCreator& TemplateAlertBoxCreator::Shared() {
  return engine::EngineContext::Get<TemplateAlertBoxCreator>();
}

engine::GameObject* TemplateAlertBoxCreator::Copy(const char* path) {
  engine::Result<engine::GameObject*> box = engine::Resources::Load<engine::GameObject>(path);
  if (!box) {
    engine::Log::Error(engine::Str("AlertBoxCreator: no box, the template \"", path,
                                   "\" cannot be read: ", box.errorMessage()));
    return nullptr;
  }
  // The first * takes the pointer out of the result, the second reaches the template itself.
  return engine::Instantiate(**box);
}

engine::GameObject* TemplateAlertBoxCreator::ShowAlertBox(const std::string& translationKey,
                                                          Action action) {
  engine::GameObject* box = Copy(ALERT_BOX);
  if (!box) return nullptr;
  ShowLocalized(box, translationKey);
  AttachAction(box, 1, std::move(action));
  return box;
}

engine::GameObject* TemplateAlertBoxCreator::ShowErrorAlertBox(
    const std::string& errorCode, const std::string& messageTranslationKey, Action action) {
  std::optional<std::string> term = Localizer::ErrorKeyToTerm(messageTranslationKey);
  engine::GameObject* box = Copy(ERROR_ALERT_BOX);
  if (!box) return nullptr;
  // An empty term counts as missing, since it would show a box without a message.
  PanelChild(box, 0)->GetComponent<engine::Text>()->SetText(
      term && !term->empty() ? *term : messageTranslationKey);
  // Child 1, the title, is skipped and keeps the template's text.
  PanelChild(box, 2)->GetComponent<engine::Text>()->SetText(errorCode);
  AttachAction(box, 3, std::move(action));
  return box;
}

engine::GameObject* TemplateAlertBoxCreator::ShowDialogBox(const std::string& translationKey,
                                                           Action positiveAction,
                                                           Action negativeAction) {
  engine::GameObject* box = Copy(DIALOG_BOX);
  if (!box) return nullptr;
  ShowLocalized(box, translationKey);
  // Either action may be empty independently of the other.
  AttachAction(box, 1, std::move(positiveAction));
  AttachAction(box, 2, std::move(negativeAction));
  return box;
}

engine::GameObject* TemplateAlertBoxCreator::ShowBanAlertBox(uint32_t banDays,
                                                             const std::string& banReason) {
  engine::GameObject* box = Copy(ALERT_BOX);
  if (!box) return nullptr;
  engine::GameObject* message = PanelChild(box, 0);
  // The text below is no translation key: the message's translation must not replace it.
  message->GetComponent<LocalizeBehaviour>()->SetEnabled(false);
  // A missing translation shows the key itself, so the box is never without a description.
  std::string description =
      Localizer::KeyToTerm(BAN_DESCRIPTION_KEY).value_or(std::string(BAN_DESCRIPTION_KEY));
  // With 3 days, a text like "Banned for BAN_DAYS days" becomes "Banned for 3 days". The reason is
  // appended after the replacement, so a BAN_DAYS inside it stays as written.
  message->GetComponent<engine::Text>()->SetText(
      ReplaceAll(std::move(description), BAN_DAYS_PLACEHOLDER, std::to_string(banDays)) + "\n\n" +
      banReason);
  // The caller gives no action here: the button leads to the title scene. The lambda captures
  // nothing, so it does not depend on the creator's lifetime.
  AttachAction(box, 1, [] { engine::SceneManager::LoadScene(TITLE_SCENE); });
  return box;
}

}  // namespace Vestrel
