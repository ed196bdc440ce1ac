#pragma once
// Dropdown: a list of options of which one (`value`) is chosen and shown in the caption. A click
// opens the list over everything (a canvas of its own with a high sort order) with one button per
// option, and a blocker behind it that closes the list when the player clicks elsewhere. Picking
// an option sets the value (onValueChanged with its index when it changed) and closes the list.
// The value is kept in range: 0 .. options - 1 (0 with no options).

#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetEvent.h"

namespace engine {

struct DropdownOption {
  VESTREL_RECORD(DropdownOption)
  std::string text;
  Ref<Sprite> image;
};

class Dropdown : public Selectable, public IPointerClickHandler {
  VESTREL_OBJECT(Dropdown, Selectable)
 public:
  // Sort order of the open list's canvas (its blocker is one below).
  static constexpr int LIST_SORT_ORDER = 30000;

  const std::vector<DropdownOption>& options() const { return options_; }
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<DropdownOption>& options);
  void ClearOptions();

  int value() const { return value_; }
  void SetValue(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  WidgetEvent<int>& onValueChanged() { return onValueChanged_; }

  Text* captionText() const { return captionText_.Get(); }
  void SetCaptionText(Text* t) {
    captionText_ = Ref<Text>(t);
    RefreshShownValue();
  }
  Image* captionImage() const { return captionImage_.Get(); }
  void SetCaptionImage(Image* i) {
    captionImage_ = Ref<Image>(i);
    RefreshShownValue();
  }
  // Writes the chosen option into the caption.
  void RefreshShownValue();

  bool isExpanded() const { return static_cast<bool>(list_); }
  void Show();
  void Hide();
  // The open list's option buttons, in order (empty when closed).
  std::vector<GameObject*> itemObjects() const;

  void OnPointerClick(PointerEventData& data) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(int v, bool notify);
  void Pick(int index);

  std::vector<DropdownOption> options_;
  int value_ = 0;
  Ref<Text> captionText_;
  Ref<Image> captionImage_;
  WidgetEvent<int> onValueChanged_;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
};

}  // namespace engine
