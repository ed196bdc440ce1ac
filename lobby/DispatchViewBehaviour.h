#pragma once
// A dispatch mission on the dispatch screen, and the screen's reward popup.
//
// DispatchViewBehaviour (one per mission template of the dispatch bundle): shows the mission's
// duration and rewards; an idle mission's timer button opens the scene's member picker, whose
// chosen maids are sent with DispatchController::Start; on the reply the start is recorded in
// MyDispatches, one of the maids says her dispatch line, the figures show the maids and the timer
// counts down the full length (a running mission found when the view starts counts down from the
// length minus the time elapsed on the server clock, then in real seconds). The collect button
// sends DispatchController::Reward; the reply adds the rewards to the caches, ends the record and
// opens the popup, whose repeat button sends the same maids again when they still qualify.
// "dispatchStart" and "dispatchComplete" are raised as quest events.
//
// While a start or a reward request is under way the view sends nothing more (a second tap on the
// collect button, or the repeat button pressed twice, would otherwise be refused by the server).
//
// DispatchConfirmPopupBehaviour (on "ConfirmPopupParent"): the rewards' pictures and counts; a
// count of 1 is left empty, and when there are more counts than pictures no count is shown.

#include <cstdint>
#include <string>
#include <vector>

#include "client/net/controllers/DispatchController.h"
#include "collection/DispatchMaidSelectBehaviour.h"
#include "data/definitions/DispatchDataModel.h"
#include "engine/assets/Sprite.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class Transform;
}

namespace Vestrel {

class DispatchConfirmPopupBehaviour;
class DispatchTimerView;
class UISpineViewBehaviour;

class DispatchViewBehaviour : public engine::Behaviour, public IDispatchMissionView {
  VESTREL_OBJECT(DispatchViewBehaviour, engine::Behaviour)
 public:
  using DispatchReward = Client::Controllers::DispatchController::DispatchReward;

  static constexpr const char* POPUP_OBJECT = "ConfirmPopupParent";
  static constexpr const char* START_EVENT = "dispatchStart";
  static constexpr const char* COMPLETE_EVENT = "dispatchComplete";
  static constexpr const char* UNKNOWN_CATEGORY_CODE = "Cannot find";
  static constexpr const char* UNKNOWN_CATEGORY_MESSAGE = "The reward category doesn't exist";
  // Followed by the numbers of maids and figures: "2/3".
  static constexpr const char* FIGURE_COUNT_MESSAGE =
      "The numbers of dispatched maids and figures differ: ";

  engine::Ref<DispatchDataModel> dispatchDataModel;
  engine::Ref<DispatchTimerView> dispatchTimerView;
  engine::Ref<engine::Transform> rewardsPanel;
  engine::Ref<engine::Text> requiredTimeText;
  std::vector<engine::Ref<UISpineViewBehaviour>> uiSpineViewBehaviours;  // found when created
  engine::Ref<DispatchConfirmPopupBehaviour> dispatchConfirmPopupBehaviour;
  engine::Ref<DispatchMaidSelectBehaviour> dispatchMaidSelectBehaviour;  // found when needed
  engine::Ref<engine::AudioSource> voiceAudioSource;
  std::vector<std::string> dispatchEntry;

  void Awake() override;
  void Start() override;

  void SetView();
  void TimerButtonClicked();
  void SelectDispatchedMaids();
  DispatchDataModel* MissionDataModel() const override { return dispatchDataModel.Get(); }
  void OnDispatchStarted(const std::vector<std::string>& maidNames) override;
  void OnDispatchRestarted();
  bool EntryVerified() const;

  void DispatchStartCallback();
  void RewardDispatchCallback(const std::vector<DispatchReward>& rewards);
  void SetRewardsPanel();
  void AddRewards(const std::vector<DispatchReward>& rewards);
  void OnTimerFinished();

  // A start or reward request has been sent and not answered yet.
  bool requestPending() const { return requestPending_; }

 private:
  void FindPopup();
  const std::string& TitleKey() const;
  bool Running() const;
  std::vector<std::string> RunningMaids() const;
  void SendStart();
  // Figure i shows entry maid i when the numbers match, else the mismatch box.
  void ShowFigures();
  void PlayVoice(bool start);
  void RaiseQuestEvent(const char* eventName);

  bool requestPending_ = false;
};

class DispatchConfirmPopupBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(DispatchConfirmPopupBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> confirmPopup;
  std::vector<engine::Ref<engine::Image>> images;
  std::vector<engine::Ref<engine::Text>> rewardCounts;
  engine::Ref<DispatchViewBehaviour> popupOpener;

  // Pictures beyond the popup's images are left out (a log line).
  void ShowPopup(const std::vector<engine::Sprite*>& sprites, const std::vector<uint32_t>& counts,
                 DispatchViewBehaviour* opener);
  void Again();
};

}  // namespace Vestrel
