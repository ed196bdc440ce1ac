#pragma once
// RoomFurnitureBehaviour: a furniture piece standing in the room on screen, made by the room
// scene from the mansion bundle's template named by its type.
//
// Use rewards: a piece whose definition's reward has an item is ready when its owned piece was
// never used, or when useTime + rewardTimeLength seconds is strictly before the server time
// (MyInfo::NowTime). A ready piece shows the bubble (UI template "UseFurnitureBubblePrefab");
// otherwise the piece tests every real second (also while the time scale is 0). The bubble's
// button sends MansionController::UseFurniture behind the loading overlay; the reply is credited
// by the mail's set of categories (RewardApplication; another category shows the error box
// "Reward category doesn't exist" and the steps go on), the bubble goes, the scene's
// "UseFurnitureRewardPopup" below "Canvas" shows the reward, useTime becomes now and the waiting
// starts again. A failure keeps the bubble and credits nothing.
//
// Depth: wall decorations ("WALL_DECO") sort at -1000 - trunc(y * 100) and face the side of the
// room they hang on (x scale +1 for x > 0, -1 for x < 0, kept at 0); other pieces at
// 10 - trunc(y * 100).
//
// A tap (clickEvent, raised by the room's touch handling) shows the info bar (UI template
// "RoomFurnitureInfoBar", made on the first tap) fully for a second, then it fades; it shows the
// remaining waiting time and opens "FurnitureDetailsPopup" from its info button. Nothing happens
// while the time scale is 0.

#include <cstdint>
#include <optional>
#include <string>

#include "client/net/controllers/MansionController.h"
#include "client/net/models/Mansion.h"
#include "data/definitions/FurnitureDataModel.h"
#include "engine/assets/DateTime.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class GameObject;
class Image;
class Sprite;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace Vestrel {

class FurnitureDataModel;
class RoomFurnitureInfoBarBehaviour;

class UseFurnitureBubbleBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(UseFurnitureBubbleBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Image> speechBubbleImage;
  engine::Ref<engine::Button> useButton;
  engine::Ref<engine::Image> rewardImage;
  engine::Vector3 position;
  // How far above the centre of the piece's sprite the bubble floats (world units).
  float heightAboveSprite = 5;

  void Set(engine::Sprite* sprite, float furnitureSpriteCenterY);
  // The x scale takes its absolute value with the sign of the parent piece's x scale.
  void SetLocalScale();
};

class RoomFurnitureBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(RoomFurnitureBehaviour, engine::Behaviour)
 public:
  static constexpr const char* BUBBLE_TEMPLATE = "UseFurnitureBubblePrefab";
  static constexpr const char* INFO_BAR_TEMPLATE = "RoomFurnitureInfoBar";
  static constexpr const char* REWARD_POPUP = "UseFurnitureRewardPopup";
  static constexpr const char* DETAILS_POPUP = "FurnitureDetailsPopup";

  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Event<> clickEvent;
  engine::Ref<UseFurnitureBubbleBehaviour> useFurnitureBubbleBehaviour;
  engine::Ref<engine::GameObject> infoPanelInstance;
  engine::Ref<RoomFurnitureInfoBarBehaviour> infoBarBehaviour;

  FurnitureDataModel* furnitureDataModel() const { return furnitureDataModel_.Get(); }
  const Client::Models::Mansion::RoomFurniture& roomFurniture() const { return roomFurniture_; }
  // The room scene's rewrite after a move or mirror.
  void SetRoomFurniture(const Client::Models::Mansion::RoomFurniture& record) {
    roomFurniture_ = record;
  }

  // Ready to be used at `now` (see above); false without a reward item.
  static bool IsReady(const FurnitureDataModel& definition,
                      const Client::Models::Mansion::Furniture& piece, const engine::DateTime& now);

  void Set(FurnitureDataModel* definition, const Client::Models::Mansion::RoomFurniture& record);
  void SetSortingOrder();
  void MakeUseBubble();
  engine::Routine MakeBubbleWhenReady();
  void OnClicked();
  void OnUseButtonClicked();
  void UseFurnitureCallback(const Client::Controllers::MansionController::FurnitureReward& reward);
  void OnDestroy() override;

 private:
  engine::Ref<FurnitureDataModel> furnitureDataModel_;
  Client::Models::Mansion::RoomFurniture roomFurniture_;
  engine::RoutineHandle waiting_;
  bool useInFlight_ = false;
};

class RoomFurnitureInfoBarBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(RoomFurnitureInfoBarBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Image> timeFillImage;
  engine::Ref<engine::Text> remainingTimeText;
  engine::Ref<engine::Button> infoButton;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<RoomFurnitureBehaviour> roomFurnitureBehaviour;

  // "0:00" below zero; else dd"d:"hh"h:"mm"m:"ss"s" from a day, hh"h:"mm"m:"ss"s" from an hour,
  // else mm"m:"ss"s" (whole days, hours 0..23, minutes, seconds of the span).
  static std::string RemainingTimeText(double remainingSeconds);

  void Awake() override;
  void Initialize(RoomFurnitureBehaviour* piece);
  void FadeOut();
  void StartUpdatingSliderValue();
  // Fill and text for `now`: elapsed / rewardTimeLength (at most full) and the remaining time.
  void ShowAt(const engine::DateTime& useTime, float rewardTimeLength, const engine::DateTime& now);
  void SetLocalScale();
  void OnInfoButtonClicked();

 private:
  engine::Routine Fade();
  engine::Routine UpdateSliderValue(engine::DateTime useTime, float rewardTimeLength);
  engine::RoutineHandle fade_;
  engine::RoutineHandle update_;
};

}  // namespace Vestrel
