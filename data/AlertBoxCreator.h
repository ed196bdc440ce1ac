#pragma once
// AlertBoxCreator: the game's modal boxes (alert, error, yes/no dialog and the ban notice), for
// every subsystem from the shared rules to the screens.
//
// Game code calls the static front (AlertBoxCreator::CreateAlertBox, CreateErrorAlertBox,
// CreateDialogBox, CreateBanAlertBox), which hands the box to the installed creator. The client's
// box creator (TemplateAlertBoxCreator: the localized boxes built from the compiled-in templates)
// is installed when the client starts; tests install a recording double. With none installed, the
// request is written to the debug log as an error and no box is shown, so tools and headless runs
// still report the failure. The creator is not owned here: whoever installs it keeps it alive and
// uninstalls it (Install returns the previous creator to restore).
//
// A shown box is the caller's to forget: it is a copy placed in the current scene, closed by its
// own buttons and destroyed with its scene. The returned object is valid within the frame; keep a
// Ref to hold on to it longer. Frame loop only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace Vestrel {

class AlertBoxCreator {
 public:
  // What a button runs when pressed (may be empty).
  using Action = std::function<void()>;

  virtual ~AlertBoxCreator() = default;

  // A box with the translation of `translationKey` (the key itself when missing) and one button.
  virtual engine::GameObject* ShowAlertBox(const std::string& translationKey, Action action) = 0;
  // An error box with a code line (`errorCode`, shown as given, may be empty) and a message
  // (`messageTranslationKey`: a key of the server error-message table, or a text shown unchanged).
  virtual engine::GameObject* ShowErrorAlertBox(const std::string& errorCode,
                                                const std::string& messageTranslationKey,
                                                Action action) = 0;
  // A box with the translation of `translationKey` and a positive and a negative button.
  virtual engine::GameObject* ShowDialogBox(const std::string& translationKey,
                                            Action positiveAction, Action negativeAction) = 0;
  // The ban notice for `banDays` days with the server's reason; its button goes to the title.
  virtual engine::GameObject* ShowBanAlertBox(uint32_t banDays, const std::string& banReason) = 0;

  // The static front: the installed creator's box, or null (and a log line) with none.
  static engine::GameObject* CreateAlertBox(std::string_view translationKey, Action action = {});
  static engine::GameObject* CreateErrorAlertBox(std::string_view errorCode,
                                                 std::string_view messageTranslationKey,
                                                 Action action = {});
  static engine::GameObject* CreateDialogBox(std::string_view translationKey, Action positiveAction,
                                             Action negativeAction);
  static engine::GameObject* CreateBanAlertBox(uint32_t banDays, std::string_view banReason);

  // Makes `creator` the one that shows boxes (null: back to the debug log). Returns the previous.
  static AlertBoxCreator* Install(AlertBoxCreator* creator);
  static AlertBoxCreator* Installed();
};

}  // namespace Vestrel
