/*
 * Chooses a link by platform and asks the platform to open it.
 */
#include "client/title/UpdatePleaseButtonBehaviour.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace Vestrel::Client {

// Registers GoToMarket by name with the engine's type data.
VESTREL_TYPE(UpdatePleaseButtonBehaviour) {
  type.Method("GoToMarket", &UpdatePleaseButtonBehaviour::GoToMarket);
}

void UpdatePleaseButtonBehaviour::GoToMarket() {
  // The web site is the starting value, so platforms without a case below keep it.
  const char* url = WEB_SITE_URL;
  switch (engine::Platform::Kind()) {
    case engine::PlatformKind::Android: url = GOOGLE_PLAY_URL; break;
    case engine::PlatformKind::IPhone: url = APP_STORE_URL; break;
    default: break;
  }
  if (engine::Result<void> opened = engine::Platform::OpenLink(url); !opened)
    engine::Log::Error(opened.errorMessage());
}

}  // namespace Vestrel::Client
