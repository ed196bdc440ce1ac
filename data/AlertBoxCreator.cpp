/*
 * Passes each box request to the installed creator through one pointer that all the static
 * functions share. The Create functions turn their string views into owned strings, move the
 * actions along and return what the creator's Show method returns. Without a creator they log the
 * request's text as an error and return null. Install swaps the pointer and hands back the old
 * one, which lets a temporary creator be undone by a second Install.
 */
#include "data/AlertBoxCreator.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace Vestrel {

namespace {
AlertBoxCreator* installedCreator = nullptr;
VESTREL_ENGINE_STATE(installedCreator);  // installed for the engine's lifetime
}  // namespace

engine::GameObject* AlertBoxCreator::CreateAlertBox(std::string_view translationKey,
                                                    Action action) {
  // The Show methods take const std::string&, to which a string view does not convert by itself,
  // hence the explicit copies.
  if (installedCreator)
    return installedCreator->ShowAlertBox(std::string(translationKey), std::move(action));
  engine::Log::Error(
      engine::Str("alert box (no box creator installed): message \"", translationKey, "\""));
  // The action is dropped here without being run, so code that continues from the button's action
  // gets no call.
  return nullptr;
}

engine::GameObject* AlertBoxCreator::CreateErrorAlertBox(std::string_view errorCode,
                                                         std::string_view messageTranslationKey,
                                                         Action action) {
  if (installedCreator)
    return installedCreator->ShowErrorAlertBox(
        std::string(errorCode), std::string(messageTranslationKey), std::move(action));
  engine::Log::Error(engine::Str("error box (no box creator installed): code \"", errorCode,
                                 "\", message \"", messageTranslationKey, "\""));
  return nullptr;
}

engine::GameObject* AlertBoxCreator::CreateDialogBox(std::string_view translationKey,
                                                     Action positiveAction, Action negativeAction) {
  if (installedCreator)
    return installedCreator->ShowDialogBox(std::string(translationKey), std::move(positiveAction),
                                           std::move(negativeAction));
  engine::Log::Error(
      engine::Str("dialog box (no box creator installed): message \"", translationKey, "\""));
  return nullptr;
}

engine::GameObject* AlertBoxCreator::CreateBanAlertBox(uint32_t banDays,
                                                       std::string_view banReason) {
  if (installedCreator) return installedCreator->ShowBanAlertBox(banDays, std::string(banReason));
  engine::Log::Error(engine::Str("ban notice (no box creator installed): ", banDays,
                                 " days, reason \"", banReason, "\""));
  return nullptr;
}

// Nested installs are undone in reverse order, each caller putting back the pointer it was given;
// that pointer is null for the first one.
AlertBoxCreator* AlertBoxCreator::Install(AlertBoxCreator* creator) {
  AlertBoxCreator* previous = installedCreator;
  installedCreator = creator;
  return previous;
}

AlertBoxCreator* AlertBoxCreator::Installed() { return installedCreator; }

}  // namespace Vestrel
