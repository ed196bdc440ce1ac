// The road's last step: the window resized by the player, and the settings kept over a quit.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "client/ui/AudioVolumeSetter.h"
#include "client/ui/SetFrameRate.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Decibels.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/road/RoadSteps.h"

namespace road {
namespace {

// Root of the paths for the sliders and the frame rate toggles; OpenSettings also takes its
// presence as proof that the panel is up.
constexpr const char* OPTIONS = "SettingsCanvas/Panel/Board/Options";

// Lower-left and upper-right corners in world units. The checks below compare them directly with
// window pixels.
struct Corners {
  engine::Vector2 min, max;
};

// Gives nothing when the object is missing or its transform is not a RectTransform, so callers
// test the result before reading it.
std::optional<Corners> WorldCorners(std::string_view path) {
  engine::GameObject* object = Road::Find(path);
  auto* rect = object ? dynamic_cast<engine::RectTransform*>(object->transform()) : nullptr;
  if (!rect) return std::nullopt;
  engine::Vector3 c[4];
  rect->GetWorldCorners(c);
  // Entries 0 and 2 are the diagonal pair, which is enough for a rectangle that is not rotated.
  return Corners{{c[0].x, c[0].y}, {c[2].x, c[2].y}};
}

engine::Slider* SliderAt(const std::string& name) {
  engine::GameObject* object = Road::Find(std::string(OPTIONS) + "/" + name);
  return object ? object->GetComponent<engine::Slider>() : nullptr;
}

// Works only from the lobby, and fails when the click fails or the options are absent once the
// screen has settled.
bool OpenSettings(Road& road) {
  if (!road.Click("LobbyCanvas/SettingsButton")) return false;
  road.Settle();
  return Road::Find(OPTIONS) != nullptr;
}

// The result tells only that the click went through; the panel's absence is not checked here.
bool CloseSettings(Road& road) {
  if (!road.Click("SettingsCanvas/Panel/Board/CloseButton")) return false;
  road.Settle();
  return true;
}

}  // namespace

// Starts and ends in the lobby. The sizes come first because the settings part relies on the
// window being back at 1280x720.
void WindowAndPreferences(Road& road) {
  ASSERT_EQ(road.scene(), "Lobby");

  // The player drags the window's border: the lobby fills the new window, larger, nearly square
  // or very wide, shows all of its layout (nothing cut at the edges: every button of the screen
  // inside the window) and its buttons answer where they are drawn.
  struct Size {
    int width, height;
    const char* name;
  };
  for (const Size size : {Size{1600, 900, "larger"}, Size{1024, 768, "square"},
                          Size{2560, 900, "wide"}, Size{1280, 720, "back"}}) {
    SCOPED_TRACE(size.name);
    road.ResizeWindow(size.width, size.height);
    road.Frames(2);
    EXPECT_EQ(engine::Screen::width(), size.width);
    EXPECT_EQ(engine::Screen::height(), size.height);
    std::optional<Corners> canvas = WorldCorners("LobbyCanvas");
    ASSERT_TRUE(canvas);
    // One unit of slack for rounding: at 1600x900 the right edge may lie from 1599 to 1601.
    EXPECT_NEAR(canvas->min.x, 0, 1);
    EXPECT_NEAR(canvas->min.y, 0, 1);
    EXPECT_NEAR(canvas->max.x, size.width, 1);
    EXPECT_NEAR(canvas->max.y, size.height, 1);
    for (const std::string& button : Road::OfferedButtons()) {
      std::optional<Corners> at = WorldCorners(button);
      if (!at) continue;
      EXPECT_TRUE(at->min.x >= -1 && at->min.y >= -1 && at->max.x <= size.width + 1 &&
                  at->max.y <= size.height + 1)
          << button << " is cut off: " << at->min.x << "," << at->min.y << " - " << at->max.x << ","
          << at->max.y;
    }
    road.Shot(std::string("lobby-window-") + size.name);
    // Opened and closed at each size, so the next resize starts from the bare lobby again.
    ASSERT_TRUE(OpenSettings(road));
    road.Shot(std::string("settings-window-") + size.name);
    ASSERT_TRUE(CloseSettings(road));
    road.ExpectClean(std::string("window ") + size.name);
  }

  // Settings the player changes (the music quieter, 60 frames a second) are there after a quit.
  ASSERT_TRUE(OpenSettings(road));
  engine::Slider* music = SliderAt("MusicSlider");
  ASSERT_TRUE(music);
  const float before = music->value();
  std::optional<Corners> track = WorldCorners(std::string(OPTIONS) + "/MusicSlider");
  ASSERT_TRUE(track);
  const float y = (track->min.y + track->max.y) / 2;
  const float width = track->max.x - track->min.x;
  // Drags along the middle of the track, from 90 % to 30 % of its width: on a track from x 400 to
  // 600, from 580 to 460.
  road.Drag({track->min.x + width * 0.9f, y}, {track->min.x + width * 0.3f, y});
  // The value the slider really took is kept, and the checks after the restart compare with it,
  // not with 0.3.
  const float chosen = music->value();
  EXPECT_LT(chosen, before - 0.1f) << "the music slider did not follow the drag";
  ASSERT_TRUE(road.Click(std::string(OPTIONS) + "/FrameRates/Fps60"));
  EXPECT_EQ(engine::Screen::targetFrameRate(), Vestrel::SetFrameRate::FAST_FRAMERATE);
  road.Shot("settings-changed");
  ASSERT_TRUE(CloseSettings(road));

  road.StopClient();
  // The target frame rate is static and outlives the client. Putting it back to the default means
  // the later check passes only if the restarted client applies the stored choice.
  engine::Screen::SetTargetFrameRate(Vestrel::SetFrameRate::DEFAULT_FRAMERATE);
  road.StartClient(false);
  ASSERT_TRUE(road.WaitFor(
      [&] { return Road::Find("TitleCanvas/TouchToStart") != nullptr && !road.Busy(); }));
  ASSERT_TRUE(road.Click("TitleCanvas/StartButton"));
  ASSERT_TRUE(road.WaitScene("Lobby"));
  road.Seconds(1);
  // Either panel may be up after sign-in, so each is closed only when found; the lobby's settings
  // button is needed next.
  for (const char* panel :
       {"DailyRewardCanvas/DailyLoginPanel(Clone)/OkButton", "NoticeCanvas/Panel/CloseButton"})
    if (Road::Find(panel)) ASSERT_TRUE(road.Click(panel));
  EXPECT_EQ(engine::Screen::targetFrameRate(), Vestrel::SetFrameRate::FAST_FRAMERATE);
  // Read before the settings are opened, so the volume must come from the start itself and not
  // from the panel. The mixer holds decibels while the slider is linear: 0.3 is about -10.5 dB.
  engine::AudioMixer* mixer = Vestrel::AudioVolumeSetter::GameMixer();
  ASSERT_TRUE(mixer);
  std::optional<float> decibels = mixer->GetFloat(Vestrel::AudioVolumeSetter::MUSIC_VOLUME);
  ASSERT_TRUE(decibels);
  EXPECT_NEAR(*decibels, engine::LinearToDecibels(chosen), 0.01f);
  ASSERT_TRUE(OpenSettings(road));
  // The earlier pointer belonged to the stopped client's scene, so the slider has to be looked up
  // again.
  music = SliderAt("MusicSlider");
  ASSERT_TRUE(music);
  EXPECT_NEAR(music->value(), chosen, 1e-4f);
  engine::Toggle* fps60 = nullptr;
  if (engine::GameObject* t = Road::Find(std::string(OPTIONS) + "/FrameRates/Fps60"))
    fps60 = t->GetComponent<engine::Toggle>();
  ASSERT_TRUE(fps60);
  EXPECT_TRUE(fps60->isOn());
  road.Shot("settings-after-restart");
  ASSERT_TRUE(CloseSettings(road));
  road.ExpectClean("settings after a restart");
}

}  // namespace road
