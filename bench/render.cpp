// One frame of a battle-sized scene: 300 sprites (some with missing art) under one camera and
// 200 widgets (images, texts, buttons) on two overlay canvases.
//   BM_BuildFrameNull      building the draw list and sending it to the null backend (goal < 1 ms)
//   BM_DrawFrameSdlSoftware the same frame drawn by the SDL2 software renderer, offscreen (report)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace {

using namespace engine;

constexpr int SPRITES = 300;
constexpr int WIDGETS = 200;

// Fills the engine with the benchmark's objects and owns the sprites. The renderers get raw
// pointers to them, so a Scene must stay alive for as long as frames are drawn.
struct Scene {
  std::vector<std::unique_ptr<Sprite>> sprites;

  Scene() {
    for (int i = 0; i < 8; ++i) {
      PixelImage image{16, 32, std::vector<uint8_t>(16 * 32 * 4)};
      // The cast keeps the low 8 bits: byte 40 of image 3 is 40 * 7 + 3 = 283, stored as 27.
      // Adding i makes the eight images differ.
      for (size_t p = 0; p < image.rgba.size(); ++p)
        image.rgba[p] = static_cast<uint8_t>(p * 7 + i);
      auto sprite = Sprite::FromImage("Maid" + std::to_string(i), std::move(image));
      sprite->pixelsPerUnit = 32;
      sprite->pivot = {0.5f, 0};
      sprites.push_back(std::move(sprite));
    }
    // A ninth sprite without pixels. The modulo below gives it to units 8, 17 and so on up to 296,
    // which is 33 of the 300.
    sprites.push_back(Sprite::FromImage("MissingArt", PixelImage{}));

    SortingLayer::Define("Characters");
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>()->SetOrthographicSize(5);
    for (int i = 0; i < SPRITES; ++i) {
      GameObject* unit = GameObject::Create("Unit");
      // A grid of 30 columns and 10 rows: unit 65 is in column 5, row 2, at x = 5 * 0.4 - 6 = -4
      // and y = 2 * 0.8 - 4 = -2.4. A sprite is 16 / 32 = 0.5 units wide, more than the 0.4 step,
      // so neighbours overlap.
      unit->transform()->SetPosition(
          {static_cast<float>(i % 30) * 0.4f - 6, static_cast<float>(i / 30) * 0.8f - 4, 0});
      auto* r = unit->AddComponent<SpriteRenderer>();
      r->SetSprite(sprites[static_cast<size_t>(i) % sprites.size()].get());
      r->SetSortingLayerName("Characters");
      // The minus applies before the division, which truncates towards zero: units 0 to 29 get
      // order 0, units 30 to 59 get -1, and the last row gets -9.
      r->SetSortingOrder(-i / 30);
      r->SetFlipX(i % 2 == 0);
    }
    GameObject* hud = UiFactory::CreateCanvas("Hud", 0);
    GameObject* menu = UiFactory::CreateCanvas("Menu", 10);
    for (int i = 0; i < WIDGETS; ++i) {
      // Together with the switch on i % 4, this puts icons and buttons on the menu, and labels and
      // gauges on the HUD, 50 of each.
      GameObject* parent = i % 2 ? hud : menu;
      Vector2 at(static_cast<float>(i % 20) * 60 - 570, static_cast<float>(i / 20) * 60 - 270);
      switch (i % 4) {
        case 0: UiFactory::CreateImage(parent, "Icon", at, {50, 50}); break;
        case 1:
          UiFactory::CreateText(parent, "Label", "체력 1200 / 攻撃 95", at, {56, 40}, 12);
          break;
        case 2: UiFactory::CreateButton(parent, "Button", "OK", at, {50, 30}); break;
        default: {
          Image* image = UiFactory::CreateImage(parent, "Gauge", at, {50, 10});
          image->SetType(Image::Type::Filled);
          image->SetFillAmount(0.6f);
        }
      }
    }
  }
};

void BM_BuildFrameNull(benchmark::State& state) {
  testing::TestEngine engine;
  auto backend = std::make_unique<NullRenderBackend>(1280, 720);
  // Has to come before the move below, which leaves backend empty.
  backend->SetRecording(false);
  RenderSystem render(std::move(backend));
  Scene scene;
  render.Render();  // first frame: layouts and caches fill
  for (auto _ : state) render.Render();
  state.counters["commands"] = static_cast<double>(render.lastFrame().commands.size());
  // The library may call this function several times, and each call builds a new Scene that
  // defines its layer again.
  SortingLayer::ResetForTesting();
}
BENCHMARK(BM_BuildFrameNull)->Unit(benchmark::kMicrosecond);

void BM_DrawFrameSdlSoftware(benchmark::State& state) {
  // The final 0 keeps a driver that is already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  testing::TestEngine engine;
  SdlRenderBackend::Settings settings;
  settings.software = true;
  auto made = SdlRenderBackend::Create(settings);
  // No layer reset is needed on this way out, because no Scene has been built yet.
  if (!made.ok()) {
    state.SkipWithError(made.errorMessage().c_str());
    return;
  }
  RenderSystem render(std::move(made.value()));
  Scene scene;
  render.Render();
  for (auto _ : state) render.Render();
  state.counters["commands"] = static_cast<double>(render.lastFrame().commands.size());
  SortingLayer::ResetForTesting();
}
BENCHMARK(BM_DrawFrameSdlSoftware)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
