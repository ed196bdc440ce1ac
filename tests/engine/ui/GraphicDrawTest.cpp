/*
 * Checks what UI graphics hand to the render backend: corners, texture area, colour and text of
 * each draw command. Each test builds elements under a canvas, changes them through their setters,
 * and calls Drawn, which runs one frame and keeps the commands of one component. Expected
 * positions are screen pixels on an 800 x 600 screen, so an element placed at the origin of an
 * overlay canvas is centred on (400, 300).
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/TestSprites.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class GraphicDrawTest : public enginetest::UiFixture {
 protected:
  GameObject* canvas = UiFactory::CreateCanvas("Hud", 0);
  std::unique_ptr<Sprite> sprite = enginetest::SolidSprite("Wide", 4, 2);

  // Every call runs a frame, so setter changes made since the last call are in the result.
  // Commands are matched by the instance id of the component, which leaves out other graphics on
  // the same canvas; an empty vector means that the component drew nothing.
  std::vector<DrawCommand> Drawn(const Component* c) {
    engine.Step();
    std::vector<DrawCommand> out;
    for (const DrawCommand& cmd : backend().lastCommands())
      if (cmd.sourceId == c->GetInstanceID()) out.push_back(cmd);
    return out;
  }
};

TEST_F(GraphicDrawTest, FilledImagesShowTheirShareFromTheOrigin) {
  Image* gauge = UiFactory::CreateImage(canvas, "Gauge", {}, {200, 20});
  gauge->SetSprite(sprite.get());
  gauge->SetType(Image::Type::Filled);
  gauge->SetFillAmount(0.25f);
  std::vector<DrawCommand> cmds = Drawn(gauge);
  // An ASSERT, because the lines below index the first command and must not run on an empty
  // vector.
  ASSERT_EQ(cmds.size(), 1u);
  // The 200 wide gauge spans x 300 to 500, and a quarter of it is 50 pixels, so it ends at 350.
  // The texture area shrinks by the same share, which crops the sprite instead of squeezing it.
  EXPECT_NEAR(cmds[0].corners[0].x, 300, 1e-3f);
  EXPECT_NEAR(cmds[0].corners[1].x, 350, 1e-3f);
  EXPECT_NEAR(cmds[0].uv.width, 0.25f, 1e-6f);

  gauge->SetFillOrigin(1);
  cmds = Drawn(gauge);
  // Filling from the other side starts at 500 - 50 = 450, and the texture starts at 1 - 0.25 =
  // 0.75.
  EXPECT_NEAR(cmds[0].corners[0].x, 450, 1e-3f) << "from the right edge";
  EXPECT_NEAR(cmds[0].uv.x, 0.75f, 1e-6f);

  gauge->SetFillMethod(Image::FillMethod::Radial360);
  gauge->SetFillAmount(0.5f);
  cmds = Drawn(gauge);
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].kind, DrawKind::Triangles);
  float area = 0;
  const auto& v = backend().lastVertices();
  // The command's first and count select a range in the frame's shared vertex array, three
  // vertices to a triangle. Half the absolute cross product is a triangle's area, whichever way
  // round it is wound.
  for (uint32_t i = cmds[0].first; i + 2 < cmds[0].first + cmds[0].count; i += 3) {
    Vector2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  EXPECT_NEAR(area, 200 * 20 / 2.0f, 1) << "half of the rectangle, corners included";

  gauge->SetFillAmount(0);
  EXPECT_TRUE(Drawn(gauge).empty());
}

TEST_F(GraphicDrawTest, NativeSizeAndPreservedAspect) {
  auto hd = enginetest::SolidSprite("Portrait", 4, 2, {}, 200);  // drawn at half its pixels
  Image* image = UiFactory::CreateImage(canvas, "Portrait", {}, {300, 300});
  image->SetSprite(sprite.get());
  image->SetPreserveAspect(true);
  // The sprite is twice as wide as high, so the width of 300 is the limit and the height becomes
  // 150. With a centred pivot the bottom edge lies at -150 / 2.
  Rect drawn = image->DrawnRect();
  EXPECT_FLOAT_EQ(drawn.width, 300);
  EXPECT_FLOAT_EQ(drawn.height, 150);
  EXPECT_FLOAT_EQ(drawn.y, -75) << "centred by the pivot";
  image->SetSprite(hd.get());
  image->SetNativeSize();
  EXPECT_EQ(Rt(image->gameObject())->sizeDelta(), Vector2(2, 1));
  // With equal anchors sizeDelta is the size itself; between spread anchors the parent's extent
  // would be added to it.
  EXPECT_EQ(Rt(image->gameObject())->anchorMax(), Rt(image->gameObject())->anchorMin());
}

TEST_F(GraphicDrawTest, GroupAlphaAndTransparentColourTagsReachTheDrawing) {
  Text* text = UiFactory::CreateText(canvas, "Preview", "", {}, {400, 60}, 20);
  text->SetText("<color=green>+5</color><color=#ffffff00>0</color> ATK");
  text->SetColor(Color(1, 1, 1, 1));
  auto* group = canvas->AddComponent<CanvasGroup>();
  group->SetAlpha(0.5f);
  // The markup makes three runs, and the middle one has alpha 00 in its tag. The group sits on the
  // canvas object, so its alpha reaches the text below it: 1 x 0.5 = 0.5.
  std::vector<DrawCommand> cmds = Drawn(text);
  std::vector<std::string> shown;
  for (const DrawCommand& c : cmds) {
    EXPECT_EQ(c.kind, DrawKind::Text);
    shown.emplace_back(c.text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"+5", " ATK"})) << "the transparent run is not drawn";
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].color, Color(0, 0.5f, 0, 0.5f));
  EXPECT_EQ(cmds[0].pixelSize, 20);
  group->SetAlpha(0);
  EXPECT_TRUE(Drawn(text).empty());
}

TEST_F(GraphicDrawTest, WorldSpaceTextIsDrawnAtItsScreenSize) {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({0, 0, -10});
  camGo->AddComponent<Camera>()->SetOrthographicSize(3);  // 100 pixels per unit
  GameObject* popup = UiFactory::CreateElement(nullptr, "DamageCanvas", {}, {100, 40});
  popup->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
  popup->transform()->SetLocalScale({0.02f, 0.02f, 1});  // 2 screen pixels per canvas unit
  popup->transform()->SetPosition({1, 1, 0});
  Text* number = UiFactory::CreateText(popup, "Number", "1200", {}, {100, 40}, 16);
  std::vector<DrawCommand> cmds = Drawn(number);
  ASSERT_EQ(cmds.size(), 1u);
  // Font size 16 x scale 0.02 x 100 pixels per unit = 32. The text is asked for at its final size
  // instead of being drawn at 16 and enlarged.
  EXPECT_EQ(cmds[0].pixelSize, 32);
  // World y 1 lies 100 pixels above the centre line at 300. The mean of corners 0 and 3 is the
  // vertical middle of the text, and the wide tolerance leaves room for the font's line metrics.
  EXPECT_NEAR((cmds[0].corners[0].y + cmds[0].corners[3].y) / 2, 400, 40) << "above the centre";
}

TEST_F(GraphicDrawTest, ImagesWithoutASpriteDrawTheirColourAndMissingOnesAPlaceholder) {
  Image* panel = UiFactory::CreateImage(canvas, "Panel", {}, {100, 100}, Color(0, 0, 1, 1));
  auto missing = enginetest::BrokenSprite("ButtonFrame", 64, 64);
  Image* frame = UiFactory::CreateImage(canvas, "Frame", {}, {100, 100});
  // The image is given a raw pointer; the local owner stays in scope until the last frame of the
  // test is drawn.
  frame->SetSprite(missing.get());
  std::vector<DrawCommand> solid = Drawn(panel);
  ASSERT_EQ(solid.size(), 1u);
  EXPECT_EQ(solid[0].sprite, nullptr);
  EXPECT_EQ(solid[0].color, Color(0, 0, 1, 1));
  EXPECT_FALSE(solid[0].placeholder);
  std::vector<DrawCommand> stand = Drawn(frame);
  ASSERT_FALSE(stand.empty());
  EXPECT_TRUE(stand[0].placeholder);
}

}  // namespace
}  // namespace engine
