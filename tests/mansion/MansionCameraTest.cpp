// The mansion camera under injected touches: a pan keeps the grabbed point under the finger and
// stops at the bounds, a pinch changes the view size, and nothing moves during a piece drag or
// from a touch that begins on the interface.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "mansion/FurniturePlaceBehaviour.h"
#include "mansion/MansionCameraBehaviour.h"
#include "tests/mansion/MansionFixture.h"

namespace mansiontest {
namespace {

// Loads the mansion scene with one sofa at cell (0, 0), then plays touches by hand: the tests
// inject a down, move or up and step the engine, so the behaviours react before the camera is
// checked. How the steps are placed decides which events share a frame. The engine systems are
// members because members are built before SetUp runs, so they are there when the scene opens.
class MansionCameraTest : public MansionTest {
 protected:
  engine::InputSystem input;
  engine::EventSystem events;
  engine::RenderSystem render{std::make_unique<engine::NullRenderBackend>(1280, 720)};
  engine::PhysicsWorld2D physics;

  // A fatal failure in SetUp makes the test body be skipped, so the tests can use the camera
  // pointer without checking it again.
  void SetUp() override {
    OpenMansion(Mansion({{{"FURNITURE_SOFA", 0, 0}}}));
    camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->gameObject()->GetComponent<Vestrel::MansionCameraBehaviour>(), nullptr);
  }
  // The view is orthographic, so the x and y of the ray's origin are already the world point below
  // that pixel. The depth is of no interest and is not compared.
  engine::Vector3 Under(engine::Vector2 screen) const {
    return camera->ScreenPointToRay(screen).origin;
  }
  engine::Camera* camera = nullptr;
};

TEST_F(MansionCameraTest, APanKeepsTheGrabbedPointAndStopsAtTheBounds) {
  const engine::Vector2 start{700, 300};
  const engine::Vector3 grabbed = Under(start);
  input.InjectTouchDown(1, start);
  engine.Step();
  input.InjectTouchMove(1, {600, 260});
  engine.Step();
  // Read after the camera has moved: the finger went 100 px left and 40 px along y, so the same
  // world point shows at the new pixel only if the camera moved by the matching amount.
  const engine::Vector3 now = Under({600, 260});
  EXPECT_NEAR(now.x, grabbed.x, 1e-3);
  EXPECT_NEAR(now.y, grabbed.y, 1e-3);
  input.InjectTouchMove(1, {-3000, 260});  // far past the right bound
  engine.Step();
  EXPECT_FLOAT_EQ(camera->transform()->position().x, Vestrel::MansionCameraBehaviour::X_MAX);
  input.InjectTouchUp(1, {-3000, 260});
  engine.Step();
}

TEST_F(MansionCameraTest, APinchOfTenPixelsChangesTheSizeByOne) {
  const float size = camera->orthographicSize();
  input.InjectTouchDown(1, {700, 300});
  input.InjectTouchDown(2, {800, 300});
  engine.Step();
  // Both fingers move before one step, so the frame sees the gap grow from 100 to 110 px at once.
  // Ten pixels lower the orthographic size by 1, which is 0.1 per pixel, and a smaller size is a
  // closer view.
  input.InjectTouchMove(1, {695, 300});
  input.InjectTouchMove(2, {805, 300});  // 10 px further apart
  engine.Step();
  EXPECT_NEAR(camera->orthographicSize(), size - 1, 1e-4);
  // Lifting one finger and moving the other does not pan: the pan needs a fresh touch.
  const engine::Vector3 at = camera->transform()->position();
  input.InjectTouchUp(2, {805, 300});
  engine.Step();
  input.InjectTouchMove(1, {500, 200});
  engine.Step();
  EXPECT_EQ(camera->transform()->position(), at);
  input.InjectTouchUp(1, {500, 200});
  engine.Step();
}

TEST_F(MansionCameraTest, StillDuringADragAndFromTheInterface) {
  const engine::Vector3 at = camera->transform()->position();
  // The flag is static and outlives the test, so it has to be cleared again below. No fatal
  // assertion stands between the two writes that could leave it set.
  Vestrel::FurniturePlaceBehaviour::furnitureDragging() = true;
  input.InjectTouchDown(1, {700, 300});
  engine.Step();
  input.InjectTouchMove(1, {500, 300});
  engine.Step();
  input.InjectTouchUp(1, {500, 300});
  engine.Step();
  Vestrel::FurniturePlaceBehaviour::furnitureDragging() = false;
  EXPECT_EQ(camera->transform()->position(), at);
  // A touch that begins on the floor buttons.
  engine::GameObject* floor = engine::GameObject::Find("Canvas/Floors/Floor1");
  ASSERT_NE(floor, nullptr);
  // The corners are read only after a layout pass for the 1280 x 720 screen. Corners 0 and 2 are
  // diagonal opposites, so their mean is the centre of the button.
  engine::Canvas::UpdateAllCanvases(1280, 720);
  engine::Vector3 c[4];
  dynamic_cast<engine::RectTransform*>(floor->transform())->GetWorldCorners(c);
  const engine::Vector2 onButton{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  input.InjectTouchDown(1, onButton);
  engine.Step();
  input.InjectTouchMove(1, {onButton.x + 300, onButton.y});
  engine.Step();
  EXPECT_EQ(camera->transform()->position(), at);
  input.InjectTouchUp(1, {onButton.x + 300, onButton.y});
  engine.Step();
}

TEST_F(MansionCameraTest, ATouchOnAPieceDragsItsGhostAndTheDropMovesIt) {
  engine::testing::LoopbackHttpServer server;
  PointAt(server.Url());
  server.Route("POST", "/api/Mansion/MoveFurniture", {.body = ""});
  auto* mode =
      engine::GameObject::Find("PlaceMode")->GetComponent<Vestrel::FurniturePlaceBehaviour>();
  mode->SetEnabled(true);
  engine.StepFrames(2);
  RoomManager* room = Manager();
  RoomFurnitureBehaviour* sofa = Piece("FURNITURE_SOFA");
  // Turns a cell into the pixel where a piece anchored there is drawn, so the touches hit the sofa
  // whatever the camera's position and size are.
  auto screenOf = [&](engine::Vector3Int cell) {
    const engine::Vector3 p = camera->WorldToScreenPoint(room->AnchorWorldPosition(cell));
    return engine::Vector2{p.x, p.y};
  };
  const engine::Vector3 before = camera->transform()->position();
  input.InjectTouchDown(1, screenOf({0, 0, 0}));
  engine.Step();
  EXPECT_TRUE(Vestrel::FurniturePlaceBehaviour::furnitureDragging());
  ASSERT_TRUE(mode->currentMovingFurniture);
  EXPECT_EQ(mode->currentMovingFurniture.Get(), sofa->gameObject());
  input.InjectTouchMove(1, screenOf({2, -2, 0}));
  engine.StepFrames(2);
  input.InjectTouchUp(1, screenOf({2, -2, 0}));
  engine.StepFrames(2);
  EXPECT_FALSE(Vestrel::FurniturePlaceBehaviour::furnitureDragging());
  EXPECT_EQ(camera->transform()->position(), before);  // the camera stood still
  // The record changes only with the server's reply, so the exchange has to finish before the
  // request count and the new anchor are read.
  ASSERT_TRUE(Settle());
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(sofa->roomFurniture().x, 2);
  EXPECT_EQ(sofa->roomFurniture().y, -2);
}

}  // namespace
}  // namespace mansiontest
