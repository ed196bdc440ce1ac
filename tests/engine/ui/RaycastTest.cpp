/*
 * Checks which UI elements lie under a screen point, and in which order they are reported. Tests
 * build canvases and images and then call HitsAt, which runs a frame, raycasts through the
 * fixture's event system and returns the names of the hits, topmost first. Most images share the
 * screen centre and differ in size or settings, so a hit or a miss can be put down to a single
 * property.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/render/TestSprites.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

class RaycastTest : public enginetest::UiFixture {
 protected:
  // Centre of the 800 x 600 screen, where elements created with an empty position on an overlay
  // canvas end up.
  const Vector2 center{400, 300};

  // Runs a frame before the raycast, so settings changed since the last call take effect. The
  // order of the hits is kept.
  std::vector<std::string> HitsAt(Vector2 at) {
    engine.Step();  // canvases update in the frame
    std::vector<RaycastResult> hits;
    events.RaycastAll(at, hits);
    std::vector<std::string> names;
    for (const RaycastResult& h : hits) names.push_back(h.gameObject->name());
    return names;
  }
};

using Names = std::vector<std::string>;

TEST_F(RaycastTest, TopmostFirstBySortOrderThenDrawingOrder) {
  GameObject* low = UiFactory::CreateCanvas("Low", 0);
  GameObject* high = UiFactory::CreateCanvas("High", 10);
  UiFactory::CreateImage(low, "Back", {}, {400, 400});
  UiFactory::CreateImage(low, "Over", {}, {200, 200});
  UiFactory::CreateImage(high, "Front", {}, {100, 100});
  EXPECT_EQ(HitsAt(center), (Names{"Front", "Over", "Back"}));
  // 80 pixels to the right is outside Front, which reaches 50 from the centre, but inside Over,
  // which reaches 100.
  EXPECT_EQ(HitsAt({400 + 80, 300}), (Names{"Over", "Back"}));
  EXPECT_EQ(HitsAt({10, 10}), Names{});
}

TEST_F(RaycastTest, CanvasGroupsThatDoNotBlockLetRaysThrough) {
  GameObject* screen = UiFactory::CreateCanvas("Screen", 0);
  UiFactory::CreateImage(screen, "Button", {}, {100, 100});
  GameObject* overlay = UiFactory::CreateCanvas("LoadingOverlay", 100);
  Image* curtain = UiFactory::CreateImage(overlay, "Curtain", {}, {800, 600}, Color(0, 0, 0, 0.5f));
  // Lower elements can still be in the list, as in the test above; an element blocks by coming
  // first. So only the front entry is compared.
  EXPECT_EQ(HitsAt(center).front(), "Curtain") << "an overlay above blocks what lies below";

  auto* group = overlay->AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(HitsAt(center), Names{"Button"});

  group->SetBlocksRaycasts(true);
  // Alpha 0 stops a group's graphics from being drawn but has no part in the hit test.
  group->SetAlpha(0);
  EXPECT_EQ(HitsAt(center).front(), "Curtain") << "invisible but blocking";

  GameObject* inner = curtain->gameObject();
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  group->SetBlocksRaycasts(false);
  // The outer group still lets rays through. Ignoring the parents ends the walk up at the inner
  // group, whose own blocking setting was left at its default.
  innerGroup->SetIgnoreParentGroups(true);
  EXPECT_EQ(HitsAt(center).front(), "Curtain") << "a group ignoring its parents blocks again";
}

TEST_F(RaycastTest, HiddenDisabledAndNonTargetGraphicsAreNotHit) {
  GameObject* canvas = UiFactory::CreateCanvas("C", 0);
  Image* inactive = UiFactory::CreateImage(canvas, "Inactive", {}, {50, 50});
  Image* disabled = UiFactory::CreateImage(canvas, "Disabled", {}, {50, 50});
  Image* deaf = UiFactory::CreateImage(canvas, "NotATarget", {}, {50, 50});
  UiFactory::CreateImage(canvas, "Visible", {}, {50, 50});
  // Three different switches are tried on images in the same place: the object, the component and
  // the raycast flag. The fourth image shows that the point itself can be hit.
  inactive->gameObject()->SetActive(false);
  disabled->SetEnabled(false);
  deaf->SetRaycastTarget(false);
  EXPECT_EQ(HitsAt(center), Names{"Visible"});
  canvas->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_EQ(HitsAt(center), Names{});
}

TEST_F(RaycastTest, AMaskCutsOffWhatLiesOutsideIt) {
  GameObject* canvas = UiFactory::CreateCanvas("C", 0);
  Image* viewport = UiFactory::CreateImage(canvas, "Viewport", {}, {100, 100});
  viewport->gameObject()->AddComponent<RectMask2D>();
  UiFactory::CreateImage(viewport->gameObject(), "Row", {0, 0}, {100, 400});
  // The object that carries the mask stays a target of its own, behind its child.
  EXPECT_EQ(HitsAt(center), (Names{"Row", "Viewport"}));
  // 120 above the centre is inside the row, which reaches 200, but outside the mask, which reaches
  // 50.
  EXPECT_EQ(HitsAt({400, 300 + 120}), Names{}) << "the row goes on outside the mask, unseen";
}

TEST_F(RaycastTest, AlphaThresholdHitsOnlyOpaquePixels) {
  // 2 x 1 pixels: the left one transparent, the right one opaque.
  auto sprite = enginetest::SolidSprite("half", 2, 1, {255, 255, 255, 0, 255, 255, 255, 255});
  GameObject* canvas = UiFactory::CreateCanvas("C", 0);
  Image* image = UiFactory::CreateImage(canvas, "Shape", {}, {100, 50});
  image->SetSprite(sprite.get());
  EXPECT_EQ(HitsAt({400 - 25, 300}), Names{"Shape"}) << "no threshold: the whole rectangle";
  image->SetAlphaHitTestMinimumThreshold(0.1f);
  // The two pixels are stretched over 100 units, so 25 left of the centre falls on the transparent
  // one. Its alpha of 0 is below the threshold of 0.1.
  EXPECT_EQ(HitsAt({400 - 25, 300}), Names{});
  EXPECT_EQ(HitsAt({400 + 25, 300}), Names{"Shape"});
  auto broken = enginetest::BrokenSprite("half", 2, 1);
  // The threshold stays set. With no pixels to look up, the whole rectangle counts as a hit again.
  image->SetSprite(broken.get());
  EXPECT_EQ(HitsAt({400 - 25, 300}), Names{"Shape"}) << "a missing sprite counts as opaque";
}

TEST_F(RaycastTest, WorldSpaceCanvasesAreHitThroughTheCameraAndBelowOverlays) {
  GameObject* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({0, 0, -10});
  camGo->AddComponent<Camera>()->SetOrthographicSize(3);  // 100 px per unit at 600 px high

  GameObject* bar = UiFactory::CreateElement(nullptr, "HpBar", {}, {200, 50});
  bar->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
  bar->transform()->SetLocalScale({0.01f, 0.01f, 1});
  bar->transform()->SetPosition({2, 1, 0});  // screen (600, 400)
  UiFactory::CreateImage(bar, "Fill", {}, {200, 50});
  // 200 x 50 units at scale 0.01 and 100 pixels per unit cover 200 x 50 pixels, so the bar spans x
  // 500 to 700. The next point, at 720, misses it.
  EXPECT_EQ(HitsAt({600, 400}), Names{"Fill"});
  EXPECT_EQ(HitsAt({600 + 120, 400}), Names{});

  // The negative order does not put the overlay behind the bar: the render mode is compared before
  // the sorting order.
  GameObject* overlay = UiFactory::CreateCanvas("Overlay", -5);
  UiFactory::CreateImage(overlay, "Panel", {200, 100}, {100, 100});
  EXPECT_EQ(HitsAt({600, 400}), (Names{"Panel", "Fill"})) << "overlays come first";
}

}  // namespace
}  // namespace engine
