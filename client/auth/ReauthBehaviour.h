#pragma once
// ReauthBehaviour: the scene "Reauth". When it starts it signs in with the stored refresh token
// (RefreshRequest with the stored guest flag) under the loading overlay, and on success stores
// the new refresh token, sets the access token and returns to the remembered scene
// (Router::GoCallbackScene: "Title" when none). A failure goes to
// ErrorHandler::RequestTokenErrorHandler, which ends on "Login" (or the ban or 502 box); the
// refresh is never retried. A reply that does not decode is such a failure, not a sign-in.

#include "engine/core/Behaviour.h"

namespace Vestrel {

class ReauthBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ReauthBehaviour, engine::Behaviour)
 public:
  void Start() override;
};

}  // namespace Vestrel
