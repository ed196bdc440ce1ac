#pragma once
// UpdatePleaseButtonBehaviour: the button of the title's update panel opens the game's page in
// the platform's store (the web site on desktop).

#include "engine/core/Behaviour.h"

namespace Vestrel::Client {

class UpdatePleaseButtonBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(UpdatePleaseButtonBehaviour, engine::Behaviour)
 public:
  static constexpr const char* APP_STORE_URL = "https://apps.apple.com/app/vestrel/id1500000000";
  static constexpr const char* GOOGLE_PLAY_URL =
      "https://play.google.com/store/apps/details?id=com.vestrel.client";
  static constexpr const char* WEB_SITE_URL = "https://vestrel.example.com/";

  void GoToMarket();
};

}  // namespace Vestrel::Client
