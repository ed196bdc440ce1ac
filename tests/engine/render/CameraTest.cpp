/*
 * Checks how Camera converts between screen and world, picks the main camera and guards its
 * settings. A null backend gives a fixed 800 x 600 screen, so the expected numbers can be worked
 * out by hand. Screen points start at the bottom left with y growing upwards. Each test builds its
 * cameras through the fixture, which needs the engine to be alive first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  // Declared before the render system, so it is constructed first and destroyed last.
  testing::TestEngine engine;
  RenderSystem render{std::make_unique<NullRenderBackend>(800, 600)};

  // The tag is what makes Camera::main() find this camera; the defaults give an unrotated view
  // filling the screen.
  Camera* MakeCamera(Vector3 position, float size, float rotationZ = 0,
                     Rect viewport = {0, 0, 1, 1}) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles({0, 0, rotationZ});
    auto* cam = go->AddComponent<Camera>();
    cam->SetOrthographicSize(size);
    cam->SetRect(viewport);
    return cam;
  }
};

TEST_F(CameraTest, ScreenPointsMapToTheWorldAndBack) {
  // Orthographic size is half the view's height, and the aspect ratio gives the width. Size 2 at
  // 4:3 has a half-width of 2.67; x = 600 is halfway from centre to edge, so the world x is 3 +
  // 1.33 = 4.33. The right half of the screen is 400 x 600, so size 6 gives a half-width of 4.
  struct Case {
    const char* what;
    Vector3 position;
    float size, rotationZ;
    Rect viewport;
    Vector2 screen;
    Vector2 world;
  } cases[] = {
      {"centre", {0, 0, -10}, 5, 0, {0, 0, 1, 1}, {400, 300}, {0, 0}},
      {"top-right corner", {0, 0, -10}, 5, 0, {0, 0, 1, 1}, {800, 600}, {5 * 800 / 600.0f, 5}},
      {"bottom-left corner", {0, 0, -10}, 5, 0, {0, 0, 1, 1}, {0, 0}, {-5 * 800 / 600.0f, -5}},
      {"moved and zoomed",
       {3, 2, -10},
       2,
       0,
       {0, 0, 1, 1},
       {600, 300},
       {3 + 2 * 4 / 3.0f * 0.5f, 2}},
      {"turned a quarter", {0, 0, -10}, 5, 90, {0, 0, 1, 1}, {600, 300}, {0, 5 * 4 / 3.0f * 0.5f}},
      {"right half of the screen", {0, 0, -10}, 5, 0, {0.5f, 0, 0.5f, 1}, {600, 300}, {0, 0}},
      {"right half, its right edge", {0, 0, -10}, 6, 0, {0.5f, 0, 0.5f, 1}, {800, 300}, {4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Camera* cam = MakeCamera(c.position, c.size, c.rotationZ, c.viewport);
    // The z of 10 is the distance in front of the camera, which lands the point on the plane z =
    // 0.
    Vector3 world = cam->ScreenToWorldPoint(Vector3(c.screen.x, c.screen.y, 10));
    EXPECT_NEAR(world.x, c.world.x, 1e-4f);
    EXPECT_NEAR(world.y, c.world.y, 1e-4f);
    EXPECT_NEAR(world.z, 0, 1e-4f) << "10 in front of a camera at z -10";
    Vector3 back = cam->WorldToScreenPoint(world);
    // The tolerance is wider because this is in pixels: at size 5 one world unit covers 60 of
    // them, which magnifies rounding errors.
    EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
    EXPECT_NEAR(back.z, 10, 1e-4f);
    Destroy(cam->gameObject());
    // Runs a frame after Destroy so that this camera is gone before the next case makes its own.
    engine.Step();
  }
}

TEST_F(CameraTest, TheRayThroughAScreenPointMeetsTheGroundUnderIt) {
  Camera* cam = MakeCamera({1, 1, -10}, 5);
  Ray ray = cam->ScreenPointToRay({700, 450});
  EXPECT_NEAR(ray.direction.z, 1, 1e-6f);
  Plane ground(Vector3(0, 0, 1), Vector3(0, 0, 0));
  float distance = 0;
  ASSERT_TRUE(ground.Raycast(ray, distance));
  // The ray starts on the near plane and not at the camera, so the distance is shorter by that
  // much.
  EXPECT_NEAR(distance, 10 - cam->nearClipPlane(), 1e-4f);
  Vector3 hit = ray.GetPoint(distance);
  // At 60 pixels per unit, (700, 450) is 300 and 150 pixels from the centre, so the point is (1 +
  // 5, 1 + 2.5) = (6, 3.5).
  Vector3 expected = cam->ScreenToWorldPoint({700, 450, 10});
  EXPECT_NEAR(hit.x, expected.x, 1e-4f);
  EXPECT_NEAR(hit.y, expected.y, 1e-4f);
  Vector3 ground2;
  ASSERT_TRUE(cam->ScreenToGround({700, 450}, ground2));
  EXPECT_NEAR(ground2.x, hit.x, 1e-4f);

  cam->transform()->SetPosition({0, 0, 10});  // behind the plane, looking away from it
  EXPECT_FALSE(cam->ScreenToGround({400, 300}, ground2));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr) << "untagged cameras are not the main one";
  Camera* cam = MakeCamera({}, 5);
  EXPECT_EQ(Camera::main(), cam);
  cam->SetEnabled(false);
  // The untagged camera is still enabled, so this shows it is not used as a substitute.
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, BadSizesAreRefusedAndViewportsClamped) {
  Camera* cam = MakeCamera({}, 5);
  LogCapture log;
  cam->SetOrthographicSize(0);
  // NaN compares false with everything, so a plain test for "zero or less" would let it through.
  cam->SetOrthographicSize(NAN);
  EXPECT_FLOAT_EQ(cam->orthographicSize(), 5);
  EXPECT_EQ(log.Count("orthographic size"), 2u);
  cam->SetRect({-0.5f, 0.25f, 2, 2});
  // The edges are clamped to 0..1: x runs from -0.5 to 1.5 and becomes 0 to 1; y runs from 0.25 to
  // 2.25 and becomes 0.25 to 1, a height of 0.75.
  EXPECT_EQ(cam->rect(), Rect(0, 0.25f, 1, 0.75f));
}

}  // namespace
}  // namespace engine
