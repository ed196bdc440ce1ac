#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

// The SDL2 backend in a real (offscreen) window; the test script sets SDL_VIDEODRIVER=offscreen.
class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SdlRenderBackend::Settings settings;
    settings.width = 320;
    settings.height = 240;
    settings.software = true;
    auto made = SdlRenderBackend::Create(settings);
    ASSERT_TRUE(made.ok()) << made.errorMessage();
    sdl = made.value().get();
    render = std::make_unique<RenderSystem>(std::move(made.value()));
  }
  void TearDown() override { render.reset(); }

  testing::TestEngine engine;
  std::unique_ptr<RenderSystem> render;
  SdlRenderBackend* sdl = nullptr;
};

TEST_F(SdlBackendTest, ASavedFrameShowsTheSceneAndIsNotBlank) {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  cam->SetOrthographicSize(1.2f);  // 100 pixels per unit at 240 pixels high
  cam->SetBackgroundColor(Color(0.1f, 0.2f, 0.6f, 1));

  std::vector<uint8_t> red(4 * 4 * 4);
  for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
  auto sprite = enginetest::SolidSprite("Red", 4, 4, red, 4);  // one unit
  GameObject* unit = GameObject::Create("Unit");
  unit->transform()->SetPosition({-0.6f, 0, 0});
  unit->AddComponent<SpriteRenderer>()->SetSprite(sprite.get());
  auto missing = enginetest::BrokenSprite("MissingArt", 80, 80);
  GameObject* other = GameObject::Create("Other");
  other->transform()->SetPosition({0.8f, 0.4f, 0});
  other->transform()->SetEulerAngles({0, 0, 30});
  other->AddComponent<SpriteRenderer>()->SetSprite(missing.get());

  GameObject* canvas = UiFactory::CreateCanvas("Hud", 0);
  UiFactory::CreateImage(canvas, "Bar", {0, -90}, {300, 30}, Color(0.2f, 0.9f, 0.2f, 1));
  Text* label =
      UiFactory::CreateText(canvas, "Label", "안녕 こんにちは Hi", {0, 90}, {300, 40}, 24);
  label->SetColor(Color(1, 1, 1, 1));

  std::string path = ::testing::TempDir() + "sdl-smoke.png";
  std::remove(path.c_str());
  render->RequestScreenshot(path);
  engine.Step();
  ASSERT_TRUE(sdl->lastCaptureResult().ok()) << sdl->lastCaptureResult().errorMessage();

  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, 320);
  EXPECT_EQ(rgba->h, 240);
  auto pixel = [&](int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  };
  std::set<uint32_t> colours;
  for (int y = 0; y < rgba->h; y += 3)
    for (int x = 0; x < rgba->w; x += 3) colours.insert(pixel(x, y));
  EXPECT_GE(colours.size(), 4u) << "background, sprite, placeholder, bar and text";
  // The red sprite covers screen x 50..150 (world -1.1 .. -0.1), y 70..170 from the top.
  EXPECT_EQ(pixel(100, 120), 0xFF0000u);
  EXPECT_EQ(pixel(5, 5), (26u << 16) | (51u << 8) | 153u) << "the camera's background";
  SDL_FreeSurface(rgba);
  std::remove(path.c_str());
}

// What a left scene drew goes once a release is asked for; what the next frame draws stays.
TEST_F(SdlBackendTest, AReleaseFreesTheTexturesTheNextFrameDoesNotUse) {
  GameObject* canvas = UiFactory::CreateCanvas("Hud", 0);
  std::vector<uint8_t> red(4 * 4 * 4, 255);
  auto kept = enginetest::SolidSprite("Kept", 4, 4, red, 4);
  auto left = enginetest::SolidSprite("Left", 4, 4, red, 4);
  UiFactory::CreateImage(canvas, "Kept", {-50, 0}, {40, 40}, Color::white())->SetSprite(kept.get());
  Image* leftImage = UiFactory::CreateImage(canvas, "Left", {50, 0}, {40, 40}, Color::white());
  leftImage->SetSprite(left.get());
  UiFactory::CreateText(canvas, "Label", "Hi", {0, 90}, {300, 40}, 24);
  engine.Step();
  const size_t both = sdl->deviceTextureCount();
  ASSERT_GE(both, 3u);  // two sprites and a text

  leftImage->gameObject()->SetActive(false);
  engine.Step();
  EXPECT_EQ(sdl->deviceTextureCount(), both);  // kept for a while without a release
  RenderSystem::UnloadUnusedAssets();
  engine.Step();
  EXPECT_EQ(sdl->deviceTextureCount(), both - 1);
  leftImage->gameObject()->SetActive(true);  // drawn again: made again
  engine.Step();
  EXPECT_EQ(sdl->deviceTextureCount(), both);
}

TEST_F(SdlBackendTest, WindowSizeAndEventsReachScreenAndInput) {
  EXPECT_EQ(Screen::width(), 320);
  Screen::SetResolution(400, 300, false);
  EXPECT_EQ(Screen::width(), 400);
  EXPECT_EQ(Screen::height(), 300);

  InputSystem input;
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 20;
  e.button.windowID = SDL_GetWindowID(SDL_GetWindowFromID(1));
  SDL_PushEvent(&e);
  engine.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 300 - 20, 0)) << "y counts from the bottom";

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  engine.Step();
  EXPECT_TRUE(Screen::closeRequested());
}

}  // namespace
}  // namespace engine
