#pragma once
// The result screens of the battles.
//
// BattleResultViewManager: the base every mode's screen extends. At its start step it listens to
// Win, Lose and its back button, takes the roster of "GameManager" and the squad's unit keys
// (`maidEntry`) and loads "winSound" and "defeatSound" from the interface bundle. A win shows the
// panel with the animation trigger "Victory" and the win sound, a loss "Defeat" and its sound. The
// four operations are virtual, in this order: StartStep, OnStageClear, OnGameOver,
// OnBackButtonPressed.
//
// PVEResultViewBehaviour: the story battle's screen. After a win it waits for the logger's verdict
// (the next frame); a good log gets its stars (StarCounter, the clock "Timer"), the counters and
// BattleController::End; the reply records the clear (the better stars kept), credits the silver,
// the rest of the command power, the player EXP, the squad's intimacy (at most 100), the garnets
// of the new stars, raises the quests and shows and stores the rewards. A rejected log goes to
// SaveBattleNotValidLog and nothing is granted. A loss shows "FailedCanvas" and raises "stageLose".

#include <cstdint>
#include <string>
#include <vector>

#include "battle/flow/BattleResultParts.h"
#include "client/net/controllers/BattleController.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class BattleLogger;
class Party;
class SlidingNumberCounter;
class StageDataModel;

class BattleResultViewManager : public engine::Behaviour {
  VESTREL_OBJECT(BattleResultViewManager, engine::Behaviour)
 public:
  static constexpr const char* INTERFACE_BUNDLE = "uibundle";

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::AudioSource> sfxAudioSource;
  engine::Ref<BattleLogger> battleLogger;
  engine::Ref<engine::GameObject> gameManager;
  engine::Ref<Party> party;
  std::vector<std::string> maidEntry;
  engine::Ref<engine::AudioClip> winSoundClip;
  engine::Ref<engine::AudioClip> loseSoundClip;

  void Start() override { StartStep(); }
  virtual void StartStep();
  virtual void OnStageClear();
  virtual void OnGameOver();
  virtual void OnBackButtonPressed() {}

  // Reward i into slot i of `images` and `counts` (thumbnail at native size, the count, empty for
  // 1); rewards past the slots are logged and shown nowhere.
  static void ShowLootIn(const std::vector<engine::Ref<engine::Image>>& images,
                         const std::vector<engine::Ref<engine::Text>>& counts,
                         const std::vector<Client::Models::BattleReward>& rewards);
  // Every reward into the local caches (the server has granted them already).
  static void StoreRewards(const std::vector<Client::Models::BattleReward>& rewards);

 protected:
  // The interface bundle's sound `name`, or null with a debug error naming it.
  static engine::AudioClip* LoadSound(const std::string& name);
  void PlayOnce(engine::AudioClip* clip, const char* name);
  void ShowPanel(const char* trigger);
};

class PVEResultViewBehaviour : public BattleResultViewManager {
  VESTREL_OBJECT(PVEResultViewBehaviour, BattleResultViewManager)
 public:
  using BattleResult = Client::Controllers::BattleController::BattleResult;

  std::vector<engine::Ref<engine::GameObject>> stars;
  std::vector<engine::Ref<engine::Image>> itemImages;
  std::vector<engine::Ref<engine::Text>> itemCounts;
  engine::Ref<SlidingNumberCounter> silverText;
  engine::Ref<SlidingNumberCounter> expText;
  engine::Ref<engine::Text> levelText;
  const StageDataModel* stage = nullptr;
  int32_t startMaidCount = 0;
  engine::Ref<TimerView> timerView;
  uint32_t starCount = 0;
  // The garnets of the new stars, computed at the verdict and credited with the end reply.
  uint32_t starGarnets = 0;

  void StartStep() override;
  void OnStageClear() override;
  void OnGameOver() override;
  void OnBackButtonPressed() override;

  engine::Routine WaitUntilResultAndProceed();
  void EndBattleCallback(const BattleResult& result);
  void SaveBattleNotValidLogCallback(const std::string& reply);
  void ShowLoot(const std::vector<Client::Models::BattleReward>& rewards);
  void AddRewards(const std::vector<Client::Models::BattleReward>& rewards);

  // The quest event of the ten stages that have one, or empty.
  static std::string StageEvent(const std::string& stageId);

 private:
  std::string StageId() const;
  void RaiseQuests(const std::vector<std::string>& eventNames);
};

}  // namespace Vestrel
