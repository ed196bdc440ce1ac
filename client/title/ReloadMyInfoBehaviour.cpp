/*
 * Runs the title's replaceable gameStart operation on Awake and hands the snapshot to MyInfo. The
 * overlay is shown before the request starts, and both the success and the error handler hide it,
 * so each show is paired with one hide whichever handler answers.
 */
#include "client/title/ReloadMyInfoBehaviour.h"

#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/title/TitleLoader.h"
#include "data/AlertBoxCreator.h"
#include "engine/core/EngineContext.h"

namespace Vestrel::Client {

VESTREL_TYPE(ReloadMyInfoBehaviour) {}

namespace {

ReloadMyInfoBehaviour::Overlay CountedOverlay() {
  return {LoadingCanvasBehaviour::ShowCanvas, LoadingCanvasBehaviour::HideCanvas};
}

struct ReloadOverlay {
  ReloadMyInfoBehaviour::Overlay overlay = CountedOverlay();
};

ReloadMyInfoBehaviour::Overlay& CurrentOverlay() {
  return engine::EngineContext::Get<ReloadOverlay>().overlay;
}

void Call(const std::function<void()>& part) {
  if (part) part();
}

}  // namespace

void ReloadMyInfoBehaviour::SetOverlay(Overlay overlay) {
  // The parts are filled separately, so an overlay with only show set keeps the default hide.
  Overlay defaults = CountedOverlay();
  CurrentOverlay() = {overlay.show ? std::move(overlay.show) : std::move(defaults.show),
                      overlay.hide ? std::move(overlay.hide) : std::move(defaults.hide)};
}

void ReloadMyInfoBehaviour::Awake() {
  Call(CurrentOverlay().show);
  StartRoutine(TitleLoader::operations().gameStart(
      [](const TitleLoader::Total& snapshot) {
        // The overlay goes before the caches are rebuilt.
        Call(CurrentOverlay().hide);
        MyInfo::ApplySnapshot(snapshot);
      },
      [](const std::string& errorCode, const std::string& errorMessage) {
        Call(CurrentOverlay().hide);
        // An empty message is replaced by the fixed key, so the box has a text.
        AlertBoxCreator::CreateErrorAlertBox(
            errorCode,
            errorMessage.empty() ? std::string("GAME_START_ERROR_ALERT_BOX") : errorMessage);
      }));
}

}  // namespace Vestrel::Client
