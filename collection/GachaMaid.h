#pragma once
// The maid gacha of the supply screen, and the pull-button parts it shares with the chip gacha.
//
// GachaMaidBehaviour: pulls of 1 or 10 for 160 garnets or one maid ticket each. The loading
// overlay goes up before the request starts; one pull at a time (a second tap while one is under
// way, or while its reveal runs, sends nothing). The reply mirrors the payment, counts "gacha"
// once per pull, raises the wallet event, adds the maids and sets the item totals, then reveals
// the names (new maids, and the maid-core records "MAIDCORE_<NAME>" of repeats; the shared
// "MATERIAL_MAIDCORE" total is never revealed) one per tap in shuffled order. The result grid
// follows, whose maids owned before the pull, or already shown earlier in it, turn into maid
// cores after one second of real time. A name without a maid definition or an illustration is
// left out of the reveal and the grid with a log line. A refusal pays, adds and reveals nothing.
//
// The tutorial pull reveals "ROVEZOD" once the server granted her (a refused grant shows its box
// and no maid).
//
// GachaStarsBehaviour: the reveal's star row (its children, shown in child order).
// GachaOneButtonBehaviour: a one-pull button whose face shows the ticket when one is held.
// ReplaceGarnetWithGachaTicketBehaviour: shows the ticket or the garnet pull buttons by the tickets
// held, and hides the ten-pull buttons from 990 owned chips and all of them from 999.

#include <cstdint>
#include <string>
#include <vector>

#include "client/net/controllers/StoreController.h"
#include "client/state/MaidInstantiationData.h"
#include "collection/MaidPortraitButtonBehaviour.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Vestrel {

class ChangePlaylist;
class LocalizeBehaviour;

class GachaStarsBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(GachaStarsBehaviour, engine::Behaviour)
 public:
  void Awake() override;
  void SetStars(int count);

 private:
  std::vector<engine::Ref<engine::GameObject>> stars_;
};

class GachaMaidBehaviour : public engine::Behaviour, public IMaidSlotHandler {
  VESTREL_OBJECT(GachaMaidBehaviour, engine::Behaviour)
 public:
  static constexpr uint32_t GARNET_PRICE = 160;
  static constexpr const char* MAID_GACHA_TICKET = "MATERIAL_GACHATICKET_MAID";
  static constexpr const char* TUTORIAL_MAID = "ROVEZOD";
  static constexpr const char* MAID_CORE = "MATERIAL_MAIDCORE";
  static constexpr const char* QUEST_EVENT = "gacha";
  static constexpr const char* ANIMATOR_CONTROLLER = "AnimatorControllers/MaidGacha";
  static constexpr const char* JINGLE = "maidGacha";
  static constexpr const char* CORE_SOUND = "transitionToMaidCore";
  static constexpr const char* REVEAL_TRIGGER = "MaidGacha";
  static constexpr const char* RESULT_TRIGGER = "GachaMaidResult";
  static constexpr float CORE_DELAY_SECONDS = 1.0f;

  engine::Ref<engine::Image> illustSlot;
  engine::Ref<engine::Image> ultimateIllustSlot;
  engine::Ref<LocalizeBehaviour> maidNameText;
  engine::Ref<LocalizeBehaviour> maidCVText;
  engine::Ref<LocalizeBehaviour> maidGetText;
  engine::Ref<engine::GameObject> animatorObject;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::AudioSource> voiceAudioSource;
  engine::Ref<engine::GameObject> maidSlot;
  engine::Ref<engine::GameObject> resultMaidPanel;
  engine::Ref<GachaStarsBehaviour> gachaStarsBehaviour;
  engine::Ref<engine::AudioSource> gachaMaidSource;
  engine::Ref<ChangePlaylist> changePlayList;
  engine::Ref<engine::Button> againButton;
  std::vector<engine::Ref<engine::AudioClip>> maidGets;
  bool clickTrigger = false;
  int32_t currentCount = 0;
  std::vector<Client::MaidInstantiationData> ownedMaidsBackup;
  engine::Ref<engine::AudioClip> maidGachaClip;

  void Awake() override;

  void Gacha(int count);
  void TicketGacha(int count);
  void GachaAgain();
  void OnClick();
  void TutorialGacha();
  void SlotClicked(MaidPortraitButtonBehaviour* button) override;

  void GachaMaidCallback(const Client::Controllers::StoreController::GachaMaidResult& result);
  void GachaMaid10Callback(const Client::Controllers::StoreController::GachaMaidResult& result);
  void TicketGachaMaidCallback(const Client::Controllers::StoreController::GachaMaidResult& result);
  void TicketGachaMaid10Callback(
      const Client::Controllers::StoreController::GachaMaidResult& result);
  void TutorialGachaMaidCallback(int64_t id);

  // The names the reveal shows, in reply order (before the shuffle).
  static std::vector<std::string> RevealNames(
      const Client::Controllers::StoreController::GachaMaidResult& result);
  // The maid cores a repeated maid of this birth grade is worth (the server's reply is applied
  // instead; kept for the screens that tell it).
  static int GetMaidCoreCountOnDuplication(std::string_view maidKey);
  static void ShuffleList(std::vector<std::string>& list);
  static bool GotThisTime(const std::vector<std::string>& list, const std::string& name,
                          int searchIndex);
  bool HaveOwnedMaid(const std::string& maidKey) const;
  // The acquisition clip named after the maid ("Rovezod" or "RovezodGet"), matched exactly.
  engine::AudioClip* GetMaidGetAudioClip(const std::string& name) const;

  // A pull, the tutorial grant or a reveal is under way (taps on pull buttons do nothing).
  bool busy() const { return callUnderWay_ || revealing_; }
  // The images turning into maid cores after the last grid, and whether they have.
  const std::vector<engine::Ref<engine::Image>>& markedImages() const { return marked_; }

 private:
  using Result = Client::Controllers::StoreController::GachaMaidResult;
  void Send(int count, bool tickets);
  void CommonCallback();
  void ShowGacha(const Result& result);
  void SetResultMaidsView(const std::vector<std::string>& list);
  void ShowMaid(const std::string& name);
  engine::Routine Reveal(std::vector<std::string> names);
  engine::Routine ReplaceImages(std::vector<engine::Ref<engine::Image>> images);

  bool callUnderWay_ = false;
  bool revealing_ = false;
  std::vector<engine::Ref<engine::Image>> marked_;
};

class GachaOneButtonBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(GachaOneButtonBehaviour, engine::Behaviour)
 public:
  enum class GachaType : int32_t { maid = 0, chip = 1 };
  GachaType gachaType = GachaType::maid;

  void Start() override;
  std::string GetTicketName() const;
};

class ReplaceGarnetWithGachaTicketBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ReplaceGarnetWithGachaTicketBehaviour, engine::Behaviour)
 public:
  static constexpr size_t TEN_PULL_CHIP_LIMIT = 990;
  static constexpr size_t ONE_PULL_CHIP_LIMIT = 999;

  engine::Ref<engine::GameObject> garnet1Button;
  engine::Ref<engine::GameObject> ticket1Button;
  engine::Ref<engine::GameObject> garnet10Button;
  engine::Ref<engine::GameObject> ticket10Button;
  std::string ticketItemType;

  void Start() override;
  void OnDestroy() override;
  void Refresh();
};

}  // namespace Vestrel
