/*
 * Covers two components on live game objects: a tilemap's cell conversion, bounds, copying and
 * drawing, and an effect player that hides its object when its time is up. The tilemap checks
 * mostly call the map directly and step the engine only where drawing is needed. The effect checks
 * use a fixed frame time, so elapsed time follows from the number of frames stepped.
 */
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/render/EffectPlayer.h"
#include "engine/render/Tilemap.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine {
namespace {

class TilemapTest : public enginetest::RenderFixture {
 protected:
  Tilemap* map = GameObject::Create("Floor")->AddComponent<Tilemap>();
};

TEST_F(TilemapTest, CellsAndWorldPointsConvertBothWays) {
  // Rectangular cells step by the full cell size: (2, -3) lands at 10 + 2 * 1 = 12 and 5 - 3 * 0.5
  // = 3.5. Isometric cells step by half sizes, x from the difference and y from the sum: (3, 1)
  // lands at 10 + (3 - 1) * 0.5 = 11 and 5 + (3 + 1) * 0.25 = 6. The isometric centre is half a
  // cell height straight above that corner.
  struct Case {
    Tilemap::Layout layout;
    Vector3Int cell;
    Vector3 world;   // CellToWorld
    Vector3 center;  // GetCellCenterWorld
  } cases[] = {
      {Tilemap::Layout::Rectangle, {0, 0}, {10, 5, 0}, {10.5f, 5.25f, 0}},
      {Tilemap::Layout::Rectangle, {2, -3}, {12, 3.5f, 0}, {12.5f, 3.75f, 0}},
      {Tilemap::Layout::Isometric, {0, 0}, {10, 5, 0}, {10, 5.25f, 0}},
      {Tilemap::Layout::Isometric, {3, 1}, {11, 6, 0}, {11, 6.25f, 0}},
      {Tilemap::Layout::Isometric, {-2, 4}, {7, 5.5f, 0}, {7, 5.75f, 0}},
  };
  map->transform()->SetPosition({10, 5, 0});
  map->SetCellSize({1, 0.5f, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cell " << c.cell.x << "," << c.cell.y);
    map->SetLayout(c.layout);
    Vector3 world = map->CellToWorld(c.cell);
    EXPECT_NEAR(world.x, c.world.x, 1e-5f);
    EXPECT_NEAR(world.y, c.world.y, 1e-5f);
    Vector3 center = map->GetCellCenterWorld(c.cell);
    EXPECT_NEAR(center.x, c.center.x, 1e-5f);
    EXPECT_NEAR(center.y, c.center.y, 1e-5f);
    EXPECT_EQ(map->WorldToCell(center), c.cell);
    EXPECT_EQ(map->WorldToCell(world), c.cell) << "a cell's own corner belongs to it";
  }
}

TEST_F(TilemapTest, PaintingGrowsTheBoundsAndCompressingShrinksThem) {
  auto tile = enginetest::SolidSprite("FloorTile", 2, 2);
  map->SetTile({0, 0}, tile.get());
  map->SetTile({4, 2}, tile.get());
  map->SetTile({-1, 1}, tile.get());
  // Bounds are a minimum corner and a size: x runs from -1 to 4, which is 6 cells, and y from 0 to
  // 2, which is 3.
  EXPECT_EQ(map->cellBounds(), (BoundsInt{{-1, 0, 0}, {6, 3, 1}}));
  EXPECT_TRUE(map->HasTile({4, 2}));
  EXPECT_FALSE(map->HasTile({3, 2}));
  // Setting a null sprite erases the cell.
  map->SetTile({4, 2}, nullptr);
  map->SetTile({-1, 1}, nullptr);
  EXPECT_FALSE(map->HasTile({4, 2}));
  EXPECT_EQ(map->size(), (Vector3Int{6, 3, 1})) << "erasing leaves the bounds";
  map->CompressBounds();
  EXPECT_EQ(map->cellBounds(), (BoundsInt{{0, 0, 0}, {1, 1, 1}}));
  EXPECT_TRUE(map->cellBounds().Contains({0, 0, 0}));
  // The upper edge is exclusive: a size of 1 starting at 0 holds cell 0 but not cell 1.
  EXPECT_FALSE(map->cellBounds().Contains({1, 0, 0}));
  map->ClearAllTiles();
  map->CompressBounds();
  EXPECT_EQ(map->size(), (Vector3Int{0, 0, 0}));
}

TEST_F(TilemapTest, CopiesKnowTheirTilesAndDrawThem) {
  // The test owns the sprite and hands out a raw pointer, so it has to outlive the step that draws
  // the copy.
  auto tile = enginetest::SolidSprite("FloorTile", 2, 2);
  auto tmpl = GameObject::CreateTemplate("Room");
  auto* source = tmpl->AddComponent<Tilemap>();
  source->SetTile({1, 1}, tile.get());
  source->SetTile({2, 1}, tile.get());
  GameObject* copy = Instantiate(*tmpl);
  auto* copied = copy->GetComponent<Tilemap>();
  EXPECT_TRUE(copied->HasTile({2, 1}));
  EXPECT_FALSE(copied->HasTile({0, 0}));
  engine.Step();
  // One command for each of the two painted cells; empty cells add none.
  EXPECT_EQ(CommandsOf(copied).size(), 2u);
}

class EffectPlayerTest : public enginetest::RenderFixture {
 protected:
  GameObject* go = GameObject::Create("CommonHit");
  EffectPlayer* effect = go->AddComponent<EffectPlayer>();
  void SetUp() override {
    // 0.1 s at 0.02 s a frame is about five frames, far fewer than the 20, 30 or 50 used in the
    // tests.
    effect->SetDuration(0.1f);
    engine.SetFrameDelta(0.02f);
  }
};

TEST_F(EffectPlayerTest, AShownEffectPlaysOutAndHidesItself) {
  // No play call is needed: the effect starts with its active object.
  EXPECT_TRUE(effect->isPlaying());
  engine.RunUntil([&] { return !go->activeSelf(); }, 20);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_FALSE(effect->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(effect->isPlaying()) << "showing it again plays it again";
  EXPECT_FLOAT_EQ(effect->elapsed(), 0);
}

TEST_F(EffectPlayerTest, ItsClockIsScaledUnlessToldOtherwise) {
  // With a time scale of 0, thirty frames add nothing to the scaled clock. The same thirty frames
  // are 0.6 s of unscaled time, well past the duration.
  Time::SetTimeScale(0);
  engine.StepFrames(30);
  EXPECT_TRUE(go->activeSelf()) << "paused with the game";
  effect->SetUseUnscaledTime(true);
  engine.StepFrames(30);
  EXPECT_FALSE(go->activeSelf());
}

TEST_F(EffectPlayerTest, LoopingEffectsPlayUntilStopped) {
  effect->SetLoop(true);
  engine.StepFrames(50);
  EXPECT_TRUE(go->activeSelf());
  effect->Stop();
  // No frame is stepped in between, so Stop() has to hide the object at once.
  EXPECT_FALSE(go->activeSelf());
}

}  // namespace
}  // namespace engine
