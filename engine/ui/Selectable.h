#pragma once
// Selectable: the base of the widgets the player operates (Button, Toggle, Slider, Dropdown,
// InputField). It is interactable when its own flag is on and no canvas group above it turns
// interaction off. Its target graphic shows the state by a colour tint: normal, highlighted
// (pointer over it), pressed, disabled. The tint multiplies the graphic's own colour, which
// stays as set.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  VESTREL_OBJECT(Selectable, Behaviour)
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v);
  // The own flag, the canvas groups above, and an active, enabled component.
  bool IsInteractable() const;

  Graphic* targetGraphic() const { return targetGraphic_.Get(); }
  void SetTargetGraphic(Graphic* g) { targetGraphic_ = Ref<Graphic>(g); }

  Color normalColor() const { return normalColor_; }
  Color highlightedColor() const { return highlightedColor_; }
  Color pressedColor() const { return pressedColor_; }
  Color disabledColor() const { return disabledColor_; }
  void SetColors(Color normal, Color highlighted, Color pressed, Color disabled);

  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnSelect() override {}
  void OnDeselect() override {}

  void Awake() override;
  void OnEnable() override { UpdateVisual(); }
  void OnDisable() override;
  // Keeps the tint in step with canvas groups that change underneath.
  void LateUpdate() override { UpdateVisual(); }

 protected:
  void UpdateVisual();

 private:
  bool interactable_ = true;
  Ref<Graphic> targetGraphic_;
  Color normalColor_{1, 1, 1, 1};
  Color highlightedColor_{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
  bool pointerInside_ = false;
  bool pointerDown_ = false;
};

}  // namespace engine
