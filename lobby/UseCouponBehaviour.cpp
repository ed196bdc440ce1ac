/*
 * Turns a typed code into one server request and then into applied rewards and a picture of the
 * first of them. Awake ties the button's state to the input text; a tap checks the code, raises
 * `requesting` and the overlay, and starts the request. Success comes back through
 * UseCouponCallback, which applies the rewards and opens the box whose callback leads to
 * ShowYouveGot. Since the request and the box can outlive the component, their callbacks hold an
 * engine::Ref and test it before use.
 */
#include "lobby/UseCouponBehaviour.h"

#include "client/net/ErrorHandler.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/ui/YouveGotBehaviour.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ChipDataModel.h"
#include "data/definitions/ItemDataModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "lobby/RewardApplication.h"
#include "lobby/SetMasterNameBehaviour.h"

namespace Vestrel {

namespace {
using Client::Controllers::CouponController;
}  // namespace

void UseCouponBehaviour::Awake() {
  button = engine::Ref<engine::Button>(gameObject()->GetComponent<engine::Button>());
  if (engine::Button* own = button.Get()) {
    own->onClick().Add(this, &UseCouponBehaviour::OnButtonClick);
    own->SetInteractable(false);
  }
  if (engine::InputField* input = inputField.Get()) {
    input->onValueChanged().Add(this, &UseCouponBehaviour::OnInputValueChanged);
    // Called once by hand so that text already in the field enables the button; without an input
    // field it stays disabled.
    OnInputValueChanged(input->text());
  }
}

void UseCouponBehaviour::OnInputValueChanged(std::string text) {
  if (engine::Button* own = button.Get()) own->SetInteractable(!text.empty());
}

void UseCouponBehaviour::OnButtonClick() {
  if (requesting) return;
  engine::InputField* input = inputField.Get();
  const std::string code = input ? input->text() : std::string();
  // A missing input field yields an empty code and ends in the same alert, before `requesting` or
  // the overlay is touched.
  if (code.empty() || !SetMasterNameBehaviour::FitsLimit(code, TOO_LONG_COUPON_NUMBER)) {
    AlertBoxCreator::CreateAlertBox("SETTINGS_USE_COUPON_NOT_VALID_ALERT_BOX");
    return;
  }
  requesting = true;
  LoadingCanvasBehaviour::ShowCanvas();
  engine::Ref<UseCouponBehaviour> self(this);
  StartRoutine(CouponController::Reward(
      code,
      [self](const CouponController::RewardCouponResult& result) {
        if (UseCouponBehaviour* coupon = self.Get()) {
          coupon->UseCouponCallback(result);
        } else {
          // The overlay raised before the request must come down even when the component is gone
          // and UseCouponCallback cannot run.
          LoadingCanvasBehaviour::HideCanvas();
        }
      },
      [self](const Client::Utils::RequestError& error) {
        // Lowering the flag lets the player try again after an error.
        if (UseCouponBehaviour* coupon = self.Get()) coupon->requesting = false;
        Client::Utils::ErrorHandler::UseCouponErrorHandler(error);
      }));
}

void UseCouponBehaviour::UseCouponCallback(const CouponController::RewardCouponResult& result) {
  requesting = false;
  LoadingCanvasBehaviour::HideCanvas();
  // The rewards are applied before the box opens, so the grant does not depend on the player
  // closing it.
  for (const CouponController::TakenCouponReward& reward : result.rewards)
    RewardApplication::Apply(GrantedReward::From(reward), RewardApplication::Coupon());
  if (result.rewards.empty()) {
    AlertBoxCreator::CreateAlertBox("USE_COUPON_SUCCESS_ALERT_BOX");
    return;
  }
  engine::Ref<UseCouponBehaviour> self(this);
  // Copied because `result` is only a reference and the box's callback may run after this method
  // has returned.
  CouponController::TakenCouponReward first = result.rewards.front();
  AlertBoxCreator::CreateAlertBox("USE_COUPON_SUCCESS_ALERT_BOX", [self, first] {
    if (UseCouponBehaviour* coupon = self.Get()) coupon->ShowYouveGot(first);
  });
}

void UseCouponBehaviour::ShowYouveGot(const CouponController::TakenCouponReward& reward) {
  engine::GameObject* announcementTemplate = LoadedData::FindUIPrefab(YOUVE_GOT);
  if (!announcementTemplate) {
    engine::Log::Error("coupon: no template \"YouveGot\" in the ui bundle");
    return;
  }
  engine::GameObject* announcement =
      engine::Instantiate(*announcementTemplate, settingCanvas.Get());
  announcement->SetActive(true);
  const std::string category = reward.Category.value_or("");
  engine::Sprite* picture = nullptr;
  if (category == "Item") {
    if (ItemDataModel* item = LoadedData::FindItemData(reward.Type))
      picture = item->thumbnail.Get();
  } else if (category == "Chip") {
    if (ChipDataModel* chip = LoadedData::FindChipData(reward.Type))
      picture = chip->thumbnail.Get();
  } else if (category == "Silver") {
    // Silver and Garnet are looked up under fixed item keys instead of the reward's Type; a lookup
    // that finds nothing leaves the picture null.
    if (ItemDataModel* item = LoadedData::FindItemData("MONEYITEM_SILVER"))
      picture = item->thumbnail.Get();
  } else if (category == "Garnet") {
    if (ItemDataModel* item = LoadedData::FindItemData("MONEYITEM_GARNET"))
      picture = item->thumbnail.Get();
  } else {
    engine::Log::Error(RewardApplication::NOT_IMPLEMENTED_LOG);
    return;
  }
  if (auto* got = announcement->GetComponent<YouveGotBehaviour>())
    got->SetHalfSize(picture, static_cast<int32_t>(reward.Count));
}

VESTREL_TYPE(UseCouponBehaviour) {
  type.Field("inputField", &UseCouponBehaviour::inputField);
  type.Field("settingCanvas", &UseCouponBehaviour::settingCanvas);
  type.Method("OnButtonClick", &UseCouponBehaviour::OnButtonClick);
}

}  // namespace Vestrel
