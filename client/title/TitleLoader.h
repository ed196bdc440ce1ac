#pragma once
// TitleLoader: the title screen's gate. When it is created it makes the start button not
// interactable, starts the maintenance check and a routine that waits for an access token, then
// runs side by side the version check (none on desktop: accepted at once), the game-start request
// and the catalogue load behind the progress bar. Their answers may come in any order: the
// snapshot is applied once the bundles are loaded, the version is accepted and no maintenance is
// announced; then the touch prompt shows and the button opens "Lobby" (a player who finished the
// tutorial or has a master name) or "Intro".
//
// A failed version check or snapshot request shows its error box and leaves the title waiting;
// a "true" maintenance answer shows the maintenance box, whose button loads "Title" again. The
// handlers show their boxes themselves, not through the shared error handling.
//
// The operations it runs are replaceable (Operations), so that tests decide when each answers.
// The title scene also carries the sign-in watchdog (AuthCheckBehaviour), which takes a player
// without a token through "Reauth" (or "Login") and back to a fresh title.

#include <functional>
#include <string>

#include "client/net/controllers/GameController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace Vestrel::Client {

class TitleLoader : public engine::Behaviour {
  VESTREL_OBJECT(TitleLoader, engine::Behaviour)
 public:
  using Total = Controllers::GameController::Total;
  using ErrorHandler = std::function<void(const std::string&, const std::string&)>;

  struct Operations {
    // The maintenance check: calls exactly one of its two handlers (true: maintenance).
    std::function<engine::Routine(std::function<void(bool)>, std::function<void()>)>
        maintenanceCheck;
    std::function<engine::Routine(std::string, int64_t, std::function<void(const std::string&)>,
                                  ErrorHandler)>
        checkUpdate;
    std::function<engine::Routine(std::function<void(const Total&)>, ErrorHandler)> gameStart;
    // The catalogue load: moves the bar (0 to 100) and calls its callback at the end.
    std::function<engine::Routine(std::function<void()>, std::function<void(float)>)> loadData;
    // Whether a sign-in has produced an access token.
    std::function<bool()> signedIn;
    // The animated change to the next scene ("Lobby" or "Intro").
    std::function<void(const std::string&)> loadScene;
  };
  // The defaults: CheckServerMaintenance, GameController, LoadedData::Load, Request::accessToken
  // and the scene's animated transition (ScreenTransition::Go).
  static Operations DefaultOperations();
  static const Operations& operations();
  // Replaces the operations (members left empty keep their defaults); returns the previous.
  static Operations SetOperations(Operations operations);

  // The title art's animation (given the resource ART_CONTROLLER when the scene sets none): on the
  // trigger "TouchToStart" the touch prompt starts to pulse.
  static constexpr const char* ART_CONTROLLER = "AnimatorControllers/Title";
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> touchToStart;
  engine::Ref<engine::Slider> progressBar;
  engine::Ref<engine::GameObject> loadingMessageText;
  engine::Ref<engine::GameObject> updatePlease;

  bool assetsLoaded = false;
  bool updateChecked = false;
  bool isUnderMaintenance = false;

  void Awake() override;
  void TitleButtonClicked();

  void CheckServerMaintenanceCallback(bool underMaintenance);
  void CheckServermaintenanceErrorHandler();
  void CheckUpdateCallback(const std::string& text);
  void CheckUpdateErrorHandler(const std::string& errorCode, const std::string& errorMessage);
  void GameStartCallback(const Total& snapshot);
  void GameStartErrorHandler(const std::string& errorCode, const std::string& errorMessage);
  void OnLoaded();

 private:
  engine::Routine LoadWhenSignedIn();
  engine::Routine ApplyWhenReady(Total snapshot);
  void ShowReady();
};

}  // namespace Vestrel::Client
