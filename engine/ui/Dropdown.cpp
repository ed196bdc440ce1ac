/*
 * Keeps a chosen index within a list of options, mirrors that option into the caption, and builds
 * the open list anew each time it is shown. A picked or assigned value goes through Set, which
 * clamps it, refreshes the caption and then notifies. Show creates two object trees, a blocker
 * under the root canvas and a list under the dropdown, and Hide removes both. The buttons in them
 * call back into Hide and Pick, and list_ being set marks the dropdown as open.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

VESTREL_TYPE(DropdownOption) {
  type.Field("text", &DropdownOption::text);
  type.Field("image", &DropdownOption::image);
}

VESTREL_TYPE(Dropdown) {
  type.Field("options", &Dropdown::options_);
  type.Field("value", &Dropdown::value_);
  type.Field("captionText", &Dropdown::captionText_);
  type.Field("captionImage", &Dropdown::captionImage_);
  type.Field("onValueChanged", &Dropdown::onValueChanged_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  // value_ is left alone, so with value_ at 0 the first option added to an empty dropdown becomes
  // the shown one without an event.
  for (const std::string& t : texts) options_.push_back({t, {}});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& options) {
  options_.insert(options_.end(), options.begin(), options.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options_.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
  // The empty case is split off because std::clamp needs a low bound not above the high one, and
  // size - 1 would be -1. With 3 options, 7 becomes 2.
  int clamped = options_.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options_.size()) - 1);
  if (clamped == value_) {
    RefreshShownValue();
    return;
  }
  value_ = clamped;
  RefreshShownValue();
  if (notify) onValueChanged_.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
  // Null when value_ has no matching option, as 0 has none in an empty list; the caption is then
  // blanked.
  const DropdownOption* option =
      value_ >= 0 && static_cast<size_t>(value_) < options_.size() ? &options_[value_] : nullptr;
  if (Text* t = captionText_.Get()) t->SetText(option ? option->text : std::string());
  if (Image* i = captionImage_.Get()) {
    i->SetSprite(option ? option->image.Get() : nullptr);
    i->SetEnabled(option && option->image);
  }
}

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  // The blocker sits under the root canvas, not under this object, so it has to be removed
  // explicitly.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  Show();
}

std::vector<GameObject*> Dropdown::itemObjects() const {
  std::vector<GameObject*> out;
  if (GameObject* list = list_.Get())
    for (const auto& child : list->children()) out.push_back(child.get());
  return out;
}

void Dropdown::Show() {
  if (list_ || options_.empty()) return;
  auto* own = dynamic_cast<RectTransform*>(transform());
  Graphic* ownGraphic = gameObject()->GetComponent<Graphic>();
  Canvas* canvas = ownGraphic ? ownGraphic->canvas() : nullptr;
  // Without a graphic that knows its canvas, the nearest Canvas on this object or above it serves.
  if (!canvas)
    for (GameObject* go = gameObject(); go && !canvas; go = go->parent())
      canvas = go->GetComponent<Canvas>();
  if (!own || !canvas) return;
  Canvas* root = canvas->rootCanvas();

  // The blocker covers the root canvas and closes the list when clicked.
  GameObject* blocker = root->gameObject()->CreateChild("Blocker");
  blocker->SetLayer(gameObject()->layer());
  auto* brt = blocker->AddComponent<RectTransform>();
  brt->SetAnchors(Vector2(0, 0), Vector2(1, 1));
  brt->SetSizeDelta(Vector2(0, 0));
  auto* bcanvas = blocker->AddComponent<Canvas>();
  bcanvas->SetOverrideSorting(true);
  bcanvas->SetSortingOrder(LIST_SORT_ORDER - 1);
  // Fully transparent, yet still a graphic for pointer rays to hit.
  blocker->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0));
  blocker->AddComponent<Button>()->onClick().Add(Ref<Object>(this), [this] { Hide(); });
  blocker_ = Ref<GameObject>(blocker);

  // The list hangs below the dropdown, as wide as it, one row per option.
  Rect r = own->rect();
  float rowHeight = r.height > 0 ? r.height : 30;
  GameObject* list = gameObject()->CreateChild("Dropdown List");
  list->SetLayer(gameObject()->layer());
  auto* lrt = list->AddComponent<RectTransform>();
  // Anchored to the dropdown's bottom edge with the pivot at the list's top, so it extends
  // downwards; 3 options at a row height of 30 make it 90 high.
  lrt->SetAnchors(Vector2(0, 0), Vector2(1, 0));
  lrt->SetPivot(Vector2(0.5f, 1));
  lrt->SetSizeDelta(Vector2(0, rowHeight * static_cast<float>(options_.size())));
  lrt->SetAnchoredPosition(Vector2(0, 0));
  auto* lcanvas = list->AddComponent<Canvas>();
  lcanvas->SetOverrideSorting(true);
  lcanvas->SetSortingOrder(LIST_SORT_ORDER);
  list->AddComponent<Image>()->SetColor(Color(0.95f, 0.95f, 0.95f, 1));
  Text* caption = captionText_.Get();
  for (size_t i = 0; i < options_.size(); ++i) {
    GameObject* item = list->CreateChild("Item " + std::to_string(i) + ": " + options_[i].text);
    auto* irt = item->AddComponent<RectTransform>();
    irt->SetAnchors(Vector2(0, 1), Vector2(1, 1));
    irt->SetPivot(Vector2(0.5f, 1));
    irt->SetSizeDelta(Vector2(0, rowHeight));
    // Rows are placed from the top edge down: with a height of 30, row 2 sits at -60.
    irt->SetAnchoredPosition(Vector2(0, -rowHeight * static_cast<float>(i)));
    auto* bg = item->AddComponent<Image>();
    bg->SetColor(static_cast<int>(i) == value_ ? Color(0.8f, 0.85f, 1, 1) : Color(1, 1, 1, 1));
    int index = static_cast<int>(i);
    item->AddComponent<Button>()->onClick().Add(Ref<Object>(this), [this, index] { Pick(index); });
    GameObject* label = item->CreateChild("Item Label");
    auto* trt = label->AddComponent<RectTransform>();
    trt->SetAnchors(Vector2(0, 0), Vector2(1, 1));
    trt->SetSizeDelta(Vector2(-16, 0));
    auto* text = label->AddComponent<Text>();
    text->SetText(options_[i].text);
    text->SetColor(Color(0.1f, 0.1f, 0.1f, 1));
    text->SetSupportRichText(false);
    text->SetAlignment(TextAnchor::MiddleLeft);
    // Leaves the row's own Image to take the hit.
    text->SetRaycastTarget(false);
    if (caption) {
      text->SetFont(caption->font());
      text->SetFontSize(caption->fontSize());
    }
  }
  list_ = Ref<GameObject>(list);
}

void Dropdown::Hide() {
  if (GameObject* list = list_.Get()) {
    list->SetActive(false);
    Destroy(list);
  }
  if (GameObject* blocker = blocker_.Get()) {
    blocker->SetActive(false);
    Destroy(blocker);
  }
  list_.Reset();
  blocker_.Reset();
}

void Dropdown::Pick(int index) {
  // Closed before the value is set, so onValueChanged listeners find the dropdown no longer
  // expanded.
  Hide();
  SetValue(index);
}

}  // namespace engine
