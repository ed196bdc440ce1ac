#include "client/auth/AuthCheckBehaviour.h"

#include "client/auth/SignInSupport.h"
#include "client/net/ErrorHandler.h"
#include "client/net/Request.h"
#include "client/net/controllers/UserController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "data/AlertBoxCreator.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Screen.h"

namespace Vestrel {

using Vestrel::Client::MyInfo;
using Vestrel::Client::SignInSupport;
using Vestrel::Client::Controllers::UserController;
using Vestrel::Client::Utils::ErrorHandler;
using Vestrel::Client::Utils::Request;
using Vestrel::Client::Utils::RequestError;

bool AuthCheckBehaviour::initialized = false;
VESTREL_ENGINE_STATE(AuthCheckBehaviour::initialized);

namespace {

// The refresh failed. The shared handler hides the overlay once, as for the calls that showed it;
// this one showed none, so it is balanced first: another call's overlay stays up.
void RefreshFailed(const RequestError& error) {
  LoadingCanvasBehaviour::ShowCanvas();
  ErrorHandler::RequestTokenErrorHandler(error);
}

}  // namespace

bool AuthCheckBehaviour::TokenCheckDue() {
  return MyInfo::lastTokenCheckTime.AddMinutes(TOKEN_CHECK_MINUTES) < MyInfo::NowTime();
}

void AuthCheckBehaviour::Awake() {
  focusListener_ = engine::Screen::focusChanged().Add(
      engine::Ref<engine::Object>(this), [this](bool focused) { OnFocusChanged(focused); });

  ErrorHandler::CheckServerMaintenanceFunction();
  if (!Request::accessToken) {
    // "Reauth" signs in and comes back here; a refresh in place as well would spend the same
    // refresh token twice.
    UserController::Reauth();
    return;
  }
  if (TokenCheckDue()) {
    ReauthInPlace();
    return;
  }
  OfferRestart();
}

void AuthCheckBehaviour::OnDestroy() { engine::Screen::focusChanged().Remove(focusListener_); }

void AuthCheckBehaviour::OnFocusChanged(bool focused) {
  if (focused && TokenCheckDue()) ReauthInPlace();
}

void AuthCheckBehaviour::ReauthInPlace() {
  if (refreshing_) return;  // the reply of the one under way will do
  refreshing_ = true;
  StartRoutine(UserController::Auth(
      SignInSupport::RefreshRequest(MyInfo::IAmGuest),
      [this](const Client::Models::RequestTokenResult& tokens) {
        refreshing_ = false;
        if (!SignInSupport::Accept(tokens)) {
          RefreshFailed(RequestError::InvalidReply());
          return;
        }
        MyInfo::lastTokenCheckTime = MyInfo::NowTime();
        engine::Log::Debug("토큰 갱신 완료");
      },
      [this](const RequestError& error) {
        refreshing_ = false;
        RefreshFailed(error);
      }));
}

void AuthCheckBehaviour::OfferRestart() {
  if (initialized) return;
  // Before the first snapshot there is no game day to restart.
  if (MyInfo::StartUpLocalTime == engine::DateTime()) return;
  const engine::DateTime now = MyInfo::NowLocalTime();
  if (!(MyInfo::StartUpLocalTime < now.Date().AddHours(RESTART_DAY_HOUR))) return;
  if (now.Hour() < RESTART_OFFER_HOUR) return;
  AlertBoxCreator::CreateAlertBox(RESTART_OFFER_KEY,
                                  [] { engine::SceneManager::LoadScene("Title"); });
  initialized = true;
}

VESTREL_TYPE(AuthCheckBehaviour) {}

}  // namespace Vestrel
