#pragma once
// UseCouponBehaviour: the coupon input of the settings. Its button is pressable exactly when the
// input holds text; a code longer than 50 UTF-16 units gets
// "SETTINGS_USE_COUPON_NOT_VALID_ALERT_BOX" and is not sent; any other is sent as typed
// (CouponController Reward, behind the overlay, once per tap: a second tap while it runs sends
// nothing). The granted rewards are applied by the coupon line of RewardApplication; the success
// box then announces the first one ("YouveGot" of the interface bundle, under `settingCanvas`). The
// input keeps its text either way.

#include <string>

#include "client/net/controllers/CouponController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class InputField;
class Transform;
}  // namespace engine

namespace Vestrel {

class UseCouponBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(UseCouponBehaviour, engine::Behaviour)
 public:
  static constexpr size_t TOO_LONG_COUPON_NUMBER = 50;  // UTF-16 units
  static constexpr const char* YOUVE_GOT = "YouveGot";

  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Transform> settingCanvas;
  engine::Ref<engine::Button> button;
  bool requesting = false;

  void Awake() override;
  void OnInputValueChanged(std::string text);
  void OnButtonClick();
  void UseCouponCallback(const Client::Controllers::CouponController::RewardCouponResult& result);
  void ShowYouveGot(const Client::Controllers::CouponController::TakenCouponReward& reward);
};

}  // namespace Vestrel
