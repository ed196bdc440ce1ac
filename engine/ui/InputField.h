#pragma once
// InputField: one line of text the player types. A click focuses it (the platform's text entry
// is switched on); typed text is appended, Backspace removes the last character, Return (or
// Enter) ends the edit, Escape ends it and restores the text from before the edit, and so does
// a press anywhere else (without restoring). Each of these raises onEndEdit with the text; a field
// hidden or destroyed while focused just stops editing, without the event.
// onValueChanged follows every change. Newlines and other control characters are never taken in.
//
// `characterLimit` (0: none) counts UTF-16 units, the unit the game's length rules use; text set
// from code is cut to it too. The text component shows the text as typed: its rich-text tags are
// switched off so typed "<color=...>" is shown, not obeyed. While focused a caret blinks after
// the text (unscaled time). The placeholder graphic shows while the text is empty.

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetEvent.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
  VESTREL_OBJECT(InputField, Selectable)
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { Set(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);

  Text* textComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Text* t);
  Graphic* placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Graphic* g);

  WidgetEvent<std::string>& onValueChanged() { return onValueChanged_; }
  WidgetEvent<std::string>& onEndEdit() { return onEndEdit_; }

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& data) override;
  void OnDeselect() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Set(std::string text, bool notify);
  void EndEdit(bool restore, bool notify);
  void UpdateLabel();

  std::string text_;
  int characterLimit_ = 0;
  Ref<Text> textComponent_;
  Ref<Graphic> placeholder_;
  WidgetEvent<std::string> onValueChanged_;
  WidgetEvent<std::string> onEndEdit_;
  bool focused_ = false;
  std::string original_;
  float focusTime_ = 0;
};

}  // namespace engine
