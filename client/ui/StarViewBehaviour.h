#pragma once
// The three star rows.
//
// StarViewBehaviour: ShowStars(max, value) adds `value` copies of the interface bundle's template
// "FullStar" and then `max` - `value` of "BlankStar" as children; `value` > `max` writes a debug
// line and shows nothing, and a missing template shows nothing with an error line. Disabling the
// row destroys its children, so the next ShowStars starts empty.

#include <cstdint>

#include "engine/core/Behaviour.h"

namespace Vestrel {

class StarViewBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(StarViewBehaviour, engine::Behaviour)
 public:
  static constexpr const char* FULL_STAR = "FullStar";
  static constexpr const char* BLANK_STAR = "BlankStar";

  void ShowStars(uint32_t max, uint32_t value);
  void OnDisable() override;
};

}  // namespace Vestrel
