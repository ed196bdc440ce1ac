#pragma once
// The obelisk lobby (scene "ObeliskLobby"): one row per tower floor (0 to 21, shown 1 to 22).
//
// ObeliskLobbyCanvasBehaviour: at its start (time scale 1) it takes the row template
// "ObeliskFloorSlot" and every floor asset of the stage bundle, picks each floor's variant of the
// week from the obelisk seed (n = seed x (floor + 1) in 64 bits, k = digit sum of n mod the
// floor's variant count) and makes one row per floor with the asset "OF_<floor>_<k>". A floor
// without any variant, or whose chosen asset is missing, gets no row and a log line.
// ObeliskFloorSlotBehaviour: a row. Floor number + 1, the recommended level, the first five
// enemies' ghost sprites, the first reward, the effect's translation ("OBELISKEFFECT_<EFFECT>").
// Below the player's floor: the keeper figure, no challenge button; the player's floor: the
// challenge; above: the challenge not usable. The challenge, refused on Thursday 04:31-05:29 local
// time with an alert, opens the lobby's obelisk squad picker on the row's floor.
// ObeliskResetViewBehaviour: d, h, m until the weekly reset (Thursday 04:30 local time), every
// second of real time while enabled; in the morning window its label switches to the morning text
// for good.
// ScrollRectToClearedObeliskFloorBehaviour: two frames after the start, scrolls the floor list to
// the player's floor (none past the last floor): row P's share of the way from the first row to
// the last, from the bottom for a list laid out upwards, from the top for one laid out downwards.
// ObeliskButtonBehaviour: the lobby's entry button, usable once "Chapter1" is cleared; opens
// "ObeliskLobby" once the stage bundle is loaded.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collection/ItemSlotBehaviour.h"
#include "data/definitions/ObeliskFloorDataModel.h"
#include "engine/assets/DateTime.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class LocalizeBehaviour;
class ObeliskLobbyMaidSelectBehaviour;
class UISpineViewBehaviour;

class ObeliskLobbyCanvasBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ObeliskLobbyCanvasBehaviour, engine::Behaviour)
 public:
  static constexpr uint32_t OBELISK_FLOOR_COUNT = 22;
  static constexpr const char* FLOOR_SLOT = "ObeliskFloorSlot";

  engine::Ref<engine::GameObject> obeliskFloorParentTransform;
  engine::Ref<ObeliskLobbyMaidSelectBehaviour> obeliskLobbyMaidSelectBehaviour;
  engine::Ref<engine::GameObject> obeliskFloorSlot;
  std::vector<engine::Ref<ObeliskFloorDataModel>> totalObeliskFloorDataModels;

  void Start() override;
  // One row per floor from totalObeliskFloorDataModels (the variant chosen by the seed).
  void BuildRows();
  uint32_t GetStageCountOfFloor(uint32_t floorNumber) const;
  // The week's variant of `floor` among `count` variants, or nothing when there is none.
  static std::optional<uint32_t> ChooseVariant(uint32_t seed, uint32_t floor, uint32_t count);
  // The floor number of a floor asset's name (between the first and second "_"), if any.
  static std::optional<uint32_t> FloorOfName(const std::string& name);
};

class ObeliskFloorSlotBehaviour : public engine::Behaviour, public ISlotHandler {
  VESTREL_OBJECT(ObeliskFloorSlotBehaviour, engine::Behaviour)
 public:
  static constexpr size_t ENEMY_IMAGES = 5;

  std::vector<engine::Ref<engine::Image>> enemyImages;
  engine::Ref<ItemSlotBehaviour> itemSlot;
  engine::Ref<engine::Button> challengeButton;
  engine::Ref<UISpineViewBehaviour> uiSpineViewBehaviour;
  engine::Ref<engine::Text> floorText;
  engine::Ref<engine::Text> floorEffectText;
  engine::Ref<engine::Text> recommendedLevelText;
  engine::Ref<ObeliskFloorDataModel> obeliskFloor;
  uint32_t floorNum = 0;

  // The lobby screen the rows open the picker of; found again once its scene is gone.
  static engine::Ref<ObeliskLobbyCanvasBehaviour> obeliskLobbyCanvasBehaviour;

  void Set(ObeliskFloorDataModel* floor);
  uint32_t GetFloor() const;
  std::optional<std::string> GetKeeper() const;
  void OpenSelectMaidCanvas();
  void SlotClicked(ItemSlotBehaviour*) override {}

  // Thursday 04:31 to 05:29 local time: the weekly reset is running.
  static bool InMorningReset(const engine::DateTime& now);
};

class ObeliskResetViewBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ObeliskResetViewBehaviour, engine::Behaviour)
 public:
  static constexpr const char* MORNING_KEY = "OBELISK_MORNING_INITIALIZATION_DISPLAY_VIEW";

  struct Left {
    int32_t d = 0;
    int32_t h = 0;
    int32_t m = 0;
    bool operator==(const Left&) const = default;
  };

  int32_t d = 0;
  int32_t h = 0;
  int32_t m = 0;
  engine::Ref<LocalizeBehaviour> localizeBehaviour;

  void Awake() override;
  // What is left at local time `now` until the next reset (Thursday 04:30).
  static Left TimeLeft(const engine::DateTime& now);
  void RefreshOnce(const engine::DateTime& now);

 private:
  engine::Routine Refresh();
};

class ScrollRectToClearedObeliskFloorBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ScrollRectToClearedObeliskFloorBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::ScrollRect> scrollRect;
  std::vector<engine::Ref<engine::RectTransform>> children;
  float height = 0;
  float offset = 0;

  void Start() override;
  // False when there is no scroll view or no row (nothing is moved then).
  bool Initialize();
  // False (nothing moved) when the floor has no row.
  bool MoveToTargetFloor(uint32_t obeliskFloor);

 private:
  engine::Routine DoAfterSecondFrame();
};

class ObeliskButtonBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ObeliskButtonBehaviour, engine::Behaviour)
 public:
  void Awake() override;
  void OnObeliskButtonClicked();
};

}  // namespace Vestrel
