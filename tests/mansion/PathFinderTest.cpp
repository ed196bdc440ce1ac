// The room path finder on its own: the grid a floor's origin gives, and searches on a small
// symmetric grid (origin (-3, -3): cells -3 .. 2 on both axes).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "mansion/PathFinder.h"

namespace {

using Vestrel::OccupyingPosition;
using Vestrel::PathFinder;
using Path = PathFinder::Path;

class PathFinderTest : public ::testing::Test {
 protected:
  engine::testing::TestEngine engine;
  PathFinder* finder = engine::GameObject::Create("PathFinder")->AddComponent<PathFinder>();

  static std::vector<OccupyingPosition> Taken(const std::vector<std::pair<int, int>>& cells) {
    std::vector<OccupyingPosition> out;
    for (auto [x, y] : cells) out.emplace_back(1, engine::Vector3Int{x, y, 0});
    return out;
  }
};

TEST_F(PathFinderTest, TheGridSpansTheOriginToItsMirror) {
  struct Case {
    engine::Vector3Int origin;
    int sizeX, sizeY;
    engine::Vector3Int topRight;
  };
  const Case cases[] = {
      {{-10, -8, 0}, 20, 16, {9, 7, 0}},
      {{-3, -3, 0}, 6, 6, {2, 2, 0}},
      {{0, -2, 0}, 0, 4, {-1, 1, 0}},  // an origin of 0: no cells on that axis
      {{2, 3, 0}, 0, 0, {1, 2, 0}},    // a positive origin: none either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "origin " << c.origin.x << ", " << c.origin.y);
    finder->BuildGrid(c.origin);
    EXPECT_EQ(finder->sizeX, c.sizeX);
    EXPECT_EQ(finder->sizeY, c.sizeY);
    EXPECT_EQ(finder->bottomLeft.x, c.origin.x);
    EXPECT_EQ(finder->topRight.x, c.topRight.x);
    EXPECT_EQ(finder->topRight.y, c.topRight.y);
    if (c.sizeX > 0 && c.sizeY > 0) {
      EXPECT_NE(finder->NodeAt(c.origin.x, c.origin.y), nullptr);
      EXPECT_NE(finder->NodeAt(c.topRight.x, c.topRight.y), nullptr);
    }
    EXPECT_EQ(finder->NodeAt(c.origin.x - 1, c.origin.y), nullptr);
    EXPECT_EQ(finder->NodeAt(c.topRight.x + 1, c.topRight.y), nullptr);
    // Every search on it stays within it; a grid of no cells answers nothing.
    const Path path =
        finder->Search({c.origin.x, c.origin.y, 0}, {c.topRight.x, c.topRight.y, 0}, {}, "Maid");
    if (c.sizeX == 0 || c.sizeY == 0) EXPECT_TRUE(path.empty());
  }
}

TEST_F(PathFinderTest, SearchesOnTheSymmetricGrid) {
  struct Case {
    const char* what;
    engine::Vector3Int start, target;
    std::vector<std::pair<int, int>> taken;
    Path expected;  // checked exactly when not empty or when `none`
    bool none;
  };
  const Case cases[] = {
      {"the same cell", {1, 1, 0}, {1, 1, 0}, {}, {{1, 1}}, false},
      {"a taken target", {-2, 0, 0}, {1, 0, 0}, {{1, 0}}, {}, true},
      {"a walker on a taken cell", {0, 0, 0}, {2, 2, 0}, {{0, 0}}, {}, true},
      {"a walled-in target", {-3, -3, 0}, {2, 2, 0}, {{1, 2}, {2, 1}}, {}, true},
      // Up is looked at before right, and a later equal F only wins with a smaller H.
      {"the tie goes up first", {0, 0, 0}, {1, 1, 0}, {}, {{0, 0}, {0, 1}, {1, 1}}, false},
      {"straight along x", {-3, 0, 0}, {0, 0, 0}, {}, {{-3, 0}, {-2, 0}, {-1, 0}, {0, 0}}, false},
      {"a start below the grid", {-4, 0, 0}, {0, 0, 0}, {}, {}, true},
      {"a target above the grid", {0, 0, 0}, {3, 0, 0}, {}, {}, true},
      {"a target below the grid", {0, 0, 0}, {0, -9, 0}, {}, {}, true},
      // Taken cells outside the grid on either side are passed over.
      {"taken cells beyond both bounds",
       {-3, -3, 0},
       {-3, -1, 0},
       {{-4, -3}, {-3, -7}, {3, 0}, {0, 3}, {40, 40}, {-40, -40}},
       {{-3, -3}, {-3, -2}, {-3, -1}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    finder->BuildGrid({-3, -3, 0});
    const Path path = finder->Search(c.start, c.target, Taken(c.taken), "Maid");
    if (c.none || !c.expected.empty()) EXPECT_EQ(path, c.expected);
  }
}

TEST_F(PathFinderTest, ADetourStepsAroundTheTakenCells) {
  finder->BuildGrid({-3, -3, 0});
  // A wall at x = 0 from y = -3 to 1: the way leads over y = 2.
  std::vector<std::pair<int, int>> wall;
  for (int y = -3; y <= 1; ++y) wall.emplace_back(0, y);
  const Path path = finder->Search({-2, 0, 0}, {2, 0, 0}, Taken(wall), "Maid");
  ASSERT_EQ(path.size(), 9u);  // 4 across, 2 up and 2 down
  EXPECT_EQ(path.front(), (PathFinder::Cell{-2, 0}));
  EXPECT_EQ(path.back(), (PathFinder::Cell{2, 0}));
  for (size_t i = 1; i < path.size(); ++i) {
    EXPECT_EQ(std::abs(path[i].x - path[i - 1].x) + std::abs(path[i].y - path[i - 1].y), 1);
    EXPECT_FALSE(path[i].x == 0 && path[i].y <= 1) << path[i].x << ", " << path[i].y;
  }
}

TEST_F(PathFinderTest, ASecondSearchLeavesTheFirstPathAlone) {
  finder->BuildGrid({-3, -3, 0});
  const Path first = finder->Search({-3, 0, 0}, {0, 0, 0}, {}, "Maid");
  const Path copy = first;
  const Path second = finder->Search({2, 2, 0}, {2, -3, 0}, Taken({{1, 1}}), "Maid");
  EXPECT_EQ(first, copy);
  EXPECT_EQ(second.size(), 6u);
  EXPECT_EQ(finder->finalNodeList(), second);
  // A failed search answers a new empty list and leaves the earlier ones as they were.
  EXPECT_TRUE(finder->Search({0, 0, 0}, {1, 1, 0}, Taken({{1, 1}}), "Maid").empty());
  EXPECT_EQ(second.size(), 6u);
}

TEST_F(PathFinderTest, AFailureNamesTheWalkerAndBothCells) {
  finder->BuildGrid({-3, -3, 0});
  std::vector<std::string> lines;
  const engine::LogLevel level = engine::Log::MinimumLevel();
  engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
  auto previous = engine::Log::SetSink(
      [&lines](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
  finder->Search({-1, 2, 0}, {1, 0, 0}, Taken({{1, 0}}), "MansionRovezod");
  engine::Log::SetSink(previous);
  engine::Log::SetMinimumLevel(level);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("MansionRovezod can't find an availble route from(-1, 2) to (1, 0)"),
            std::string::npos)
      << lines.back();
}

}  // namespace
