/*
 * Drives the title screen from sign-in to the first scene change. Awake starts the maintenance
 * check and LoadWhenSignedIn, which after sign-in starts the version check, the snapshot request
 * and the data load without waiting for one another. Their callbacks set three flags, and
 * ApplyWhenReady holds the snapshot until the flags allow it to be applied. Only then does
 * ShowReady enable the button that leads on. The network, loading and scene steps go through the
 * Operations kept in the engine context.
 */
#include "client/title/TitleLoader.h"

#include <algorithm>
#include <cctype>

#include "client/net/CheckServerMaintenance.h"
#include "client/net/Request.h"
#include "client/scene/AnimatorResources.h"
#include "client/scene/ScreenTransition.h"
#include "client/state/MyInfo.h"
#include "client/title/VersionCode.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/EngineContext.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"

namespace Vestrel::Client {

VESTREL_TYPE(TitleLoader) {
  type.Field("animator", &TitleLoader::animator);
  type.Field("button", &TitleLoader::button);
  type.Field("touchToStart", &TitleLoader::touchToStart);
  type.Field("progressBar", &TitleLoader::progressBar);
  type.Field("loadingMessageText", &TitleLoader::loadingMessageText);
  type.Field("updatePlease", &TitleLoader::updatePlease);
  type.Method("TitleButtonClicked", &TitleLoader::TitleButtonClicked);
}

namespace {

// The member initializer puts the defaults in place when the context first creates this object, so
// the operations can be used before any SetOperations call.
struct TitleOperations {
  TitleLoader::Operations operations = TitleLoader::DefaultOperations();
};

TitleLoader::Operations& Current() {
  return engine::EngineContext::Get<TitleOperations>().operations;
}

// "true" or "false" in any letter case, blanks around ignored; nothing for another text.
std::optional<bool> ReadTruth(const std::string& text) {
  // Finds the word between the blanks: for " True " first is 1 and the last non-blank is 4, so 4 -
  // 1 + 1 = 4 characters are kept. Empty or all-blank text has no first character and must leave
  // before substr.
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  std::string word = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // The character goes through unsigned char because tolower is undefined for negative values
  // other than EOF.
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (word == "true") return true;
  if (word == "false") return false;
  return std::nullopt;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

}  // namespace

TitleLoader::Operations TitleLoader::DefaultOperations() {
  Operations operations;
  operations.maintenanceCheck = [](std::function<void(bool)> callback,
                                   std::function<void()> errorHandler) {
    return Utils::CheckServerMaintenance::CheckServerMaintenanceCoroutine(std::move(callback),
                                                                          std::move(errorHandler));
  };
  operations.checkUpdate = [](std::string osName, int64_t version,
                              std::function<void(const std::string&)> callback,
                              ErrorHandler errorHandler) {
    return Controllers::GameController::CheckUpdate(std::move(osName), version, std::move(callback),
                                                    std::move(errorHandler));
  };
  operations.gameStart = [](std::function<void(const Total&)> callback, ErrorHandler errorHandler) {
    return Controllers::GameController::Start(std::move(callback), std::move(errorHandler));
  };
  operations.loadData = [](std::function<void()> callback, std::function<void(float)> bar) {
    return LoadedData::Load(std::move(callback), std::move(bar));
  };
  // Reads the token at each call, so a waiting routine notices a sign-in that happens later.
  operations.signedIn = [] { return Utils::Request::accessToken.has_value(); };
  operations.loadScene = [](const std::string& scene) { ScreenTransition::Go(scene); };
  return operations;
}

const TitleLoader::Operations& TitleLoader::operations() { return Current(); }

TitleLoader::Operations TitleLoader::SetOperations(Operations operations) {
  // This copy is taken before the members are overwritten, so passing the returned value to
  // SetOperations again restores the earlier set.
  Operations previous = Current();
  const Operations defaults = DefaultOperations();
  Operations& current = Current();
  current.maintenanceCheck =
      operations.maintenanceCheck ? operations.maintenanceCheck : defaults.maintenanceCheck;
  current.checkUpdate = operations.checkUpdate ? operations.checkUpdate : defaults.checkUpdate;
  current.gameStart = operations.gameStart ? operations.gameStart : defaults.gameStart;
  current.loadData = operations.loadData ? operations.loadData : defaults.loadData;
  current.signedIn = operations.signedIn ? operations.signedIn : defaults.signedIn;
  current.loadScene = operations.loadScene ? operations.loadScene : defaults.loadScene;
  return previous;
}

void TitleLoader::Awake() {
  AnimatorResources::Attach(animator.Get(), ART_CONTROLLER);
  // ShowReady makes the button interactable again once the snapshot has been applied.
  if (engine::Button* start = button.Get()) start->SetInteractable(false);
  StartRoutine(
      operations().maintenanceCheck([this](bool flag) { CheckServerMaintenanceCallback(flag); },
                                    [this] { CheckServermaintenanceErrorHandler(); }));
  // The maintenance check above needs no token, so it does not wait for sign-in as the requests in
  // this routine do.
  StartRoutine(LoadWhenSignedIn());
}

engine::Routine TitleLoader::LoadWhenSignedIn() {
  const Operations& ops = operations();
  // The predicate holds its own copy of signedIn, while the other operations are read through the
  // reference after the wait.
  co_await engine::WaitUntil([signedIn = ops.signedIn] { return signedIn(); });
  auto onVersion = [this](const std::string& text) { CheckUpdateCallback(text); };
  auto onVersionError = [this](const std::string& code, const std::string& message) {
    CheckUpdateErrorHandler(code, message);
  };
  switch (engine::Platform::Kind()) {
    case engine::PlatformKind::Android:
      StartRoutine(ops.checkUpdate("Android", VersionCode::ANDROID_BUNDLE_VERSION_CODE, onVersion,
                                   onVersionError));
      break;
    case engine::PlatformKind::IPhone:
      StartRoutine(
          ops.checkUpdate("iOS", VersionCode::IOS_BUILD_NUMBER, onVersion, onVersionError));
      break;
    default:
      // Goes through the same parser as a server answer: "False" becomes "false" and sets
      // updateChecked at once.
      CheckUpdateCallback("False");  // no store version to check on this platform
      break;
  }
  StartRoutine(ops.gameStart([this](const Total& snapshot) { GameStartCallback(snapshot); },
                             [this](const std::string& code, const std::string& message) {
                               GameStartErrorHandler(code, message);
                             }));
  // The callback captures the reference rather than this and resolves it for each value, so a
  // missing slider is skipped.
  engine::Ref<engine::Slider> bar = progressBar;
  StartRoutine(ops.loadData([this] { OnLoaded(); },
                            [bar](float value) {
                              if (engine::Slider* slider = bar.Get()) slider->SetValue(value);
                            }));
}

void TitleLoader::CheckServerMaintenanceCallback(bool underMaintenance) {
  // The flag is stored before the box is created, so ApplyWhenReady keeps waiting while the box is
  // shown.
  isUnderMaintenance = underMaintenance;
  if (!underMaintenance) return;
  AlertBoxCreator::CreateErrorAlertBox("", "SERVER_MAINTENANCE_MESSAGE",
                                       [] { engine::SceneManager::LoadScene("Title"); });
}

// isUnderMaintenance is left as it was, so a failed check does not by itself hold back
// ApplyWhenReady.
void TitleLoader::CheckServermaintenanceErrorHandler() {
  AlertBoxCreator::CreateErrorAlertBox("", "SERVER_MAINTENANCE_ERROR_MESSAGE");
}

void TitleLoader::CheckUpdateCallback(const std::string& text) {
  const std::optional<bool> mustUpdate = ReadTruth(text);
  if (!mustUpdate) return;  // neither answer: keep waiting
  if (*mustUpdate) {
    // updateChecked is not set here, so the snapshot stays unapplied while the update panel is
    // shown.
    SetActive(updatePlease, true);
  } else {
    updateChecked = true;
  }
}

void TitleLoader::CheckUpdateErrorHandler(const std::string& errorCode,
                                          const std::string& errorMessage) {
  AlertBoxCreator::CreateErrorAlertBox(
      errorCode, errorMessage.empty() ? std::string("CHECK_UPDATE_ERROR_ALERT_BOX") : errorMessage);
}

void TitleLoader::GameStartCallback(const Total& snapshot) {
  // The wait runs in a routine of its own, so this callback returns at once even if the data is
  // still loading.
  StartRoutine(ApplyWhenReady(snapshot));
}

void TitleLoader::GameStartErrorHandler(const std::string& errorCode,
                                        const std::string& errorMessage) {
  AlertBoxCreator::CreateErrorAlertBox(
      errorCode, errorMessage.empty() ? std::string("GAME_START_ERROR_ALERT_BOX") : errorMessage);
}

void TitleLoader::OnLoaded() { assetsLoaded = true; }

// The snapshot is taken by value so that the coroutine keeps its own copy; the callback's
// reference may end before the wait does.
engine::Routine TitleLoader::ApplyWhenReady(Total snapshot) {
  // The order of the answers does not matter. If the data loads first, assetsLoaded is true but
  // the wait goes on until updateChecked is also set.
  co_await engine::WaitUntil(
      [this] { return assetsLoaded && updateChecked && !isUnderMaintenance; });
  // Must come before ShowReady, because the button it enables makes TitleButtonClicked read
  // MyInfo::Player.
  MyInfo::ApplySnapshot(snapshot);
  ShowReady();
}

// Each reference is checked separately, so a scene lacking one of these elements still gets the
// rest of the ready state.
void TitleLoader::ShowReady() {
  if (engine::Slider* bar = progressBar.Get()) bar->gameObject()->SetActive(false);
  SetActive(touchToStart, true);
  if (engine::Animator* art = animator.Get()) art->SetTrigger("TouchToStart");
  SetActive(loadingMessageText, false);
  if (engine::Button* start = button.Get()) start->SetInteractable(true);
}

void TitleLoader::TitleButtonClicked() {
  const Player* player = MyInfo::Player.get();
  // One sign is enough: an unfinished tutorial with a master name gives "Lobby". With neither, or
  // with no player at all, the result is "Intro".
  const bool known = player && (player->FinishedTutorial || player->MasterName.has_value());
  operations().loadScene(known ? "Lobby" : "Intro");
}

}  // namespace Vestrel::Client
