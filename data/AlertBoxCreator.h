#pragma once
// AlertBoxCreator: the game's modal boxes, as the shared rules and the data catalogue raise them.
//
// Game code calls the static front (AlertBoxCreator::CreateErrorAlertBox), which hands the box to
// the installed creator. The client's box creator (the localized boxes built from the compiled-in
// templates) installs itself when the client starts; tests install a recording double. With none
// installed, the request is written to the debug log as an error, so tools and headless runs still
// report the failure. The creator is not owned here: whoever installs it keeps it alive and
// uninstalls it (Install returns the previous creator to restore).

#include <string>
#include <string_view>

class AlertBoxCreator {
 public:
  virtual ~AlertBoxCreator() = default;

  // Shows an error box with a code line (`errorCode`, shown as given, may be empty) and a message
  // (`messageTranslationKey`: a key of the server error-message table, or a text shown unchanged).
  virtual void ShowErrorAlertBox(const std::string& errorCode,
                                 const std::string& messageTranslationKey) = 0;

  static void CreateErrorAlertBox(std::string_view errorCode,
                                  std::string_view messageTranslationKey);

  // Makes `creator` the one that shows boxes (null: back to the debug log). Returns the previous.
  static AlertBoxCreator* Install(AlertBoxCreator* creator);
  static AlertBoxCreator* Installed();
};
