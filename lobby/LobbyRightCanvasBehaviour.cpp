/*
 * Turns taps on the lobby's menu into scene changes. Handlers whose scene needs no bundle call Go;
 * the other two call GoWithBundle, which starts the load and lets the transition poll the bundle
 * pointer until it is set. OpenAndReport runs beside that transition and calls it off when the
 * load fails, since the polled pointer would stay null. The two share a BundleWait to cover a load
 * that ends before the transition has begun.
 */
#include "lobby/LobbyRightCanvasBehaviour.h"

#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/scene/ScreenTransition.h"
#include "client/state/MyInfo.h"
#include "client/ui/Localizer.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"

namespace Vestrel {

namespace {

// What the bundle load tells the waiting transition.
struct BundleWait {
  // True once the load has ended, whether it worked or not; success is read from the bundle
  // pointer.
  bool finished = false;
};

// `member` is the address of the bundle pointer, so each read sees its present value. The other
// arguments are held by value because this coroutine can outlast the call that started it.
engine::Routine OpenAndReport(engine::Routine (*open)(), engine::AssetBundle* const* member,
                              std::shared_ptr<BundleWait> wait, engine::Ref<ScreenTransition> owner,
                              std::string bundleName) {
  engine::Routine loading = open();
  co_await loading;
  // Set before the result is tested, so that GoWithBundle can also recognise a load that failed
  // within StartRoutine.
  wait->finished = true;
  if (*member) co_return;
  // The transition waits for this bundle: call it off, the player stays where they are.
  if (ScreenTransition* transition = owner.Get()) {
    // Ends the wait for the bundle along with the transition's other routines, which is why the
    // cover has to be put back by hand.
    transition->StopAllRoutines();
    if (engine::Animator* cover = transition->transitionAnimator.Get())
      cover->Play(ScreenTransition::OPEN_STATE);  // uncover the lobby again
  }
  // Cleared even when the transition object is gone: the flag is static, and left true it would
  // make GoWithBundle ignore every later tap.
  ScreenTransition::isTransitioning = false;
  AlertBoxCreator::CreateErrorAlertBox(bundleName, ErrorMessageKey("BUNDLE_LOAD_ERROR_ALERT_BOX"));
}

}  // namespace

// Can run many times. The transition is looked up afresh on each enable, but the click handlers
// are added only once; adding them again would run an operation twice per tap.
void LobbyRightCanvasBehaviour::OnEnable() {
  screenTransition = engine::Ref<ScreenTransition>(ScreenTransition::Find());
  if (bound_) return;
  bound_ = true;
  struct Binding {
    engine::Ref<engine::Button> LobbyRightCanvasBehaviour::*button;
    void (LobbyRightCanvasBehaviour::*operation)();
  };
  // Pairs each button member with its handler. A button that the layout leaves unset is skipped in
  // the loop below.
  static constexpr Binding BINDINGS[] = {
      {&LobbyRightCanvasBehaviour::manageMaidsButton,
       &LobbyRightCanvasBehaviour::OnManageMaidsButtonPressed},
      {&LobbyRightCanvasBehaviour::inventoryButton,
       &LobbyRightCanvasBehaviour::OnInventoryButtonPressed},
      {&LobbyRightCanvasBehaviour::battleButton, &LobbyRightCanvasBehaviour::OnBattleButtonPressed},
      {&LobbyRightCanvasBehaviour::arenaButton, &LobbyRightCanvasBehaviour::OnArenaButtonPressed},
      {&LobbyRightCanvasBehaviour::dispatchButton,
       &LobbyRightCanvasBehaviour::OnDispatchButtonPressed},
      {&LobbyRightCanvasBehaviour::supplyButton, &LobbyRightCanvasBehaviour::OnSupplyButtonPressed},
      {&LobbyRightCanvasBehaviour::archiveButton,
       &LobbyRightCanvasBehaviour::OnArchiveButtonPressed},
      {&LobbyRightCanvasBehaviour::mansionButton,
       &LobbyRightCanvasBehaviour::OnMansionButtonPressed},
  };
  for (const Binding& binding : BINDINGS) {
    if (engine::Button* button = (this->*binding.button).Get())
      button->onClick().Add(this, binding.operation);
  }
}

void LobbyRightCanvasBehaviour::Go(const std::string& sceneName) {
  if (ScreenTransition* transition = screenTransition.Get()) {
    transition->LoadScene(sceneName);
  } else {
    ScreenTransition::Go(sceneName);
  }
}

void LobbyRightCanvasBehaviour::GoWithBundle(const std::string& sceneName,
                                             const std::string& bundleName,
                                             engine::AssetBundle* const* member,
                                             engine::Routine (*open)()) {
  ScreenTransition* transition = screenTransition.Get();
  // With the bundle already open there is nothing to wait for, and without a transition there is
  // nothing that could wait, so both cases go straight to the scene.
  if (*member || !transition) {
    Go(sceneName);
    return;
  }
  // Tested before the load starts, so a refused tap leaves no second OpenAndReport behind that
  // could call off the running transition.
  if (ScreenTransition::isTransitioning) return;  // a second tap: one transition, one load
  auto wait = std::make_shared<BundleWait>();
  // The loading overlay outlives the lobby scene and keeps the load running; this behaviour is the
  // host only when there is no overlay.
  engine::Behaviour* host = LoadingCanvasBehaviour::Find();
  if (!host) host = this;
  host->StartRoutine(
      OpenAndReport(open, member, wait, engine::Ref<ScreenTransition>(transition), bundleName));
  // StartRoutine may run the load to its end before it returns. After a failure, a transition
  // started now would wait for a bundle that is not coming; after a success, the condition below
  // holds from the first check.
  if (wait->finished && !*member) return;  // failed at once: already reported
  // Captures the address of a static pointer and not this behaviour, so the condition stays valid
  // after the lobby is gone.
  transition->LoadSceneWaitUntil(sceneName, [member] { return *member != nullptr; });
}

void LobbyRightCanvasBehaviour::OnManageMaidsButtonPressed() { Go("ManageMaids"); }
void LobbyRightCanvasBehaviour::OnInventoryButtonPressed() { Go("Inventory"); }
void LobbyRightCanvasBehaviour::OnBattleButtonPressed() { Go("SelectChapter"); }

void LobbyRightCanvasBehaviour::OnArenaButtonPressed() {
  // Guests are turned away before a transition starts, so there is nothing to undo.
  if (Client::MyInfo::IAmGuest) {
    AlertBoxCreator::CreateAlertBox(GUEST_ARENA_ALERT);
    return;
  }
  Go("PvpLobby");
}

void LobbyRightCanvasBehaviour::OnDispatchButtonPressed() {
  GoWithBundle("Dispatch", LoadedData::DISPATCH_BUNDLE, &LoadedData::dispatchBundle,
               &LoadedData::LoadDispatchBundle);
}

void LobbyRightCanvasBehaviour::OnSupplyButtonPressed() { Go("Supply"); }
void LobbyRightCanvasBehaviour::OnArchiveButtonPressed() { Go("Archive"); }

// The pointer and the loader must belong to the same bundle; otherwise the transition would poll a
// pointer that this load does not set.
void LobbyRightCanvasBehaviour::OnMansionButtonPressed() {
  GoWithBundle("Mansion", LoadedData::MANSION_BUNDLE, &LoadedData::mansionBundle,
               &LoadedData::LoadMansionBundle);
}

VESTREL_TYPE(LobbyRightCanvasBehaviour) {
  type.Field("manageMaidsButton", &LobbyRightCanvasBehaviour::manageMaidsButton);
  type.Field("inventoryButton", &LobbyRightCanvasBehaviour::inventoryButton);
  type.Field("battleButton", &LobbyRightCanvasBehaviour::battleButton);
  type.Field("arenaButton", &LobbyRightCanvasBehaviour::arenaButton);
  type.Field("dispatchButton", &LobbyRightCanvasBehaviour::dispatchButton);
  type.Field("supplyButton", &LobbyRightCanvasBehaviour::supplyButton);
  type.Field("archiveButton", &LobbyRightCanvasBehaviour::archiveButton);
  type.Field("mansionButton", &LobbyRightCanvasBehaviour::mansionButton);
  type.Method("OnManageMaidsButtonPressed", &LobbyRightCanvasBehaviour::OnManageMaidsButtonPressed);
  type.Method("OnInventoryButtonPressed", &LobbyRightCanvasBehaviour::OnInventoryButtonPressed);
  type.Method("OnBattleButtonPressed", &LobbyRightCanvasBehaviour::OnBattleButtonPressed);
  type.Method("OnArenaButtonPressed", &LobbyRightCanvasBehaviour::OnArenaButtonPressed);
  type.Method("OnDispatchButtonPressed", &LobbyRightCanvasBehaviour::OnDispatchButtonPressed);
  type.Method("OnSupplyButtonPressed", &LobbyRightCanvasBehaviour::OnSupplyButtonPressed);
  type.Method("OnArchiveButtonPressed", &LobbyRightCanvasBehaviour::OnArchiveButtonPressed);
  type.Method("OnMansionButtonPressed", &LobbyRightCanvasBehaviour::OnMansionButtonPressed);
}

}  // namespace Vestrel
