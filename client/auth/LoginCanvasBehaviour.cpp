/*
 * Picks the visible sign-in controls once, at start, from the platform kind. Every object gets an
 * explicit true or false, so the active state saved in the scene file does not decide what is
 * shown.
 */
#include "client/auth/LoginCanvasBehaviour.h"

#include "client/net/Config.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"

namespace Vestrel {

namespace {

// A reference that is unset or whose object is gone is skipped.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void LoginCanvasBehaviour::Start() {
  engine::PlatformKind kind = engine::Platform::Kind();
  Show(googleLoginButton, kind == engine::PlatformKind::Android);
  Show(appleLoginButton, kind == engine::PlatformKind::IPhone);
  Show(editorLoginPanel,
       kind == engine::PlatformKind::Other && Vestrel::Client::Config::DEVELOPER_TOOLS);
}

VESTREL_TYPE(LoginCanvasBehaviour) {
  type.Field("editorLoginPanel", &LoginCanvasBehaviour::editorLoginPanel);
  type.Field("googleLoginButton", &LoginCanvasBehaviour::googleLoginButton);
  type.Field("appleLoginButton", &LoginCanvasBehaviour::appleLoginButton);
}

}  // namespace Vestrel
