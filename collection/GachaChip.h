#pragma once
// The chip gacha of the supply screen: pulls of 1 or 10 for 90 garnets or one chip ticket each.
// The loading overlay goes up before the request; one pull at a time (a second tap while one is
// under way, or while its cards are turned, sends nothing). The reply mirrors the payment, counts
// "gacha" once, raises the wallet event, adds every chip to the inventory and deals the cards:
// one card shown at once, or face-down cards (six-star backs told apart) turned one per tap with
// a flip sound: 2 for a major-arcana chip, else 1 for six stars, else 0. A reply of another
// length than the pull deals cards for what came (as many as there are cards) and says so in the
// log. A refusal pays, adds and deals nothing.
//
// RandomSixStarsChipDisplayBehaviour: each time it is shown, a random six-star chip with its name
// and description; hidden when the catalogue holds none.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/net/models/Chip.h"
#include "data/definitions/ChipDataModel.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class ChangePlaylist;
class LocalizeBehaviour;

class GachaChipBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(GachaChipBehaviour, engine::Behaviour)
 public:
  static constexpr uint32_t GARNET_PRICE = 90;
  static constexpr const char* CHIP_GACHA_TICKET = "MATERIAL_GACHATICKET_CHIP";
  static constexpr const char* QUEST_EVENT = "gacha";
  static constexpr const char* ANIMATOR_CONTROLLER = "AnimatorControllers/ChipGacha";
  static constexpr const char* BACK_NORMAL = "chipBackNormal";
  static constexpr const char* BACK_SIX_STARS = "chipBackSixStars";
  static constexpr const char* FLIP_SOUND = "cardFlip";  // + 0, 1, 2
  static constexpr const char* FLIP = "Flip";

  engine::Ref<ChangePlaylist> changePlayList;
  engine::Ref<engine::Animator> animator;
  std::vector<engine::Ref<engine::Image>> cards;
  std::vector<engine::Ref<engine::Image>> cardBacks;
  engine::Ref<engine::AudioSource> gachaChipSource;
  engine::Ref<engine::SkeletonAnimation> skeletonGraphic;
  engine::Ref<engine::Button> againButton;
  int32_t currentCount = 0;
  bool clickTrigger = false;
  std::array<engine::Ref<engine::AudioClip>, 3> flipClips;
  engine::Ref<engine::Sprite> chipBackNormal;
  engine::Ref<engine::Sprite> chipBackSixStars;

  void Awake() override;

  void Gacha(int count);
  void TicketGacha(int count);
  void GachaAgain();
  void OnClick();

  void GachaChipCallback(const std::vector<Vestrel::Chip>& chips);
  void GachaChip10Callback(const std::vector<Vestrel::Chip>& chips);
  void TicketGachaChipCallback(const std::vector<Vestrel::Chip>& chips);
  void TicketGachaChip10Callback(const std::vector<Vestrel::Chip>& chips);

  engine::Sprite* GetChipBack(const ChipDataModel* chip) const;
  // 2 for a major-arcana chip, else 1 for six stars, else 0.
  static int FlipSound(const ChipDataModel* chip);

  bool busy() const { return callUnderWay_ || dealing_; }

 private:
  void Send(int count, bool tickets);
  void Paid(const std::vector<Vestrel::Chip>& chips, int count, bool tickets);
  void CommonCallback();
  engine::Routine Deal(std::vector<Vestrel::Chip> chips, int count);

  bool callUnderWay_ = false;
  bool dealing_ = false;
};

class RandomSixStarsChipDisplayBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(RandomSixStarsChipDisplayBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Image> chipImage;
  engine::Ref<engine::Text> chipTypeText;
  engine::Ref<LocalizeBehaviour> chipDescriptionLocalizeBehaviour;
  int32_t chipDescriptionValue = 0;

  void OnEnable() override;
  // The chip shown last (null before the first showing or when none could be).
  const ChipDataModel* shown() const { return shown_.Get(); }

 private:
  engine::Ref<ChipDataModel> shown_;
};

}  // namespace Vestrel
