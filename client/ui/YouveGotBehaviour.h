#pragma once
// YouveGotBehaviour: the toast that shows what the player has just got after using an item: an
// icon, the amount ("+30", "-5") and the animator's "show" trigger.
//
// Set(type, amount) picks the icon by type: "commandPower" (cp), "attackPower" (at; the item
// screens use it for arena tickets), "silver", "garnet"; any other type keeps the icon shown.
// Set(sprite, amount) shows the given icon at its native size; SetHalfSize does the same at half
// scale.

#include <cstdint>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class YouveGotBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(YouveGotBehaviour, engine::Behaviour)
 public:
  static constexpr const char* SHOW_TRIGGER = "show";
  // The animator's controller unless the layout gave it one: fades the notice in and out again.
  static constexpr const char* CONTROLLER = "AnimatorControllers/YouveGot";

  engine::Ref<engine::Sprite> cp;
  engine::Ref<engine::Sprite> at;
  engine::Ref<engine::Sprite> silver;
  engine::Ref<engine::Sprite> garnet;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Text> amountText;

  void Set(std::string_view type, int32_t amount);
  void Set(engine::Sprite* sprite, int32_t amount);
  void SetHalfSize(engine::Sprite* sprite, int32_t amount);

  // "+30", "+0", "-5".
  static std::string AmountText(int32_t amount);

 private:
  void Show(int32_t amount);
};

}  // namespace Vestrel
