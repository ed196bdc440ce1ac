/*
 * Fills in a toast and plays its animation. Both Set overloads change the icon and then pass the
 * amount to Show, which writes the text and fires the trigger. Each reference is checked before
 * use, so a toast lacking an image, text or animator still shows the rest.
 */
#include "client/ui/YouveGotBehaviour.h"

#include <cstdlib>
#include <string>

#include "client/scene/AnimatorResources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Vestrel {

// Widened to 64 bits because the lowest int32_t, -2147483648, has no positive counterpart in 32
// bits.
std::string YouveGotBehaviour::AmountText(int32_t amount) {
  int64_t value = amount;
  return (value < 0 ? "-" : "+") + std::to_string(value < 0 ? -value : value);
}

void YouveGotBehaviour::Set(std::string_view type, int32_t amount) {
  // Stays null for an unknown type, which leaves the image untouched while the amount is still
  // shown.
  const engine::Ref<engine::Sprite>* chosen = nullptr;
  if (type == "commandPower")
    chosen = &cp;
  else if (type == "attackPower")
    chosen = &at;
  else if (type == "silver")
    chosen = &silver;
  else if (type == "garnet")
    chosen = &garnet;
  if (chosen)
    if (engine::Image* i = image.Get()) i->SetSprite(chosen->Get());
  Show(amount);
}

void YouveGotBehaviour::Set(engine::Sprite* sprite, int32_t amount) {
  if (engine::Image* i = image.Get()) {
    i->SetSprite(sprite);
    i->SetNativeSize();
  }
  Show(amount);
}

void YouveGotBehaviour::SetHalfSize(engine::Sprite* sprite, int32_t amount) {
  Set(sprite, amount);
  if (engine::Image* i = image.Get()) i->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
}

void YouveGotBehaviour::Show(int32_t amount) {
  if (engine::Text* text = amountText.Get()) text->SetText(AmountText(amount));
  if (engine::Animator* a = animator.Get()) {
    // The controller has to be in place before the trigger is set.
    AnimatorResources::Attach(a, CONTROLLER);
    a->SetTrigger(SHOW_TRIGGER);
  }
}

VESTREL_TYPE(YouveGotBehaviour) {
  type.Field("cp", &YouveGotBehaviour::cp);
  type.Field("at", &YouveGotBehaviour::at);
  type.Field("silver", &YouveGotBehaviour::silver);
  type.Field("garnet", &YouveGotBehaviour::garnet);
  type.Field("image", &YouveGotBehaviour::image);
  type.Field("animator", &YouveGotBehaviour::animator);
  type.Field("amountText", &YouveGotBehaviour::amountText);
}

}  // namespace Vestrel
