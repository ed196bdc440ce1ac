/*
 * Checks how ConvexDecomposition2D::Split cuts an outline into convex pieces, and which outlines
 * it turns down. One test measures the returned pieces for convexity, winding, corner count and
 * summed area; the other matches the error text. The two helpers make outlines for the tables.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ConvexDecomposition2D.h"

namespace engine {
namespace {

using Outline = std::vector<Vector2>;

// Corners run counter-clockwise, starting on the positive x axis.
Outline RegularPolygon(int corners, float radius) {
  Outline out;
  for (int i = 0; i < corners; ++i) {
    float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(corners);
    out.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return out;
}

// Turning the order round flips the winding and keeps the shape.
Outline Reversed(Outline o) {
  std::reverse(o.begin(), o.end());
  return o;
}

// Outlines that split: the pieces must be convex, counter-clockwise, small enough for Box2D, and
// together cover exactly the outline's area.
TEST(ConvexDecomposition2D, PiecesAreConvexSmallAndCoverTheOutline) {
  const Outline lShape{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
  // Radii alternate between 1 and 0.4, giving five inward corners; one cut for each yields the six
  // pieces allowed below.
  const Outline star = [] {
    Outline s;
    for (int i = 0; i < 10; ++i) {
      float a = PI * static_cast<float>(i) / 5.0f;
      float r = i % 2 ? 0.4f : 1.0f;
      s.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return s;
  }();
  struct Case {
    const char* name;
    Outline outline;
    size_t maxPieces;
  };
  // The twelve-sided outline is already convex but may still need a cut to keep within
  // MAX_VERTICES, hence its two pieces.
  const Case cases[] = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
      {"square, clockwise", Reversed({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 1},
      {"square with a repeated corner and a point on an edge",
       {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
       1},
      {"twelve-sided convex", RegularPolygon(12, 2), 2},
      {"L", lShape, 2},
      {"L, clockwise", Reversed(lShape), 2},
      {"star", star, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pieces = ConvexDecomposition2D::Split(c.outline);
    ASSERT_TRUE(pieces) << pieces.errorMessage();
    EXPECT_LE(pieces->size(), c.maxPieces);
    float area = 0;
    for (const Outline& p : *pieces) {
      EXPECT_TRUE(ConvexDecomposition2D::IsConvex(p));
      EXPECT_LE(p.size(), static_cast<size_t>(ConvexDecomposition2D::MAX_VERTICES));
      // A positive signed area means counter-clockwise.
      EXPECT_GT(ConvexDecomposition2D::SignedArea(p), 0.0f);
      area += ConvexDecomposition2D::SignedArea(p);
    }
    // A clockwise outline has a negative area while its pieces are positive, so only the sizes are
    // compared: both L rows give 5.
    EXPECT_NEAR(area, std::fabs(ConvexDecomposition2D::SignedArea(c.outline)), 1e-4f);
  }
}

TEST(ConvexDecomposition2D, OutlinesWithoutAShapeAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Outline outline;
    const char* error;
  };
  // Corners 0.001 apart are welded into one, and a corner that is not a number does not count. The
  // sliver keeps three corners but has an area of just 0.000005.
  const Case cases[] = {
      {"empty", {}, "fewer than three distinct corners"},
      {"two corners", {{0, 0}, {1, 1}}, "fewer than three distinct corners"},
      {"three on a line", {{0, 0}, {1, 1}, {2, 2}}, "fewer than three distinct corners"},
      {"all welded", {{0, 0}, {0.001f, 0}, {0, 0.001f}}, "fewer than three distinct corners"},
      {"sliver", {{0, 0}, {0.1f, 0}, {0.05f, 0.0001f}}, "no area"},
      {"bow-tie", {{0, 0}, {2, 2}, {2, 0}, {0, 1}}, "crosses itself"},
      {"not a number", {{0, 0}, {1, 0}, {nan, 1}}, "fewer than three distinct corners"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pieces = ConvexDecomposition2D::Split(c.outline);
    ASSERT_FALSE(pieces);
    // Looks for a fragment, so the message may say more around it.
    EXPECT_NE(pieces.errorMessage().find(c.error), std::string::npos) << pieces.errorMessage();
  }
}

}  // namespace
}  // namespace engine
