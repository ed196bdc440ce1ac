#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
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

  // The next frame as saved, RGBA rows top down; empty when it could not be read.
  std::vector<uint8_t> Capture(const std::string& name) {
    std::string path = ::testing::TempDir() + name;
    render->RequestScreenshot(path);
    engine.Step();
    std::vector<uint8_t> out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return out;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    for (int y = 0; rgba && y < rgba->h; ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
      out.insert(out.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    std::remove(path.c_str());
    return out;
  }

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

// The software renderer keeps a copy of what it draws again at the same size and tint (scaled,
// mirrored and tinted once): frames drawn from the copies show what the first, direct frame
// showed, and a tint that changes is drawn in the new tint, not from an old copy.
TEST_F(SdlBackendTest, KeptCopiesDrawWhatTheDirectDrawShowed) {
  GameObject* canvas = UiFactory::CreateCanvas("Hud", 0);
  UiFactory::CreateImage(canvas, "Back", {0, 0}, {320, 240}, Color(0.3f, 0.3f, 0.1f, 1));
  // Eight differently coloured pixels, one half transparent: a wrong mirroring, scale, tint or
  // place changes whole 20-pixel blocks.
  std::vector<uint8_t> pixels;
  for (int i = 0; i < 8; ++i) {
    const uint8_t px[4] = {static_cast<uint8_t>(i * 32), static_cast<uint8_t>(255 - i * 30),
                           static_cast<uint8_t>((i % 3) * 120),
                           static_cast<uint8_t>(i == 5 ? 128 : 255)};
    pixels.insert(pixels.end(), px, px + 4);
  }
  auto art = enginetest::SolidSprite("Blocks", 4, 2, pixels, 100);
  Image* tinted =
      UiFactory::CreateImage(canvas, "Tinted", {-80, 40}, {80, 40}, Color(1, 0.6f, 0.4f, 0.8f));
  tinted->SetSprite(art.get());
  Image* mirrored = UiFactory::CreateImage(canvas, "Mirrored", {60, 40}, {80, 40}, Color::white());
  mirrored->SetSprite(art.get());
  mirrored->gameObject()->transform()->SetLocalScale({-1, 1, 1});
  UiFactory::CreateImage(canvas, "Veil", {0, -60}, {200, 60}, Color(0.2f, 0.4f, 0.9f, 0.5f));
  UiFactory::CreateText(canvas, "Label", "Hi", {0, 100}, {200, 30}, 20)
      ->SetColor(Color(1, 0.8f, 0.2f, 1));

  auto capture = [&](const std::string& name) { return Capture(name); };
  auto differing = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t count = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[i + c]) - int(b[i + c])) > 12) {
          ++count;
          break;
        }
    return count;
  };
  const std::vector<uint8_t> direct = capture("kept-first.png");  // everything seen once
  engine.Step();                                                  // the copies are made
  const std::vector<uint8_t> kept = capture("kept-third.png");
  ASSERT_EQ(direct.size(), size_t{320 * 240 * 4});
  ASSERT_EQ(kept.size(), direct.size());
  // Edges may round to the other pixel; nothing more.
  EXPECT_LT(differing(direct, kept), size_t{320 * 240 / 100});

  // A new tint: the first frame draws it directly, the next from a new copy.
  tinted->SetColor(Color(0.2f, 1, 0.2f, 1));
  const std::vector<uint8_t> retinted = capture("kept-retinted.png");
  engine.Step();
  const std::vector<uint8_t> retintedKept = capture("kept-retinted-kept.png");
  EXPECT_LT(differing(retinted, retintedKept), size_t{320 * 240 / 100});
  EXPECT_GT(differing(kept, retintedKept), size_t{80 * 40 / 2}) << "the old tint's copy was drawn";
}

