#pragma once
// CanvasGroup: settings for an element and everything under it. `alpha` multiplies the drawn
// alpha; `interactable` off makes the widgets below not interactable; `blocksRaycasts` off lets
// pointer rays pass through the graphics below (to what lies under them). A group with
// `ignoreParentGroups` does not inherit from the groups above it. A disabled group has no effect.

#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
  VESTREL_OBJECT(CanvasGroup, Behaviour)
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a);  // clamped to 0 .. 1
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

  // What the groups on `object` and above it allow.
  struct Effect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect EffectOn(const GameObject* object);
  // Folds this group into the effect inherited from above.
  Effect Combine(const Effect& inherited) const;

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
