/*
 * Builds widgets by stacking small steps: CreateElement makes an object with a RectTransform,
 * CreateImage and CreateText add a graphic to one, and the widget builders combine these. A
 * widget's background image sits on its root object, and the inner parts are children of it. The
 * widget component is added to that root once the parts exist, and is then handed those it has to
 * drive. Inner parts are often created with zero position and size, because Stretch sets both
 * right afterwards.
 */
#include "engine/ui/UiFactory.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {
namespace {

// Gives null when the object's transform is not a RectTransform. The callers here use the result
// unchecked, so pass only objects made through CreateElement.
RectTransform* Rt(GameObject* go) { return dynamic_cast<RectTransform*>(go->transform()); }

}  // namespace

void UiFactory::Stretch(RectTransform* rt, float inset) {
  rt->SetAnchors(Vector2(0, 0), Vector2(1, 1));
  // With the anchors on the parent's corners, the size delta is the difference from the parent's
  // size. An inset of 6 gives -12 on each axis, so a 160 x 48 parent leaves 148 x 36.
  rt->SetSizeDelta(Vector2(-2 * inset, -2 * inset));
  rt->SetAnchoredPosition(Vector2(0, 0));
}

GameObject* UiFactory::CreateCanvas(std::string name, int sortingOrder) {
  GameObject* go = GameObject::Create(std::move(name));
  go->SetLayer(UI_LAYER);
  go->AddComponent<RectTransform>();
  go->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
  return go;
}

GameObject* UiFactory::CreateElement(GameObject* parent, std::string name, Vector2 position,
                                     Vector2 size) {
  // A null parent gives an object with no parent instead of a child.
  GameObject* go =
      parent ? parent->CreateChild(std::move(name)) : GameObject::Create(std::move(name));
  go->SetLayer(UI_LAYER);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return go;
}

Image* UiFactory::CreateImage(GameObject* parent, std::string name, Vector2 position, Vector2 size,
                              Color color) {
  auto* image = CreateElement(parent, std::move(name), position, size)->AddComponent<Image>();
  image->SetColor(color);
  return image;
}

Text* UiFactory::CreateText(GameObject* parent, std::string name, std::string text,
                            Vector2 position, Vector2 size, int fontSize) {
  auto* t = CreateElement(parent, std::move(name), position, size)->AddComponent<Text>();
  t->SetText(std::move(text));
  t->SetFontSize(fontSize);
  // Dark grey is the starting colour for all text made here; a caller wanting another sets it
  // afterwards, as the input field's placeholder does.
  t->SetColor(Color(0.1f, 0.1f, 0.1f, 1));
  return t;
}

Button* UiFactory::CreateButton(GameObject* parent, std::string name, std::string label,
                                Vector2 position, Vector2 size) {
  Image* image = CreateImage(parent, std::move(name), position, size);
  GameObject* go = image->gameObject();
  Text* text = CreateText(go, "Text", std::move(label), Vector2(), Vector2());
  Stretch(Rt(text->gameObject()));
  text->SetAlignment(TextAnchor::MiddleCenter);
  // The label covers the whole button, so it is taken out of raycasts and the image on the
  // Button's own object receives the pointer.
  text->SetRaycastTarget(false);
  return go->AddComponent<Button>();
}

Toggle* UiFactory::CreateToggle(GameObject* parent, std::string name, Vector2 position,
                                Vector2 size) {
  Image* background = CreateImage(parent, std::move(name), position, size);
  GameObject* go = background->gameObject();
  Image* check = CreateImage(go, "Checkmark", Vector2(), Vector2(), Color(0.2f, 0.6f, 0.2f, 1));
  // The inset is a fifth of the height and applies to all four sides: a 30 x 30 toggle insets by 6
  // and gets an 18 x 18 checkmark.
  Stretch(Rt(check->gameObject()), size.y * 0.2f);
  check->SetRaycastTarget(false);
  auto* toggle = go->AddComponent<Toggle>();
  toggle->SetGraphic(check);
  return toggle;
}

