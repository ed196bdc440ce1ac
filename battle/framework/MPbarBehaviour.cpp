/*
 * Counts a maid's MP and shows it on a slider; a second small type copies an animated color to the
 * ultimate illustration's image.
 */
#include "battle/framework/MPbarBehaviour.h"

#include <algorithm>
#include <cstdint>

#include "data/BattleNumber.h"
#include "engine/core/GameObject.h"

namespace Vestrel {

VESTREL_TYPE(MPbarBehaviour) { type.Field("currentMP", &MPbarBehaviour::currentMP); }

VESTREL_TYPE(UltimateIllustBehaviour) {
  type.Field("image", &UltimateIllustBehaviour::image);
  type.Field("color", &UltimateIllustBehaviour::color);
}

void MPbarBehaviour::FindSlider() {
  if (!slider) slider = gameObject()->GetComponentInChildren<engine::Slider>(true);
}

bool MPbarBehaviour::GainMP(int32_t gainedMP) {
  FindSlider();
  // Summed in 64 bits and clamped, because the count has no cap and a 32-bit sum could overflow.
  const int64_t sum = static_cast<int64_t>(currentMP) + gainedMP;
  currentMP = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  SetValue(static_cast<float>(currentMP) * 0.01f);
  // True on each gain while full, not only on crossing: 90 + 15 gives 105 and true, 5 more gives
  // true again.
  return currentMP >= FULL_MP;
}

void MPbarBehaviour::Initialize() {
  FindSlider();
  StopAllRoutines();
  SetValue(0);
  currentMP = 0;
}

void UltimateIllustBehaviour::Awake() {
  if (!image) image = GetComponent<engine::Image>();
}

void UltimateIllustBehaviour::Update() {
  if (engine::Image* shown = image.Get()) shown->SetColor(color);
}

}  // namespace Vestrel
