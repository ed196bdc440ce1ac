#pragma once
// LinkWithAppleBehaviour: the Apple account link (see LinkWithGoogleBehaviour). When it starts it
// takes the Sign in with Apple service where supported (else the box "Not Supported") and checks
// the stored Apple user id's credential state (an error shows its box; the overlay is untouched).
// Every frame it lets the service hand over its answers.

#include "client/net/models/Models.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class LinkWithAppleBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(LinkWithAppleBehaviour, engine::Behaviour)
 public:
  static constexpr const char* AppleUserIdKey = "AppleUserId";

  engine::Ref<engine::GameObject> successPanel;
  Client::Models::RequestTokenInfo tokenInfo;

  void Start() override;
  void Update() override;
  void LinkWithAppleButtonPressed();

 private:
  bool supported_ = false;
  bool busy_ = false;
};

}  // namespace Vestrel
