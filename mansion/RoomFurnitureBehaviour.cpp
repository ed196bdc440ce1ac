/*
 * Drives a furniture piece on screen together with its reward bubble and its info bar. Set stores
 * the definition and record, then either makes the bubble or starts a routine that tests for
 * readiness; a use sends a request, and its reply applies the reward, removes the bubble and
 * starts the waiting again. A tap creates or reuses the info bar, whose own routines fade it and
 * refresh the remaining time. The owned piece's useTime in MyInfo links the two sides: the reply
 * writes it, and both the readiness test and the bar read it. Routines and callbacks fetch their
 * references again after a wait, since objects may be gone by then.
 */
#include "mansion/RoomFurnitureBehaviour.h"

#include <cmath>
#include <cstdio>

#include "client/net/ErrorHandler.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/FurnitureDataModel.h"
#include "data/definitions/ItemDataModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lobby/QuestCompletePopupBehaviour.h"
#include "lobby/RewardApplication.h"
#include "mansion/Mansion.h"
#include "mansion/MansionShop.h"

namespace Vestrel {

namespace {

using Client::MyInfo;
using Client::Controllers::MansionController;

// The reward item's picture, or null.
engine::Sprite* RewardThumbnail(const FurnitureDataModel& definition) {
  const ItemDataModel* item = definition.reward.item.Get();
  return item ? item->thumbnail.Get() : nullptr;
}

// Accepts a null definition, so callers can pass an unresolved reference straight in.
bool HasRewardItem(const FurnitureDataModel* definition) {
  return definition && definition->reward.item.Get() != nullptr;
}

// "Canvas"'s child of that name, shown; null when the scene lacks it.
engine::GameObject* ShowPopup(std::string_view name) {
  engine::GameObject* canvas = engine::GameObject::Find("Canvas");
  engine::GameObject* popup = canvas ? canvas->FindChild(name) : nullptr;
  if (!popup) {
    engine::Log::Error("RoomFurniture: the scene has no \"" + std::string(name) +
                       "\" below \"Canvas\"");
    return nullptr;
  }
  popup->SetActive(true);
  return popup;
}

// Gives the child the parent's sign so that the two cancel out: below a parent at x scale -1, a
// child of 0.5 becomes -0.5 and still appears unmirrored. The absolute value makes repeated calls
// harmless, and a parent scale of 0 counts as positive.
void MirrorWithParent(engine::Transform* t) {
  engine::Transform* parent = t->parent();
  if (!parent) return;
  engine::Vector3 scale = t->localScale();
  const float sign = parent->localScale().x < 0 ? -1.0f : 1.0f;
  scale.x = std::fabs(scale.x) * sign;
  t->SetLocalScale(scale);
}

}  // namespace

void UseFurnitureBubbleBehaviour::Set(engine::Sprite* sprite, float furnitureSpriteCenterY) {
  if (engine::Image* image = rewardImage.Get()) image->SetSprite(sprite);
  if (engine::Canvas* c = canvas.Get()) c->SetWorldCamera(engine::Camera::main());
  engine::Vector3 p = transform()->position();
  // Only the height changes; x and z stay where the instance was placed. A sprite centre at 2 with
  // the default height of 5 puts the bubble at y = 7.
  p.y = furnitureSpriteCenterY + heightAboveSprite;
  transform()->SetPosition(p);
  position = p;
  SetLocalScale();
}

void UseFurnitureBubbleBehaviour::SetLocalScale() { MirrorWithParent(transform()); }

bool RoomFurnitureBehaviour::IsReady(const FurnitureDataModel& definition,
                                     const Client::Models::Mansion::Furniture& piece,
                                     const engine::DateTime& now) {
  if (!HasRewardItem(&definition)) return false;
  if (!piece.useTime) return true;
  // With a use at 12:00:00 and a length of 60, the piece is not ready at 12:01:00 exactly, only
  // after it.
  return piece.useTime->AddSeconds(definition.rewardTimeLength) < now;
}

void RoomFurnitureBehaviour::Set(FurnitureDataModel* definition,
                                 const Client::Models::Mansion::RoomFurniture& record) {
  // Both fields must be filled before the branches below, because MakeUseBubble and
  // MakeBubbleWhenReady read them instead of taking arguments.
  furnitureDataModel_ = engine::Ref<FurnitureDataModel>(definition);
  roomFurniture_ = record;
  const Client::Models::Mansion::Furniture* piece =
      MyInfo::MyMansion ? MyInfo::MyMansion->GetFurniturePiece(record.furnitureId) : nullptr;
  // A piece without a reward item, or one missing from the player's mansion, gets neither bubble
  // nor waiting routine, but it still answers taps.
  if (HasRewardItem(definition) && piece) {
    if (IsReady(*definition, *piece, MyInfo::NowTime())) {
      MakeUseBubble();
    } else {
      waiting_ = StartRoutine(MakeBubbleWhenReady());
    }
  }
  clickEvent.Add(this, &RoomFurnitureBehaviour::OnClicked);
}

void RoomFurnitureBehaviour::SetSortingOrder() {
  engine::SpriteRenderer* sprite = spriteRenderer.Get();
  if (!sprite) return;
  engine::Transform* t = transform();
  const engine::Vector3 p = t->position();
  // The cast cuts towards zero, and a lower y gives a higher order: y = 1.5 sorts at 10 - 150 =
  // -140 and y = -1.5 at 160, so pieces lower in the room are drawn in front. A wall decoration at
  // y = 2 gets -1200.
  const int depth = static_cast<int>(p.y * 100.0f);
  const FurnitureDataModel* definition = furnitureDataModel_.Get();
  if (definition && definition->category == "WALL_DECO") {
    sprite->SetSortingOrder(-1000 - depth);
    engine::Vector3 scale = t->localScale();
    if (p.x > 0) {
      // Replaces the whole x scale, not just its sign, so a wall decoration loses any other width
      // factor here.
      scale.x = 1;
    } else if (p.x < 0) {
      scale.x = -1;
    }
    t->SetLocalScale(scale);
    return;
  }
  sprite->SetSortingOrder(10 - depth);
}

// Polls instead of sleeping for the full length, so a changed useTime or record counts at the next
// test. It ends when the bubble is due, or when the definition or the owned piece can no longer be
// found.
engine::Routine RoomFurnitureBehaviour::MakeBubbleWhenReady() {
  if (!HasRewardItem(furnitureDataModel_.Get())) co_return;
  while (true) {
    engine::WaitForSecondsRealtime second(1);
    co_await second;
    const FurnitureDataModel* definition = furnitureDataModel_.Get();
    const Client::Models::Mansion::Furniture* piece =
        MyInfo::MyMansion ? MyInfo::MyMansion->GetFurniturePiece(roomFurniture_.furnitureId)
                          : nullptr;
    if (!definition || !piece) co_return;
    if (IsReady(*definition, *piece, MyInfo::NowTime())) {
      // A bubble may already exist by now, and a second one would replace the reference and leave
      // the first on screen.
      if (!useFurnitureBubbleBehaviour) MakeUseBubble();
      co_return;
    }
  }
}

void RoomFurnitureBehaviour::MakeUseBubble() {
  const FurnitureDataModel* definition = furnitureDataModel_.Get();
  engine::GameObject* bubbleTemplate = LoadedData::FindUIPrefab(BUBBLE_TEMPLATE);
  if (!definition || !bubbleTemplate) {
    if (!bubbleTemplate)
      engine::Log::Error("RoomFurniture: no UI template \"UseFurnitureBubblePrefab\"");
    return;
  }
  // Instantiated below the piece, so the bubble moves with it and inherits its mirroring, which
  // the bubble's Set then cancels.
  engine::GameObject* bubble = engine::Instantiate(*bubbleTemplate, transform());
  auto* behaviour = bubble->GetComponent<UseFurnitureBubbleBehaviour>();
  if (!behaviour) {
    // An instance without the behaviour could be neither filled nor tracked, so it is removed
    // again.
    engine::Destroy(bubble);
    return;
  }
  useFurnitureBubbleBehaviour = engine::Ref<UseFurnitureBubbleBehaviour>(behaviour);
  const engine::SpriteRenderer* sprite = spriteRenderer.Get();
  // Uses the sprite's centre in the world, as the piece's own origin may lie elsewhere; without a
  // sprite the origin's height has to do.
  const float centerY = sprite ? sprite->bounds().center.y : transform()->position().y;
  behaviour->Set(RewardThumbnail(*definition), centerY);
  if (engine::Button* button = behaviour->useButton.Get())
    button->onClick().Add(this, &RoomFurnitureBehaviour::OnUseButtonClicked);
}

void RoomFurnitureBehaviour::OnUseButtonClicked() {
  if (useInFlight_) return;  // a second tap before the reply
  useInFlight_ = true;
  LoadingCanvasBehaviour::ShowCanvas();
  // The reply can arrive after the piece is destroyed, so the callbacks hold this reference rather
  // than a bare pointer.
  engine::Ref<RoomFurnitureBehaviour> self(this);
  StartRoutine(MansionController::UseFurniture(
      roomFurniture_.furnitureId,
      [self](const MansionController::FurnitureReward& reward) {
        if (RoomFurnitureBehaviour* piece = self.Get()) {
          piece->UseFurnitureCallback(reward);
        } else {
          // UseFurnitureCallback normally hides the overlay; with the piece gone it has to happen
          // here, or the overlay would stay up.
          LoadingCanvasBehaviour::HideCanvas();
        }
      },
      [self](const Client::Utils::RequestError& error) {
        // Frees the button for another try; the bubble is still there because only a successful
        // reply removes it.
        if (RoomFurnitureBehaviour* piece = self.Get()) piece->useInFlight_ = false;
        Client::Utils::ErrorHandler::UseFurnitureErrorHandler(error);
      }));
}

void RoomFurnitureBehaviour::UseFurnitureCallback(
    const MansionController::FurnitureReward& reward) {
  useInFlight_ = false;
  LoadingCanvasBehaviour::HideCanvas();
  RewardApplication::Apply(GrantedReward::From(reward), RewardApplication::MailSlot());
  if (UseFurnitureBubbleBehaviour* bubble = useFurnitureBubbleBehaviour.Get()) {
    bubble->gameObject()->SetActive(false);
    engine::Destroy(bubble->gameObject());
  }
  // Emptied so that MakeBubbleWhenReady sees no bubble and can make the next one.
  useFurnitureBubbleBehaviour = {};
  if (engine::GameObject* popup = ShowPopup(REWARD_POPUP))
    if (auto* shown = popup->GetComponent<QuestCompletePopupBehaviour>())
      shown->Set(reward.Category, reward.Type, reward.Count);
  // Must come before the waiting restarts: with the old useTime the piece would test as ready a
  // second later and show a new bubble.
  if (MyInfo::MyMansion)
    if (auto* piece = MyInfo::MyMansion->GetFurniturePiece(roomFurniture_.furnitureId))
      piece->useTime = MyInfo::NowTime();
  // Ends an earlier waiting routine, so only one polls for this piece.
  StopRoutine(waiting_);
  waiting_ = StartRoutine(MakeBubbleWhenReady());
}

void RoomFurnitureBehaviour::OnClicked() {
  if (engine::Time::timeScale() == 0) return;
  // The bar is built once and kept; later taps skip to the three calls at the end, which show it
  // again and restart its routines.
  if (!infoBarBehaviour) {
    engine::GameObject* barTemplate = LoadedData::FindUIPrefab(INFO_BAR_TEMPLATE);
    if (!barTemplate) {
      engine::Log::Error("RoomFurniture: no UI template \"RoomFurnitureInfoBar\"");
      return;
    }
    engine::GameObject* bar = engine::Instantiate(*barTemplate, transform());
    auto* behaviour = bar->GetComponent<RoomFurnitureInfoBarBehaviour>();
    if (!behaviour) {
      engine::Destroy(bar);
      return;
    }
    infoPanelInstance = engine::Ref<engine::GameObject>(bar);
    infoBarBehaviour = engine::Ref<RoomFurnitureInfoBarBehaviour>(behaviour);
    behaviour->Initialize(this);
  }
  // Activation comes first because UpdateSliderValue runs only while the bar is active and
  // enabled, and the fade loop has the same condition.
  infoPanelInstance->SetActive(true);
  infoBarBehaviour->FadeOut();
  infoBarBehaviour->StartUpdatingSliderValue();
}

void RoomFurnitureBehaviour::OnDestroy() { clickEvent.Clear(); }

// Tests the largest unit first: 90061 seconds gives "01d:01h:01m:01s", 3725 gives "01h:02m:05s"
// and 45 gives "00m:45s". Exactly 0 gives "00m:00s"; just negative values give "0:00".
std::string RoomFurnitureInfoBarBehaviour::RemainingTimeText(double remainingSeconds) {
  if (remainingSeconds < 0) return "0:00";
  const engine::TimeSpan span = engine::TimeSpan::FromSeconds(remainingSeconds);
  char text[64];
  if (span.Days() >= 1) {
    std::snprintf(text, sizeof text, "%02dd:%02dh:%02dm:%02ds", span.Days(), span.Hours(),
                  span.Minutes(), span.Seconds());
  } else if (span.Hours() >= 1) {
    std::snprintf(text, sizeof text, "%02dh:%02dm:%02ds", span.Hours(), span.Minutes(),
                  span.Seconds());
  } else {
    std::snprintf(text, sizeof text, "%02dm:%02ds", span.Minutes(), span.Seconds());
  }
  return text;
}

void RoomFurnitureInfoBarBehaviour::Awake() {
  if (auto* c = gameObject()->GetComponent<engine::Canvas>())
    c->SetWorldCamera(engine::Camera::main());
  if (engine::Button* button = infoButton.Get())
    button->onClick().Add(this, &RoomFurnitureInfoBarBehaviour::OnInfoButtonClicked);
}

// The reference has to be set first, since StartUpdatingSliderValue reaches the definition and the
// record through it.
void RoomFurnitureInfoBarBehaviour::Initialize(RoomFurnitureBehaviour* piece) {
  roomFurnitureBehaviour = engine::Ref<RoomFurnitureBehaviour>(piece);
  SetLocalScale();
  StartUpdatingSliderValue();
}

void RoomFurnitureInfoBarBehaviour::SetLocalScale() { MirrorWithParent(transform()); }

void RoomFurnitureInfoBarBehaviour::FadeOut() {
  // Without this stop, a fade from an earlier tap would go on lowering the alpha that the new one
  // has just set to 1.
  StopRoutine(fade_);
  fade_ = StartRoutine(Fade());
}

engine::Routine RoomFurnitureInfoBarBehaviour::Fade() {
  engine::CanvasGroup* group = canvasGroup.Get();
  if (!group) co_return;
  group->SetAlpha(1);
  engine::WaitForSecondsRealtime second(1);
  co_await second;
  while (isActiveAndEnabled() && canvasGroup && canvasGroup->alpha() > 0) {
    // At 5 per second, the fade from 1 to 0 takes about 0.2 seconds.
    canvasGroup->SetAlpha(canvasGroup->alpha() - 5 * engine::Time::deltaTime());
    co_await engine::NextFrame();
  }
  // Also corrects an alpha that the last step took below 0, and finishes the fade at once when the
  // bar was deactivated during it.
  if (canvasGroup) canvasGroup->SetAlpha(0);
}

// Chooses between three displays: no reward item hides the fill image, a piece with a useTime gets
// the routine that refreshes every second, and one never used (or not found) shows a full bar with
// "0:00".
void RoomFurnitureInfoBarBehaviour::StartUpdatingSliderValue() {
  RoomFurnitureBehaviour* piece = roomFurnitureBehaviour.Get();
  const FurnitureDataModel* definition = piece ? piece->furnitureDataModel() : nullptr;
  if (!HasRewardItem(definition)) {
    if (engine::Image* fill = timeFillImage.Get()) fill->gameObject()->SetActive(false);
    return;
  }
  const Client::Models::Mansion::Furniture* owned =
      MyInfo::MyMansion ? MyInfo::MyMansion->GetFurniturePiece(piece->roomFurniture().furnitureId)
                        : nullptr;
  if (owned && owned->useTime) {
    engine::Log::Debug(owned->useTime->ToString() + "&&&" + MyInfo::NowTime().ToString() + "&&&&" +
                       std::to_string(piece->roomFurniture().furnitureId));
    StopRoutine(update_);
    // The routine keeps its own copy of useTime, so a use made while the bar is running shows only
    // after this method is called again, as the next tap does.
    update_ = StartRoutine(UpdateSliderValue(*owned->useTime, definition->rewardTimeLength));
    return;
  }
  if (engine::Image* fill = timeFillImage.Get()) fill->SetFillAmount(1);
  if (engine::Text* text = remainingTimeText.Get()) text->SetText("0:00");
}

void RoomFurnitureInfoBarBehaviour::ShowAt(const engine::DateTime& useTime, float rewardTimeLength,
                                           const engine::DateTime& now) {
  // Ten million ticks make one second. With 15 seconds elapsed of 60, the fill is 0.25 and the
  // text "00m:45s"; after 70 seconds the fill stays at 1 and the text is "0:00".
  const double elapsed = static_cast<double>((now - useTime).Ticks()) / 1e7;
  // A length of 0 is always past: full, nothing remaining.
  const double fill = rewardTimeLength > 0 ? elapsed / rewardTimeLength : 1.0;
  if (engine::Image* image = timeFillImage.Get())
    image->SetFillAmount(static_cast<float>(std::fmin(fill, 1.0)));
  if (engine::Text* text = remainingTimeText.Get())
    text->SetText(RemainingTimeText(rewardTimeLength - elapsed));
}

// Goes on after the time has run out, showing a full bar, and ends only when the bar is inactive
// or disabled; the next tap starts a new one.
engine::Routine RoomFurnitureInfoBarBehaviour::UpdateSliderValue(engine::DateTime useTime,
                                                                 float rewardTimeLength) {
  RoomFurnitureBehaviour* piece = roomFurnitureBehaviour.Get();
  bool flipped = piece && piece->roomFurniture().flipped;
  while (isActiveAndEnabled()) {
    ShowAt(useTime, rewardTimeLength, Client::MyInfo::NowTime());
    piece = roomFurnitureBehaviour.Get();
    // The piece can be mirrored while its bar is up. The bar's sign then no longer matches the
    // parent's, so it is set again, at most about a second late.
    if (piece && piece->roomFurniture().flipped != flipped) {
      SetLocalScale();
      flipped = piece->roomFurniture().flipped;
    }
    engine::WaitForSecondsRealtime second(1);
    co_await second;
  }
}

void RoomFurnitureInfoBarBehaviour::OnInfoButtonClicked() {
  RoomFurnitureBehaviour* piece = roomFurnitureBehaviour.Get();
  if (!piece) return;
  if (engine::GameObject* popup = ShowPopup(RoomFurnitureBehaviour::DETAILS_POPUP))
    if (auto* details = popup->GetComponent<FurnitureDetailsPopupBehaviour>())
      details->Set(piece->furnitureDataModel());
}

VESTREL_TYPE(UseFurnitureBubbleBehaviour) {
  type.Field("canvas", &UseFurnitureBubbleBehaviour::canvas);
  type.Field("speechBubbleImage", &UseFurnitureBubbleBehaviour::speechBubbleImage);
  type.Field("useButton", &UseFurnitureBubbleBehaviour::useButton);
  type.Field("rewardImage", &UseFurnitureBubbleBehaviour::rewardImage);
  type.Field("heightAboveSprite", &UseFurnitureBubbleBehaviour::heightAboveSprite);
}

// Only the sprite renderer is registered as a field; the references to the bubble and the info bar
// are filled at run time by MakeUseBubble and OnClicked.
VESTREL_TYPE(RoomFurnitureBehaviour) {
  type.Field("spriteRenderer", &RoomFurnitureBehaviour::spriteRenderer);
  type.Method("OnClicked", &RoomFurnitureBehaviour::OnClicked);
  type.Method("OnUseButtonClicked", &RoomFurnitureBehaviour::OnUseButtonClicked);
}

VESTREL_TYPE(RoomFurnitureInfoBarBehaviour) {
  type.Field("timeFillImage", &RoomFurnitureInfoBarBehaviour::timeFillImage);
  type.Field("remainingTimeText", &RoomFurnitureInfoBarBehaviour::remainingTimeText);
  type.Field("infoButton", &RoomFurnitureInfoBarBehaviour::infoButton);
  type.Field("canvasGroup", &RoomFurnitureInfoBarBehaviour::canvasGroup);
  type.Method("OnInfoButtonClicked", &RoomFurnitureInfoBarBehaviour::OnInfoButtonClicked);
}

}  // namespace Vestrel