// The software renderer leaves out what a later opaque fill covers (and the window's clear under
// a fill of the whole window). Only what is wholly covered: an edge left out, a translucent
// cover, a cover cut by its mask, or something drawn over the cover still shows, in the
// direct frame and in the frames drawn from kept copies alike.
TEST_F(SdlBackendTest, OnlyWhatAnOpaqueFillWhollyCoversIsLeftOut) {
  GameObject* canvas = UiFactory::CreateCanvas("Hud", 0);
  const Color back(0.3f, 0.3f, 0.1f, 1), lid(0.1f, 0.2f, 0.9f, 1), red(1, 0, 0, 1);
  UiFactory::CreateImage(canvas, "Back", {0, 0}, {320, 240}, back);
  std::vector<uint8_t> white(4 * 4 * 4, 255);
  auto art = enginetest::SolidSprite("White", 4, 4, white, 4);
  // The window is 320 x 240; canvas positions are from its centre, y up.
  auto piece = [&](const char* name, Vector2 at, Vector2 size, Color color,
                   GameObject* parent = nullptr) {
    Image* image = UiFactory::CreateImage(parent ? parent : canvas, name, at, size, color);
    image->SetSprite(art.get());
    return image;
  };
  // Covers large enough to be compared against (a sixteenth of the window).
  piece("Hidden", {-110, 60}, {40, 40}, red);  // x 30..70, y 40..80 from the top
  UiFactory::CreateImage(canvas, "Lid", {-110, 60}, {80, 80}, lid);
  piece("Edge", {-20, 60}, {70, 70}, red);                              // x 105..175
  UiFactory::CreateImage(canvas, "EdgeLid", {-21, 60}, {70, 70}, lid);  // x 104..174
  piece("Veiled", {90, 60}, {40, 40}, red);
  UiFactory::CreateImage(canvas, "Veil", {90, 60}, {80, 80}, Color(0.1f, 0.2f, 0.9f, 0.5f));
  // A cover cut by its mask to x 120..200: what lies right of the mask still shows.
  piece("BesideTheMask", {70, -60}, {40, 40}, red);  // x 210..250, y 160..200 from the top
  GameObject* mask = UiFactory::CreateElement(canvas, "Mask", {0, -60}, {80, 80});
  mask->AddComponent<RectMask2D>();
  UiFactory::CreateImage(mask, "MaskedLid", {40, 0}, {160, 80}, lid);
  UiFactory::CreateImage(canvas, "LowerLid", {-110, -60}, {80, 80}, lid);
  piece("Over", {-110, -60}, {20, 20}, Color(0, 1, 0, 1));  // drawn after the lid

  auto colour = [](const std::vector<uint8_t>& frame, int x, int y) {
    const uint8_t* p = frame.data() + (y * 320 + x) * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  auto near = [](std::array<int, 3> got, Color want) {
    const float w[3] = {want.r, want.g, want.b};
    for (int c = 0; c < 3; ++c)
      if (std::abs(got[c] - static_cast<int>(std::lround(w[c] * 255))) > 3) return false;
    return true;
  };
  for (const char* name : {"cover-direct.png", "cover-kept.png", "cover-kept-again.png"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> frame = Capture(name);
    ASSERT_EQ(frame.size(), size_t{320 * 240 * 4});
    EXPECT_TRUE(near(colour(frame, 50, 60), lid)) << "the covered piece";
    EXPECT_TRUE(near(colour(frame, 174, 60), red)) << "the column the lid leaves";
    EXPECT_TRUE(near(colour(frame, 140, 60), lid));
    EXPECT_GT(colour(frame, 250, 60)[0], 90) << "the piece under a translucent veil";
    EXPECT_TRUE(near(colour(frame, 160, 180), lid)) << "the masked lid, inside its mask";
    EXPECT_TRUE(near(colour(frame, 230, 180), red)) << "beside the mask";
    EXPECT_TRUE(near(colour(frame, 50, 180), Color(0, 1, 0, 1))) << "drawn over the lid";
    EXPECT_TRUE(near(colour(frame, 5, 5), back)) << "the window's back";
  }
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
