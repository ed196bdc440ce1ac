#pragma once
// LoginCanvasBehaviour: which sign-ins the "Login" screen offers. On iPhone the guest and Apple
// buttons, on Android the guest and Google buttons, elsewhere the guest button and, in developer
// builds only (Config::DEVELOPER_TOOLS), the developer panel. A release client never shows the
// developer panel, whose sign-in carries no identity.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class LoginCanvasBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(LoginCanvasBehaviour, engine::Behaviour)
 public:
  // Set in the scene file.
  engine::Ref<engine::GameObject> editorLoginPanel;
  engine::Ref<engine::GameObject> googleLoginButton;
  engine::Ref<engine::GameObject> appleLoginButton;

  void Start() override;
};

}  // namespace Vestrel
