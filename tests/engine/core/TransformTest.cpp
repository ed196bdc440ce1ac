#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A root's world position must have the bits of the full fold with the identity pose, which is
// what a child's walk produces: logs print these numbers, and -0 prints differently from 0.
TEST(TransformTest, RootPositionHasTheBitsOfTheFullFold) {
  testing::TestEngine engine;
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Vector3> cases = {
      {1.5f, -2.25f, 0.0f},   {-0.0f, 0.0f, -0.0f}, {1e-45f, -1e-45f, 3.4e38f},
      {-3.4e38f, 7.0f, 1.0f}, {inf, 1.0f, 2.0f},    {1.0f, -inf, 0.0f},
  };
  GameObject* root = GameObject::Create("Root");
  for (const Vector3& local : cases) {
    root->transform()->SetLocalPosition(local);
    const Vector3 expected = Vector3{} + Quaternion{} * local;
    const Vector3 got = root->transform()->position();
    for (int axis = 0; axis < 3; ++axis) {
      const float e = axis == 0 ? expected.x : axis == 1 ? expected.y : expected.z;
      const float g = axis == 0 ? got.x : axis == 1 ? got.y : got.z;
      EXPECT_TRUE(SameBits(e, g) || (e != e && g != g))
          << "local (" << local.x << ", " << local.y << ", " << local.z << ") axis " << axis << ": "
          << g << " vs " << e;
    }
  }
}

// Every way an object gains or loses a parent keeps its world position right: a root reads its
// local position, a child the walk up its parents.
TEST(TransformTest, WorldPositionFollowsEveryParentChange) {
  testing::TestEngine engine;
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetLocalPosition({10, 20, 0});
  const auto expectNear = [](Vector3 got, Vector3 want, const char* step) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << step;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << step;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << step;
  };

  GameObject* child = parent->CreateChild("Child");
  child->transform()->SetLocalPosition({1, 2, 3});
  expectNear(child->transform()->position(), {11, 22, 3}, "made as a child");

  child->transform()->SetParent(nullptr, false);
  expectNear(child->transform()->position(), {1, 2, 3}, "moved to the top, local kept");
  child->transform()->SetParent(parent->transform(), false);
  expectNear(child->transform()->position(), {11, 22, 3}, "moved back under, local kept");
  child->transform()->SetParent(nullptr, true);
  expectNear(child->transform()->position(), {11, 22, 3}, "moved to the top, world kept");
  parent->transform()->SetLocalPosition({-5, 0, 0});
  expectNear(child->transform()->position(), {11, 22, 3}, "a root ignores its old parent");

  std::unique_ptr<GameObject> prefab = GameObject::CreateTemplate("Prefab");
  prefab->transform()->SetLocalPosition({1, 1, 0});
  prefab->CreateChild("Inner")->transform()->SetLocalPosition({0, 2, 0});
  GameObject* under = Instantiate(*prefab, parent->transform());
  expectNear(under->transform()->position(), {-4, 1, 0}, "copied under a parent");
  expectNear(under->transform()->Find("Inner")->position(), {-4, 3, 0}, "the copy's child");
  GameObject* top = Instantiate(*prefab);
  expectNear(top->transform()->position(), {1, 1, 0}, "copied at the top");
}

// Handles keep reading true after the slot table grows many times, and freed objects read as gone.
TEST(TransformTest, HandlesSurviveTheSlotTableGrowing) {
  testing::TestEngine engine;
  GameObject* first = GameObject::Create("First");
  Ref<Transform> firstTransform(first->transform());
  std::vector<std::unique_ptr<GameObject>> many;
  for (int i = 0; i < 5000; ++i) many.push_back(GameObject::CreateTemplate("T"));
  EXPECT_EQ(firstTransform.Get(), first->transform());
  Ref<GameObject> gone(many.back().get());
  many.pop_back();
  EXPECT_EQ(gone.Get(), nullptr);
  EXPECT_EQ(Ref<GameObject>(many.front().get()).Get(), many.front().get());
}

}  // namespace
}  // namespace engine
