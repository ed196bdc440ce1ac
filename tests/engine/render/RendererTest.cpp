/*
 * Checks what renderers draw and when they count as seen, by changing the scene, stepping a frame,
 * and reading back the commands or the notes. Visibility callbacks on Watcher append to the list
 * behind Notes, which outlives a single test, so SetUp empties it before each one. Positions and
 * expected pixels rest on the fixture's camera, where world (0, 0) is screen (400, 300) and y
 * grows upwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/LineRenderer.h"
#include "engine/render/VisibilityListener.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

std::vector<std::string>& Notes() {
  static std::vector<std::string> notes;
  return notes;
}

// Sits on the same object as the renderer it watches and notes the object's name with each change,
// so a test can check the order and number of callbacks as well as their kind.
class Watcher : public Behaviour, public VisibilityListener {
  VESTREL_OBJECT(Watcher, Behaviour)
 public:
  void OnBecameVisible() override { Notes().push_back(gameObject()->name() + " visible"); }
  void OnBecameInvisible() override { Notes().push_back(gameObject()->name() + " invisible"); }
};
VESTREL_TYPE(Watcher) {}

using Lines = std::vector<std::string>;

class RendererTest : public enginetest::RenderFixture {
 protected:
  void SetUp() override { Notes().clear(); }
};

TEST_F(RendererTest, VisibilityIsNotifiedWhenCamerasStartOrStopSeeingARenderer) {
  SpriteRenderer* missile = MakeSprite("Missile", {0, 0, 0});
  missile->gameObject()->AddComponent<Watcher>();
  EXPECT_FALSE(missile->isVisible());
  engine.Step();
  EXPECT_EQ(Notes(), Lines{"Missile visible"});
  EXPECT_TRUE(missile->isVisible());
  // Two more frames with nothing moved must add no note.
  engine.StepFrames(2);
  EXPECT_EQ(Notes().size(), 1u) << "once per change";

  missile->transform()->SetPosition({3.9f + 0.6f, 0, 0});  // just past the right edge (x 4)
  engine.Step();
  EXPECT_EQ(Notes(), (Lines{"Missile visible", "Missile invisible"}));
  EXPECT_FALSE(missile->isVisible());

  missile->transform()->SetPosition({3.9f, 0, 0});  // overlapping the edge counts as seen
  engine.Step();
  EXPECT_EQ(Notes().back(), "Missile visible");
}

TEST_F(RendererTest, HiddenRenderersStopBeingVisibleWithoutANotification) {
  SpriteRenderer* unit = MakeSprite("Unit", {0, 0, 0});
  unit->gameObject()->AddComponent<Watcher>();
  engine.Step();
  // Drops the "Unit visible" note of the first frame, so an empty list below shows that hiding
  // added nothing.
  Notes().clear();
  unit->gameObject()->SetActive(false);
  engine.Step();
  EXPECT_TRUE(Notes().empty());
  EXPECT_FALSE(unit->isVisible());
  // Moved while inactive, far beyond the right edge at x 4. Had the old visible state survived,
  // the next frame would note a change to invisible.
  unit->transform()->SetPosition({50, 0, 0});
  unit->gameObject()->SetActive(true);
  engine.Step();
  EXPECT_TRUE(Notes().empty()) << "shown again out of view: it starts as not visible";
}

TEST_F(RendererTest, CullingMasksAndNoSpriteMeanUnseen) {
  SpriteRenderer* ghost = MakeSprite("Ghost", {0, 0, 0});
  ghost->gameObject()->AddComponent<Watcher>();
  ghost->gameObject()->SetLayer(8);
  // Clears bit 8 alone, so the camera draws every layer but the ghost's.
  camera->SetCullingMask(~(1u << 8));
  SpriteRenderer* empty = MakeSprite("Empty", {0, 0, 0});
  // Cleared afterwards because MakeSprite takes a null sprite to mean the fixture's own block.
  empty->SetSprite(nullptr);
  empty->gameObject()->AddComponent<Watcher>();
  engine.Step();
  EXPECT_TRUE(Notes().empty());
  EXPECT_TRUE(CommandsOf(ghost).empty());
  // With all bits set the ghost is seen, while the object without a sprite still adds no note.
  camera->SetCullingMask(~0u);
  engine.Step();
  EXPECT_EQ(Notes(), Lines{"Ghost visible"});
}

TEST_F(RendererTest, SortingLayersThenOrdersThenDepthDecideTheDrawingOrder) {
  // The order of definition matters: UI, defined last, is expected to draw over Characters.
  SortingLayer::Define("Characters");
  SortingLayer::Define("UI");
  SpriteRenderer* ui = MakeSprite("Ui", {0, 0, 0});
  ui->SetSortingLayerName("UI");
  SpriteRenderer* front = MakeSprite("Front", {0, 0, 0});
  front->SetSortingLayerName("Characters");
  front->SetSortingOrder(5);
  SpriteRenderer* back = MakeSprite("Back", {0, 0, 0});
  back->SetSortingLayerName("Characters");
  back->SetSortingOrder(-3);
  // From the camera at z -10, Nearer is 9 units away, Farther 11 and Unknown 12; the farthest is
  // drawn first.
  SpriteRenderer* nearer = MakeSprite("Nearer", {0, 0, -1});
  SpriteRenderer* farther = MakeSprite("Farther", {0, 0, 1});
  SpriteRenderer* unknown = MakeSprite("Unknown", {0, 0, 2});
  unknown->SetSortingLayerName("NoSuchLayer");
  engine.Step();
  std::vector<int32_t> order;
  for (const DrawCommand& c : backend().lastCommands())
    if (c.kind == DrawKind::Quad) order.push_back(c.sourceId);
  // Exactly the reverse of the order the sprites were made in, so drawing by creation order could
  // not pass.
  std::vector<int32_t> expected{unknown->GetInstanceID(), farther->GetInstanceID(),
                                nearer->GetInstanceID(),  back->GetInstanceID(),
                                front->GetInstanceID(),   ui->GetInstanceID()};
  EXPECT_EQ(order, expected);
}

TEST_F(RendererTest, SpritesSitOnTheirPivotMirrorWhenFlippedAndCarryTheTint) {
  auto low =
      enginetest::SolidSprite("Low", 2, 2, {}, 2, {0.5f, 0});  // 1 x 1 unit, pivot at the feet
  SpriteRenderer* r = MakeSprite("Unit", {1, 0, 0}, low.get());
  Bounds b = r->bounds();
  EXPECT_NEAR(b.min().y, 0, 1e-5f);
  EXPECT_NEAR(b.max().y, 1, 1e-5f);
  // The sprite spans x 0.5 to 1.5 around its object at 1, so 1.2 is inside and 1.6 outside.
  EXPECT_TRUE(b.Contains({1.2f, 0.5f, 0}));
  EXPECT_FALSE(b.Contains({1.6f, 0.5f, 0}));
  engine.Step();
  std::vector<DrawCommand> cmds = CommandsOf(r);
  ASSERT_EQ(cmds.size(), 1u);
  // World x 0.5 .. 1.5 is screen 450 .. 550; y 0 .. 1 is 300 .. 400.
  EXPECT_NEAR(cmds[0].corners[0].x, 450, 1e-3f);
  EXPECT_NEAR(cmds[0].corners[2].y, 400, 1e-3f);
  EXPECT_EQ(cmds[0].dark, Color(0, 0, 0, 1));

  // The pivot is centred across the sprite, so flipping keeps the same box and only swaps the
  // ends: corner 0 goes from 450 to 550.
  r->SetFlipX(true);
  // The two properties reach separate fields of the command: _Color becomes color, and _Black
  // becomes dark, which was opaque black without a block.
  MaterialPropertyBlock block;
  block.SetColor("_Color", Color(0.5f, 0.5f, 0.5f, 1));
  block.SetColor("_Black", Color(0.2f, 0, 0, 1));
  r->SetPropertyBlock(block);
  engine.Step();
  cmds = CommandsOf(r);
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_NEAR(cmds[0].corners[0].x, 550, 1e-3f) << "the image's left edge is now on the right";
  EXPECT_EQ(cmds[0].color, Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(cmds[0].dark, Color(0.2f, 0, 0, 1));
  r->SetPropertyBlock(MaterialPropertyBlock());
  EXPECT_EQ(r->tintColor(), Color(1, 1, 1, 1)) << "an empty block resets the tint";
}

TEST_F(RendererTest, AMissingSpriteDrawsALabelledPlaceholderOfItsSize) {
  auto missing = enginetest::BrokenSprite("MaidRovezodUltimate", 200, 100);
  auto undecodable = Sprite::FromImage("Empty", PixelImage{});
  SpriteRenderer* a = MakeSprite("A", {0, 0, 0}, missing.get());
  SpriteRenderer* b = MakeSprite("B", {-2, 0, 0}, undecodable.get());
  // Capturing starts before the step because the failure is logged while the frame is drawn.
  LogCapture log;
  engine.Step();
  EXPECT_TRUE(log.Contains("MaidRovezodUltimate")) << "the failure names the sprite";
  for (SpriteRenderer* r : {a, b}) {
    std::vector<DrawCommand> cmds = CommandsOf(r);
    ASSERT_FALSE(cmds.empty());
    for (const DrawCommand& c : cmds) EXPECT_TRUE(c.placeholder);
  }
  std::vector<DrawCommand> cmds = CommandsOf(a);
  EXPECT_NEAR(cmds[0].corners[1].x - cmds[0].corners[0].x, 200, 1e-3f);
  bool labelled = false;
  // Texts run parallel to the commands: the text at index i belongs to command i, so one index
  // serves both.
  const auto& texts = backend().lastTexts();
  for (size_t i = 0; i < backend().lastCommands().size(); ++i)
    labelled = labelled || texts[i] == "MaidRovezodUltimate";
  EXPECT_TRUE(labelled);
  std::vector<DrawCommand> empty = CommandsOf(b);
  ASSERT_FALSE(empty.empty());
  EXPECT_NEAR(empty[0].corners[1].x - empty[0].corners[0].x, 100, 1e-3f)
      << "a sprite without a size of its own stands in at 100 pixels";
}

TEST_F(RendererTest, APlaceholderLabelReadsForwardsHoweverItsBoxIsMirrored) {
  struct Case {
    const char* what;
    Vector3 scale;
  };
  const Case cases[] = {
      {"as made", {1, 1, 1}},
      {"mirrored left to right", {-1, 1, 1}},
      {"upside down", {1, -1, 1}},
  };
  auto missing = enginetest::BrokenSprite("Lamb", 200, 100);
  SpriteRenderer* r = MakeSprite("Lamb", {0, 0, 0}, missing.get());
  // One renderer is reused for all the cases, so each scale needs its own step before its commands
  // are read.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r->transform()->SetLocalScale(c.scale);
    engine.Step();
    std::vector<DrawCommand> cmds = CommandsOf(r);
    ASSERT_FALSE(cmds.empty());
    // Corner 0 is left of corner 1 unless the x scale is negative; the upside-down case must leave
    // that order alone.
    EXPECT_EQ(cmds[0].corners[0].x > cmds[0].corners[1].x, c.scale.x < 0) << "the box mirrors";
    const auto text = std::find_if(cmds.begin(), cmds.end(),
                                   [](const DrawCommand& d) { return d.kind == DrawKind::Text; });
    ASSERT_NE(text, cmds.end());
    EXPECT_LT(text->corners[0].x, text->corners[1].x) << "left to right";
    // Corner 3 is the one above corner 0, and a larger y is higher on the screen.
    EXPECT_LT(text->corners[0].y, text->corners[3].y) << "upright";
  }
}

TEST_F(RendererTest, LinesDrawAStripThroughTheirPoints) {
  GameObject* go = GameObject::Create("Line");
  auto* line = go->AddComponent<LineRenderer>();
  line->SetPositionCount(3);
  line->SetPosition(0, {-1, 0, 0});
  line->SetPosition(1, {0, 1, 0});
  line->SetPosition(2, {1, 0, 0});
  line->SetWidth(0.2f, 0.2f);
  {
    LogCapture log;
    // Three positions allow indices 0 to 2, so 3 is refused with a log message and the strip keeps
    // its three points.
    line->SetPosition(3, {});
    EXPECT_TRUE(log.Contains("out of range"));
  }
  engine.Step();
  std::vector<DrawCommand> cmds = CommandsOf(line);
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(cmds[0].kind, DrawKind::Triangles);
  // Three points make two segments; 2 segments x 2 triangles x 3 vertices = 12.
  EXPECT_EQ(cmds[0].count, 12u) << "two segments, two triangles each";
  Bounds b = line->bounds();
  // The middle point at y 1 plus half the 0.2 width gives 1.1.
  EXPECT_NEAR(b.max().y, 1.1f, 1e-5f);
}

}  // namespace
}  // namespace engine