Slider* UiFactory::CreateSlider(GameObject* parent, std::string name, Vector2 position,
                                Vector2 size) {
  Image* background =
      CreateImage(parent, std::move(name), position, size, Color(0.3f, 0.3f, 0.3f, 1));
  GameObject* go = background->gameObject();
  GameObject* fillArea = CreateElement(go, "Fill Area", Vector2(), Vector2());
  Stretch(Rt(fillArea));
  Image* fill = CreateImage(fillArea, "Fill", Vector2(), Vector2(), Color(0.3f, 0.7f, 0.3f, 1));
  // A zero size delta adds nothing to the span between the anchors, so the anchors alone decide
  // how large the fill is.
  Rt(fill->gameObject())->SetSizeDelta(Vector2(0, 0));
  fill->SetRaycastTarget(false);
  GameObject* handleArea = CreateElement(go, "Handle Slide Area", Vector2(), Vector2());
  Stretch(Rt(handleArea));
  Image* handle = CreateImage(handleArea, "Handle", Vector2(), Vector2(size.y, 0));
  auto* hrt = Rt(handle->gameObject());
  // Anchored to the left edge over the full height, so the height delta must be 0 and the width is
  // absolute. Using size.y as the width makes the handle square: 20 x 20 on a slider 20 high.
  hrt->SetAnchors(Vector2(0, 0), Vector2(0, 1));
  hrt->SetSizeDelta(Vector2(size.y, 0));
  auto* slider = go->AddComponent<Slider>();
  slider->SetTargetGraphic(handle);
  slider->SetFillRect(Rt(fill->gameObject()));
  slider->SetHandleRect(hrt);
  return slider;
}

ScrollRect* UiFactory::CreateScrollView(GameObject* parent, std::string name, Vector2 position,
                                        Vector2 size) {
  Image* background = CreateImage(parent, std::move(name), position, size, Color(1, 1, 1, 0.4f));
  GameObject* go = background->gameObject();
  Image* viewport = CreateImage(go, "Viewport", Vector2(), Vector2(), Color(1, 1, 1, 0.01f));
  Stretch(Rt(viewport->gameObject()));
  viewport->gameObject()->AddComponent<RectMask2D>();
  GameObject* content = CreateElement(viewport->gameObject(), "Content", Vector2(), Vector2());
  auto* crt = Rt(content);
  // Both vertical anchors lie on the viewport's top edge, so size.y below is an absolute height,
  // while the 0 width delta follows the viewport's width. The pivot at the top left makes a taller
  // content grow downwards. It starts exactly as high as the view, so callers must enlarge it for
  // longer content.
  crt->SetAnchors(Vector2(0, 1), Vector2(1, 1));
  crt->SetPivot(Vector2(0, 1));
  crt->SetSizeDelta(Vector2(0, size.y));
  crt->SetAnchoredPosition(Vector2(0, 0));
  auto* scroll = go->AddComponent<ScrollRect>();
  scroll->SetViewport(Rt(viewport->gameObject()));
  scroll->SetContent(crt);
  return scroll;
}

Dropdown* UiFactory::CreateDropdown(GameObject* parent, std::string name, Vector2 position,
                                    Vector2 size) {
  Image* background = CreateImage(parent, std::move(name), position, size);
  GameObject* go = background->gameObject();
  Text* label = CreateText(go, "Label", "", Vector2(), Vector2());
  Stretch(Rt(label->gameObject()), 6);
  label->SetAlignment(TextAnchor::MiddleLeft);
  label->SetRaycastTarget(false);
  auto* dropdown = go->AddComponent<Dropdown>();
  dropdown->SetCaptionText(label);
  return dropdown;
}

InputField* UiFactory::CreateInputField(GameObject* parent, std::string name, Vector2 position,
                                        Vector2 size) {
  Image* background = CreateImage(parent, std::move(name), position, size);
  GameObject* go = background->gameObject();
  Text* placeholder = CreateText(go, "Placeholder", "...", Vector2(), Vector2());
  Stretch(Rt(placeholder->gameObject()), 6);
  placeholder->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
  placeholder->SetAlignment(TextAnchor::MiddleLeft);
  placeholder->SetRaycastTarget(false);
  Text* text = CreateText(go, "Text", "", Vector2(), Vector2());
  // Same inset and alignment as the placeholder, so typed text starts where the placeholder stood.
  Stretch(Rt(text->gameObject()), 6);
  text->SetAlignment(TextAnchor::MiddleLeft);
  // Long input runs on in one line instead of wrapping at the field's width.
  text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  text->SetRaycastTarget(false);
  auto* field = go->AddComponent<InputField>();
  field->SetTextComponent(text);
  field->SetPlaceholder(placeholder);
  return field;
}

}  // namespace engine
