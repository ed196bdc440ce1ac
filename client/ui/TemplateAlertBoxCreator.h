#pragma once
// TemplateAlertBoxCreator: the client's box creator (see data/AlertBoxCreator.h). Each box is a
// copy of its template placed at the top level of the current scene; the creator keeps no
// reference to it, the box's buttons close it and a scene change destroys it with its scene.
//
// The templates are the compiled-in resources "AlertBox", "ErrorAlertBox" and "DialogBox"
// (content/resources/), read on the first box. Each is a screen-space canvas drawn above every
// screen (sort order BOX_SORTING_ORDER) whose root holds a full-screen dimmer that takes the
// pointer, so nothing below a box can be pressed, and an AlertBoxBehaviour whose Close is the
// first click binding of every button of the box. The root's first child is the panel, whose
// children are addressed by position:
//
//   template          child 0                            child 1        child 2       child 3
//   "AlertBox"        message (Text, LocalizeBehaviour)  button         -             -
//   "ErrorAlertBox"   message (Text)                     title          code (Text)   button
//   "DialogBox"       message (Text, LocalizeBehaviour)  yes button     no button     -
//
// A template that cannot be read is reported in the log, and no box is shown.
//
// Texts: the alert and dialog messages are the translation of their key in the main tables (the
// key itself when missing), filled by the message's LocalizeBehaviour; the error message is the
// key's non-empty text in the server error-message table, else the given text unchanged, and the
// code line is shown as given; the ban notice is the main-table text of "BAN_DESCRIPTION" with
// every "BAN_DAYS" replaced by the day count, a blank line and the reason.
//
// Shared() is the instance the client installs at start-up; tests make their own.

#include "client/ui/Localizer.h"
#include "data/AlertBoxCreator.h"

namespace Vestrel {

class TemplateAlertBoxCreator : public AlertBoxCreator {
 public:
  static constexpr std::string_view BAN_DESCRIPTION_KEY = TranslationKey("BAN_DESCRIPTION");
  static constexpr std::string_view BAN_DAYS_PLACEHOLDER = "BAN_DAYS";
  static constexpr const char* TITLE_SCENE = "Title";
  static constexpr int BOX_SORTING_ORDER = 1000;
  static constexpr const char* ALERT_BOX = "AlertBox";
  static constexpr const char* ERROR_ALERT_BOX = "ErrorAlertBox";
  static constexpr const char* DIALOG_BOX = "DialogBox";

  TemplateAlertBoxCreator();
  ~TemplateAlertBoxCreator() override;

  static TemplateAlertBoxCreator& Shared();

  engine::GameObject* ShowAlertBox(const std::string& translationKey, Action action) override;
  engine::GameObject* ShowErrorAlertBox(const std::string& errorCode,
                                        const std::string& messageTranslationKey,
                                        Action action) override;
  engine::GameObject* ShowDialogBox(const std::string& translationKey, Action positiveAction,
                                    Action negativeAction) override;
  engine::GameObject* ShowBanAlertBox(uint32_t banDays, const std::string& banReason) override;

 private:
  // A new copy of the template at `path`, or null (with a log line) when it cannot be read.
  engine::GameObject* Copy(const char* path);
};

}  // namespace Vestrel
