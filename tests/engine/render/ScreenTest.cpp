/*
 * Checks the screen settings with and without a running renderer, and a screenshot asked for on
 * the command line. Screen is used through static calls, so its size comes from the last valid
 * setting until a RenderSystem exists, and from that system's backend afterwards.
 */
#include <gtest/gtest.h>

#include "engine/render/FrameCapture.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  testing::TestEngine engine;
};

TEST_F(ScreenTest, HeadlessTheSizeIsWhatWasSet) {
  EXPECT_EQ(Screen::width(), Screen::DEFAULT_WIDTH);
  Screen::SetResolution(1024, 578, false);
  EXPECT_EQ(Screen::width(), 1024);
  EXPECT_EQ(Screen::height(), 578);
  LogCapture log;
  // A zero width rejects the request: the earlier 1024 stays and a message is logged.
  Screen::SetResolution(0, 578, false);
  EXPECT_EQ(Screen::width(), 1024);
  EXPECT_TRUE(log.Contains("ignored"));
}

TEST_F(ScreenTest, TheBackendDecidesTheSizeWhileOneRuns) {
  RenderSystem render(std::make_unique<NullRenderBackend>(640, 360));
  EXPECT_EQ(Screen::width(), 640);
  // Reaches the backend at once, before a frame is stepped; the height is read after a step to
  // show that the size lasts.
  Screen::SetResolution(2516, 1080, false);
  EXPECT_EQ(render.backend().width(), 2516);
  engine.Step();
  EXPECT_EQ(Screen::height(), 1080);
}

TEST_F(ScreenTest, FrameRateAndSleepSettingsAreKept) {
  Screen::SetTargetFrameRate(30);
  EXPECT_EQ(Screen::targetFrameRate(), 30);
  EXPECT_EQ(Screen::sleepTimeout(), Screen::SYSTEM_SETTING);
  Screen::SetSleepTimeout(Screen::NEVER_SLEEP);
  EXPECT_EQ(Screen::sleepTimeout(), Screen::NEVER_SLEEP);
}

TEST_F(ScreenTest, TheScreenshotFlagIsFoundAndReportsANullRenderer) {
  const char* args[] = {"vestrel",    "--frames",           "5", "--screenshot",
                        "/tmp/x.png", "--screenshot-frame", "3"};
  auto capture = FrameCapture::FromArguments(7, const_cast<char**>(args));
  ASSERT_NE(capture, nullptr);
  EXPECT_EQ(capture->path(), "/tmp/x.png");
  EXPECT_EQ(capture->frame(), 3);
  // Without --screenshot there is no capture object at all, even though other arguments are
  // present.
  const char* none[] = {"vestrel", "--frames", "5"};
  EXPECT_EQ(FrameCapture::FromArguments(3, const_cast<char**>(none)), nullptr);

  RenderSystem render(std::make_unique<NullRenderBackend>());
  LogCapture log;
  // Five frames go past the requested frame 3, so the capture has had its turn.
  engine.StepFrames(5);
  // Being done means the attempt is over, not that an image was saved: the capture result below is
  // a failure, yet closing is still requested.
  EXPECT_TRUE(capture->done());
  EXPECT_TRUE(Screen::closeRequested());
  EXPECT_TRUE(log.Contains("null renderer")) << "the null renderer says it saves nothing";
  EXPECT_FALSE(render.backend().lastCaptureResult().ok());
}

}  // namespace
}  // namespace engine
