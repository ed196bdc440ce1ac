#include "data/AlertBoxCreator.h"

#include "engine/core/Log.h"

namespace {
AlertBoxCreator* installedCreator = nullptr;
}

void AlertBoxCreator::CreateErrorAlertBox(std::string_view errorCode,
                                          std::string_view messageTranslationKey) {
  if (installedCreator) {
    installedCreator->ShowErrorAlertBox(std::string(errorCode), std::string(messageTranslationKey));
    return;
  }
  engine::Log::Error(engine::Str("error box (no box creator installed): code \"", errorCode,
                                 "\", message \"", messageTranslationKey, "\""));
}

AlertBoxCreator* AlertBoxCreator::Install(AlertBoxCreator* creator) {
  AlertBoxCreator* previous = installedCreator;
  installedCreator = creator;
  return previous;
}

AlertBoxCreator* AlertBoxCreator::Installed() { return installedCreator; }
