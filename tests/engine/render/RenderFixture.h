/*
 * Builds a small scene that a test steps one frame at a time and then reads back as draw commands.
 * A test places renderers with MakeSprite, steps the engine, and picks out one component's
 * commands with CommandsOf. Those commands are of the latest frame, so a change to the scene needs
 * another step before it can be checked.
 */
#pragma once
// A headless frame with a main camera (800 x 600 pixels, 100 pixels per world unit) and the null
// renderer, for tests of what gets drawn.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Harness.h"
#include "tests/engine/render/TestSprites.h"

namespace enginetest {

class RenderFixture : public ::testing::Test {
 protected:
  engine::testing::TestEngine engine;
  engine::RenderSystem render{std::make_unique<engine::NullRenderBackend>(800, 600)};
  engine::Camera* camera = nullptr;
  std::unique_ptr<engine::Sprite> sprite = SolidSprite("Block", 2, 2);

  RenderFixture() {
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition({0, 0, -10});
    camera = go->AddComponent<engine::Camera>();
    // Half the height of the view: 6 units over 600 pixels give 100 pixels per unit, and the 800
    // pixels across show x -4 to 4.
    camera->SetOrthographicSize(3);
  }

  engine::NullRenderBackend& backend() {
    // The cast holds because render is constructed above with a NullRenderBackend.
    return static_cast<engine::NullRenderBackend&>(render.backend());
  }
  engine::SpriteRenderer* MakeSprite(const char* name, engine::Vector3 at,
                                     engine::Sprite* with = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    // Passes a raw pointer: whoever owns a sprite given as `with` must keep it alive while it is
    // drawn.
    r->SetSprite(with ? with : sprite.get());
    return r;
  }
  // Commands of the last frame drawn by a component.
  std::vector<engine::DrawCommand> CommandsOf(const engine::Component* c) {
    std::vector<engine::DrawCommand> out;
    for (const engine::DrawCommand& cmd : backend().lastCommands())
      if (cmd.sourceId == c->GetInstanceID()) out.push_back(cmd);
    return out;
  }
};

}  // namespace enginetest
