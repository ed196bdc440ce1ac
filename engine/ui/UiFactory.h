#pragma once
// UiFactory: builds the standard widgets in code, with their usual inner parts (a button's
// label, a slider's fill and handle, a scroll view's viewport and content). Elements are placed
// by the centre-anchored `position` and `size` given; change their RectTransforms afterwards to
// anchor them otherwise. Objects are made on the UI layer (5).
//
//   GameObject* canvas = UiFactory::CreateCanvas("Menu", 10);
//   Button* ok = UiFactory::CreateButton(canvas, "OkButton", "OK", {0, -100}, {160, 48});

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Button;
class Dropdown;
class Image;
class InputField;
class ScrollRect;
class Slider;
class Text;
class Toggle;
class RectTransform;

class UiFactory {
 public:
  static constexpr int UI_LAYER = 5;

  // A screen-space overlay canvas at the top level of the active scene.
  static GameObject* CreateCanvas(std::string name, int sortingOrder = 0);
  // An empty element under `parent`.
  static GameObject* CreateElement(GameObject* parent, std::string name, Vector2 position,
                                   Vector2 size);
  static Image* CreateImage(GameObject* parent, std::string name, Vector2 position, Vector2 size,
                            Color color = Color(1, 1, 1, 1));
  static Text* CreateText(GameObject* parent, std::string name, std::string text, Vector2 position,
                          Vector2 size, int fontSize = 14);
  // Image + Button, with a "Text" child filling it.
  static Button* CreateButton(GameObject* parent, std::string name, std::string label,
                              Vector2 position, Vector2 size);
  // Image + Toggle, with a "Checkmark" image child as its graphic.
  static Toggle* CreateToggle(GameObject* parent, std::string name, Vector2 position, Vector2 size);
  // Background image, "Fill Area/Fill" and "Handle Slide Area/Handle", left to right.
  static Slider* CreateSlider(GameObject* parent, std::string name, Vector2 position, Vector2 size);
  // "Viewport" (masked) holding a "Content" element anchored to its top, as wide as it.
  static ScrollRect* CreateScrollView(GameObject* parent, std::string name, Vector2 position,
                                      Vector2 size);
  // Image + Dropdown with a "Label" caption child.
  static Dropdown* CreateDropdown(GameObject* parent, std::string name, Vector2 position,
                                  Vector2 size);
  // Image + InputField with "Placeholder" and "Text" children.
  static InputField* CreateInputField(GameObject* parent, std::string name, Vector2 position,
                                      Vector2 size);

  // Makes an element fill its parent, inset by `inset` on every side.
  static void Stretch(RectTransform* rt, float inset = 0);
};

}  // namespace engine
