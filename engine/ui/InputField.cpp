/*
 * Runs a single-line text edit from focus to end. A click activates the field, Update feeds typed
 * characters and keys into it each frame, and EndEdit closes it on Escape, Return, deselection,
 * disabling or loss of interactability. Edits go through Set, which filters and limits the text,
 * refreshes the label and reports real changes.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Utf8.h"
#include "engine/ui/EventSystem.h"

namespace engine {

VESTREL_TYPE(InputField) {
  type.Field("text", &InputField::text_);
  type.Field("characterLimit", &InputField::characterLimit_);
  type.Field("textComponent", &InputField::textComponent_);
  type.Field("placeholder", &InputField::placeholder_);
  type.Field("onValueChanged", &InputField::onValueChanged_);
  type.Field("onEndEdit", &InputField::onEndEdit_);
}

namespace {

// Keeps printable characters only: a single-line field takes no newlines, tabs or controls.
std::string Printable(std::string_view typed) {
  std::string out;
  for (size_t pos = 0; pos < typed.size();) {
    char32_t cp = utf8::Next(typed, pos);
    // Also drops U+FFFD, the replacement character, along with both ranges of control codes.
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == 0xFFFD) continue;
    utf8::Append(out, cp);
  }
  return out;
}

}  // namespace

void InputField::SetCharacterLimit(int limit) {
  // Zero means no limit, and negative values count as zero.
  characterLimit_ = limit < 0 ? 0 : limit;
  // Applies the new limit to the present text, with an event if that shortens it.
  Set(text_, true);
}

void InputField::SetTextComponent(Text* t) {
  textComponent_ = Ref<Text>(t);
  UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* g) {
  placeholder_ = Ref<Graphic>(g);
  UpdateLabel();
}

void InputField::Set(std::string text, bool notify) {
  text = Printable(text);
  if (characterLimit_ > 0)
    text = std::string(utf8::TruncateUtf16(text, static_cast<size_t>(characterLimit_)));
  if (text == text_) {
    // Unchanged text raises no event, but the label is still refreshed.
    UpdateLabel();
    return;
  }
  // Stored before the event, so a listener reading the field sees the new text.
  text_ = std::move(text);
  UpdateLabel();
  if (notify) onValueChanged_.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  // Kept for Escape, which puts this text back.
  original_ = text_;
  focusTime_ = Time::unscaledTime();
  if (InputSystem* in = InputSystem::Current()) in->SetTextInputActive(true);
  if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(gameObject());
  UpdateLabel();
}

void InputField::DeactivateInputField() { EndEdit(false, true); }

void InputField::EndEdit(bool restore, bool notify) {
  if (!focused_) return;
  // Cleared first: dropping the selection below sends Deselect, whose call back into EndEdit must
  // return at once, or the end would be reported twice.
  focused_ = false;
  if (InputSystem* in = InputSystem::Current()) in->SetTextInputActive(false);
  // Listeners hear of the restored text before the end-edit event.
  if (restore) Set(original_, true);
  UpdateLabel();
  // Cleared only while it is still this object, so a selection that has moved elsewhere stays.
  if (EventSystem* events = EventSystem::current();
      events && events->currentSelectedGameObject() == gameObject())
    events->SetSelectedGameObject(nullptr);
  if (notify) onEndEdit_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left) return;
  ActivateInputField();
}

void InputField::OnDeselect() { EndEdit(false, true); }

void InputField::OnEnable() {
  Selectable::OnEnable();
  // Stored text is cleaned directly rather than through Set, so enabling raises no change event.
  text_ = Printable(text_);
  if (characterLimit_ > 0)
    text_ = std::string(utf8::TruncateUtf16(text_, static_cast<size_t>(characterLimit_)));
  UpdateLabel();
}

void InputField::OnDisable() {
  // Hiding or tearing down the field is not the player ending an edit: no event.
  EndEdit(false, false);
  Selectable::OnDisable();
}

void InputField::Update() {
  if (!focused_) return;
  if (!IsInteractable()) {
    EndEdit(false, true);
    return;
  }
  if (Input::GetKeyDown(KeyCode::Escape)) {
    EndEdit(true, true);
    return;
  }
  std::string typed = Input::inputString();
  if (!typed.empty()) Set(text_ + typed, true);
  // Comes after the typed text, so it can remove a character entered in the same frame. The cut is
  // at the start of the last character, never inside a multi-byte one.
  if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty())
    Set(text_.substr(0, utf8::LastCharStart(text_)), true);
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
    EndEdit(false, true);
    return;
  }
  UpdateLabel();
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent_.Get()) {
    // Typed tags must show as plain characters.
    t->SetSupportRichText(false);
    // On for the first half of each second since focus: shown at 2.3 seconds, hidden at 2.7.
    bool caretOn = focused_ && std::fmod(Time::unscaledTime() - focusTime_, 1.0f) < 0.5f;
    t->SetText(caretOn ? text_ + "|" : text_);
  }
  if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty() && !focused_);
}

}  // namespace engine
