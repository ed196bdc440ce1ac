#pragma once
// A headless frame with input, widgets and the null renderer, 800 x 600 pixels.

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/InputSystem.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace enginetest {

class UiFixture : public ::testing::Test {
 protected:
  engine::testing::TestEngine engine;
  engine::InputSystem input;
  engine::EventSystem events;
  engine::RenderSystem render{std::make_unique<engine::NullRenderBackend>(800, 600)};

  engine::NullRenderBackend& backend() {
    return static_cast<engine::NullRenderBackend&>(render.backend());
  }
  static engine::RectTransform* Rt(engine::GameObject* go) {
    return dynamic_cast<engine::RectTransform*>(go->transform());
  }
  // Screen position of an element's centre (after bringing the canvases up to date).
  static engine::Vector2 CenterOf(engine::GameObject* go) {
    engine::Canvas::UpdateAllCanvases(engine::Screen::width(), engine::Screen::height());
    engine::Vector3 c[4];
    Rt(go)->GetWorldCorners(c);
    return engine::Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
  }
  // Press and release at a point: two frames.
  void Click(engine::Vector2 at) {
    input.InjectClick(at);
    engine.StepFrames(2);
  }
  void Press(engine::Vector2 at) {
    input.InjectMouseMove(at);
    input.InjectMouseButton(0, true, at);
    engine.Step();
  }
  void MoveTo(engine::Vector2 at) {
    input.InjectMouseMove(at);
    engine.Step();
  }
  void Release(engine::Vector2 at) {
    input.InjectMouseButton(0, false, at);
    engine.Step();
  }
};

}  // namespace enginetest
