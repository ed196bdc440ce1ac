#pragma once
// MPbarBehaviour: the MP gauge of a maid button. Full at 100 MP; the count has no upper limit
// (gains while full are still counted, and lost when the ultimate empties the gauge).

#include <cstdint>

#include "battle/framework/BarBehaviour.h"
#include "engine/ui/Image.h"

namespace Vestrel {

class MPbarBehaviour : public BarBehaviour {
  VESTREL_OBJECT(MPbarBehaviour, BarBehaviour)
 public:
  static constexpr int32_t FULL_MP = 100;

  int32_t currentMP = 0;

  // Adds the MP; the slider shows currentMP × 0.01. True when MP is now at least 100.
  bool GainMP(int32_t gainedMP);
  // Empties the gauge: its routines stopped, slider 0, MP 0.
  void Initialize();
  int32_t CurrentMp() const { return currentMP; }
  float SliderValue() const { return value(); }

 private:
  // The slider on this object or below it, when the template names none.
  void FindSlider();
};

// UltimateIllustBehaviour: the ultimate illustration's image takes `color` every frame, so that
// the illustration's animation fades and tints it through that field.
class UltimateIllustBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(UltimateIllustBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Image> image;
  engine::Color color{1, 1, 1, 1};

  void Awake() override;
  void Update() override;
};

}  // namespace Vestrel
