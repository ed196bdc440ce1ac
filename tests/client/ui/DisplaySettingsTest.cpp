/*
 * Runs small UI components inside a test engine stepping at 60 frames a second and checks what
 * they leave behind: the target frame rate, the screen size, a camera's viewport, an object's
 * rotation, texts and active flags. The components do their work when they are added or when their
 * object is activated, so each test puts the screen size, stored value or fields in place first
 * and wakes the component afterwards. The preferences store, the screen and the scene list are
 * shared through static calls, which is why the fixture installs a new in-memory store before and
 * after each test and loads a scene of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "client/ui/CameraResolution.h"
#include "client/ui/GyroscopeResponse.h"
#include "client/ui/ScreenShotMode.h"
#include "client/ui/SetFrameRate.h"
#include "client/ui/SetResolution.h"
#include "client/ui/SpecTester.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace {

using namespace Vestrel;

using engine::GameObject;
using engine::UiFactory;

class DisplaySettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    engine::SceneManager::RegisterScene("Display", [](engine::Scene&) { return engine::Ok(); });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Display"));
  }
  void TearDown() override { engine::Preferences::SetShared(engine::Preferences::OpenInMemory()); }
  static engine::Preferences& Stored() { return engine::Preferences::Shared(); }

  // As a member it is constructed before SetUp runs, so the engine already exists when the scene
  // is registered and loaded.
  engine::testing::TestEngine engine{1.0f / 60};
};

TEST_F(DisplaySettingsTest, FrameRateFromTheStoredValue) {
  struct Case {
    const char* what;
    bool stored;
    int value;
    int applied;
    bool asText = false;  // stored as a text, not an integer
  };
  // Nothing stored is the default 30; a stored value that is no frame rate falls back to 60.
  const Case cases[] = {
      {"nothing stored", false, 0, 30}, {"30", true, 30, 30},  {"60", true, 60, 60},
      {"45 as it is", true, 45, 45},    {"zero", true, 0, 60}, {"negative", true, -60, 60},
      {"a text", true, 60, 60, true},
  };
  for (const Case& c : cases) {
    // The component writes the rate it applied back to the store, so without this a case would
    // start with the previous case's value.
    Stored().DeleteAll();
    // The text case stores "fast" under the integer's key, and its value field of 60 is not used.
    if (c.stored && c.asText) Stored().SetString(SetFrameRate::DATA_NAME, "fast");
    if (c.stored && !c.asText) Stored().SetInt(SetFrameRate::DATA_NAME, c.value);
    // -1 is no expected result, so the check below passes only if adding the component really set
    // a rate.
    engine::Screen::SetTargetFrameRate(-1);
    GameObject* go = GameObject::Create("FrameRate");
    go->AddComponent<SetFrameRate>();
    EXPECT_EQ(engine::Screen::targetFrameRate(), c.applied) << c.what;
    // The store ends up with the applied rate as well: a stored 0 or -60 is replaced by 60, and an
    // empty store receives 30.
    EXPECT_EQ(Stored().GetInt(SetFrameRate::DATA_NAME), c.applied) << c.what;
    engine::Destroy(go);
  }
}

TEST_F(DisplaySettingsTest, TheSettingsChoiceIsThirtyOrSixtyAndSurvivesARestart) {
  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) / "vestrel-framerate.db";
  // A file left by an earlier run would otherwise supply old values.
  std::filesystem::remove(file);
  auto store = engine::Preferences::Open(file);
  ASSERT_TRUE(store) << store.errorMessage();
  engine::Preferences::SetShared(std::move(store).value());
  SetFrameRate frameRate;
  // A choice of 45 becomes 30 here, although a stored 45 is applied as it is. 60 has to come last,
  // because the second half of the test expects to find it in the file.
  for (auto [chosen, applied] : {std::pair{45, 30}, {0, 30}, {60, 60}}) {
    frameRate.SetFrameRateFunc(chosen);
    EXPECT_EQ(engine::Screen::targetFrameRate(), applied) << chosen;
    EXPECT_EQ(Stored().GetInt(SetFrameRate::DATA_NAME), applied) << chosen;
  }
  ASSERT_TRUE(Stored().Save());
  // Swapping the store and setting the rate to 30 imitates a new start: the 60 expected below can
  // then come only from the reopened file.
  engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
  engine::Screen::SetTargetFrameRate(30);

  auto reopened = engine::Preferences::Open(file);
  ASSERT_TRUE(reopened) << reopened.errorMessage();
  engine::Preferences::SetShared(std::move(reopened).value());
  EXPECT_EQ(SetFrameRate::ApplyStored(), 60);
  EXPECT_EQ(engine::Screen::targetFrameRate(), 60);
  // The shared store still uses the file, so it is replaced before the file is removed.
  engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
  std::filesystem::remove(file);
}

TEST_F(DisplaySettingsTest, AspectLimits) {
  struct Case {
    int width, height, newWidth, newHeight;
  };
  // The aspect ratio is held between 1.77 and 2.33. A display that is too wide loses width and one
  // that is too narrow loses height, cut to whole pixels: 1080 x 2.33 = 2516.4 gives 2516, and the
  // portrait row's 1080 / 1.77 = 610.2 gives 610.
  const Case cases[] = {
      {2400, 1080, 2400, 1080},  // about 2.22: unchanged
      {2560, 1080, 2516, 1080},  // about 2.37: trunc(1080 x 2.33)
      {1024, 768, 1024, 578},    // about 1.33: trunc(1024 / 1.77)
      {1920, 1080, 1920, 1080},  // 1.78
      {1080, 1920, 1080, 610},
  };
  for (const Case& c : cases) {
    engine::Screen::SetResolution(c.width, c.height, false);
    GameObject* go = GameObject::Create("Resolution");
    go->AddComponent<SetResolution>();
    EXPECT_EQ(engine::Screen::width(), c.newWidth) << c.width << "x" << c.height;
    EXPECT_EQ(engine::Screen::height(), c.newHeight) << c.width << "x" << c.height;
    EXPECT_FALSE(engine::Screen::fullScreen());
    engine::Destroy(go);
  }
  int w = 0, h = 0;
  // Without a height there is no ratio to compare, so zero sizes have to pass through without a
  // division.
  SetResolution::Limit(w, h);
  EXPECT_EQ(w, 0) << "a display without a size is left alone";
}

TEST_F(DisplaySettingsTest, FixedAspectCameraViewport) {
  struct Case {
    int width, height;
    engine::Rect viewport;
  };
  // The target aspect is 9:16, or 0.5625. On 1920x1080 the view keeps 0.5625 / 1.778 = 0.316 of
  // the width with equal bars left and right. On 1080x2400 the aspect is 0.45, so it keeps 0.45 /
  // 0.5625 = 0.8 of the height, starting at y = 0.1.
  const float wide = 1 / ((1920.0f / 1080.0f) / 0.5625f);
  const float tall = (1080.0f / 2400.0f) / 0.5625f;
  const Case cases[] = {
      {1080, 1920, {0, 0, 1, 1}},
      {1920, 1080, {(1 - wide) / 2, 0, wide, 1}},
      {1080, 2400, {0, (1 - tall) / 2, 1, tall}},
  };
  for (const Case& c : cases) {
    engine::Screen::SetResolution(c.width, c.height, false);
    GameObject* go = GameObject::Create("Camera");
    // Kept inactive until both components are on the object, so that CameraResolution finds the
    // camera when it wakes.
    go->SetActive(false);
    auto* camera = go->AddComponent<engine::Camera>();
    go->AddComponent<CameraResolution>();
    go->SetActive(true);
    engine::Rect r = camera->rect();
    EXPECT_NEAR(r.x, c.viewport.x, 1e-6) << c.width << "x" << c.height;
    EXPECT_NEAR(r.y, c.viewport.y, 1e-6);
    EXPECT_NEAR(r.width, c.viewport.width, 1e-6);
    EXPECT_NEAR(r.height, c.viewport.height, 1e-6);
    engine::Destroy(go);
  }
}

TEST_F(DisplaySettingsTest, GyroscopeTiltFollowsTheDeviceAndEasesBack) {
  engine::InputSystem input;
  engine::FakeGyroscope gyro;
  // The gyroscope is connected before the panel is activated, since activation is what enables it,
  // sets its interval and takes the first reading as the rest position.
  input.SetGyroscope(&gyro);
  gyro.SetRates({1, 2, 3}, {1, 2, 3});
  GameObject* canvas = UiFactory::CreateCanvas("Canvas");
  engine::Text* label = UiFactory::CreateText(canvas, "Tilt", "", {0, 0}, {200, 40});
  GameObject* panel = UiFactory::CreateElement(canvas, "Panel", {0, 0}, {200, 200});
  panel->SetActive(false);
  auto* tilt = panel->AddComponent<GyroscopeResponse>();
  tilt->rotationText = label;
  panel->SetActive(true);
  EXPECT_TRUE(gyro.enabled());
  EXPECT_FLOAT_EQ(gyro.updateInterval(), 0.01f);
  EXPECT_FLOAT_EQ(tilt->initialOrientationY, 2);

  // The tilt is the rest reading minus the current one: x is 1 - (-9) = 10 and y is 2 - 2 = 0. The
  // z reading moves from 3 to 0, yet the shown z stays 0.
  gyro.SetRates({}, {-9, 2, 0});  // the device turns about x
  engine.StepFrames(30);
  EXPECT_FLOAT_EQ(tilt->rotation.x, 10);
  EXPECT_FLOAT_EQ(tilt->rotation.y, 0);
  EXPECT_EQ(label->text(), "(10, 0, 0)");
  float tilted = engine::Quaternion::Angle(panel->transform()->localRotation(), {});
  EXPECT_GT(tilted, 5);
  gyro.SetRates({}, {1, 2, 3});  // at rest again: eases back slowly
  engine.StepFrames(20);
  float eased = engine::Quaternion::Angle(panel->transform()->localRotation(), {});
  EXPECT_LT(eased, tilted);
  // Easing back takes 0.05 degrees a frame, so 20 frames remove about 1 degree.
  EXPECT_NEAR(tilted - eased, 20 * 0.05f, 0.02f);

  // The limits themselves are out of range: x passes at 19 and fails at 20, y passes at -29 and
  // fails at -30. A z of 500 makes no difference.
  EXPECT_TRUE(tilt->WithinRotationRange(19, -29, 500));
  EXPECT_FALSE(tilt->WithinRotationRange(20, 0, 0));
  EXPECT_FALSE(tilt->WithinRotationRange(0, -30, 0));
}

TEST_F(DisplaySettingsTest, StatCalculatorWritesOnlyForALevel) {
  Unit rovezod;
  rovezod.unitKey = "MAID_ROVEZOD_NAME";
  rovezod.initialStat->hp = 1000;
  rovezod.initialStat->attackPower = 90;
  rovezod.initialStat->incrementalHP = 12.5f;
  rovezod.initialStat->incrementalAttackPower = 3;
  Unit other;
  other.unitKey = "MAID_OTHER_NAME";
  GameObject* canvas = UiFactory::CreateCanvas("Canvas");
  GameObject* tool = UiFactory::CreateElement(canvas, "SpecTester", {0, 0}, {400, 400});
  // The tester is given only its unit pool. It finds the dropdown, level field and text itself and
  // fills the options when activated, so the children and the pool must be there first.
  tool->SetActive(false);
  engine::Dropdown* dropdown = UiFactory::CreateDropdown(tool, "Dropdown", {0, 100}, {300, 40});
  engine::InputField* input = UiFactory::CreateInputField(tool, "Level", {0, 50}, {300, 40});
  engine::Text* specs = UiFactory::CreateText(tool, "Text", "", {0, -100}, {300, 200});
  auto* tester = tool->AddComponent<SpecTester>();
  tester->unitPool = {&other, &rovezod};
  tool->SetActive(true);
  // Options keep the pool's order, so index 1 selects rovezod.
  ASSERT_EQ(dropdown->options().size(), 2u);
  EXPECT_EQ(dropdown->options()[1].text, "MAID_ROVEZOD_NAME");

  dropdown->SetValue(1);
  // None of these is a level of 1 or more, so nothing may be written.
  for (const char* text : {"", "abc", "0", "-3"}) {
    input->SetText(text);
    tester->WriteToText();
    EXPECT_EQ(specs->text(), "") << '"' << text << '"';
  }
  // Level 1 is the initial stat and each further level adds one increment: at 11 the HP is 1000 +
  // 10 x 12.5 = 1125 and the attack is 90 + 10 x 3 = 120. Stats that were not set show 0.
  input->SetText("11");
  tester->WriteToText();
  EXPECT_EQ(
      specs->text(),
      "HP : 1125\n공격력 : 120\n마법공격력 : 0\n방어력 : 0\n마법 방어력 : 0\n덱스 : 0\n어질 : 0");
  EXPECT_EQ(tester->selectedUnit.Get(), &rovezod);
  EXPECT_EQ(rovezod.initialStat->hp, 1000) << "the definition is left alone";
}

TEST_F(DisplaySettingsTest, ScreenshotModeHidesTheInterfaceUntilTheNextTouch) {
  engine::InputSystem input;
  GameObject* canvas = UiFactory::CreateCanvas("Canvas");
  GameObject* panel = UiFactory::CreateElement(canvas, "Panel", {0, 0}, {200, 200});
  GameObject* bar = UiFactory::CreateElement(canvas, "Bar", {0, 0}, {200, 20});
  engine::Image* image = UiFactory::CreateImage(canvas, "ScreenshotButton", {0, 0}, {40, 40});
  auto* mode = image->gameObject()->AddComponent<ScreenShotMode>();
  mode->elements = {panel, bar};
  // The button's image is disabled instead of its object being deactivated, so the component stays
  // active and can notice the touch that ends the mode.
  mode->thisImage = image;

  input.InjectTouchDown(1, {10, 10});
  engine.Step();
  // The release is injected but not yet stepped when the mode starts, so the next frame still
  // carries the button's own touch. That touch must not count as the one that brings the interface
  // back.
  input.InjectTouchUp(1, {10, 10});
  mode->Set(true);  // the button's release
  engine.Step();
  EXPECT_TRUE(mode->toggle);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(bar->activeSelf());
  EXPECT_FALSE(image->enabled());
  engine.StepFrames(5);
  EXPECT_TRUE(mode->toggle) << "no new touch yet";

  input.InjectTouchDown(2, {300, 300});
  engine.StepFrames(2);
  EXPECT_FALSE(mode->toggle);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(bar->activeSelf());
  EXPECT_TRUE(image->enabled());
  input.InjectTouchUp(2, {300, 300});
  engine.Step();
}

}  // namespace
