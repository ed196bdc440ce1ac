/*
 * Checks how linear volumes from the preferences and from the sliders become decibel levels on an
 * audio mixer. ApplyStoredVolumes reads the shared preferences, fills in defaults, clamps bad
 * values, writes the result back and sets the mixer. The slider script sets the same mixer
 * parameters but leaves the preferences alone. Since the preferences are shared by the whole
 * process, the fixture swaps in an empty in-memory store before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "client/ui/AudioVolumeSetter.h"
#include "client/ui/VolumeSliderScript.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"

namespace {

using namespace Vestrel;

// The code under test addresses levels by exposed parameter name, not by group name, so "seVol"
// here must match the key used in the preferences.
constexpr const char* MIXER = R"({
  "type": "AudioMixer", "name": "AudioMixer",
  "fields": {
    "master": { "name": "Master", "children": [
      { "name": "Music" }, { "name": "Sound Effects" }, { "name": "Voice" } ] },
    "exposedParameters": [
      { "name": "musicVol", "group": "Master/Music" },
      { "name": "seVol", "group": "Master/Sound Effects" },
      { "name": "voiceVol", "group": "Master/Voice" } ] } })";

class AudioVolumeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    // The result is moved from so that the unique_ptr inside can be taken out of it.
    mixer = std::move(engine::AudioMixer::FromJson(MIXER)).value();
  }
  void TearDown() override { engine::Preferences::SetShared(engine::Preferences::OpenInMemory()); }
  // An unknown parameter gives NaN, which fails every near or equal comparison, so a missing
  // parameter can't pass as a level.
  float Level(const char* parameter) const { return mixer->GetFloat(parameter).value_or(NAN); }
  static engine::Preferences& Stored() { return engine::Preferences::Shared(); }

  std::unique_ptr<engine::AudioMixer> mixer;
};

TEST_F(AudioVolumeTest, FirstStartStoresTheDefaultsAndSetsTheMixerInDecibels) {
  AudioVolumeSetter::ApplyStoredVolumes(*mixer);
  // The fallback of -1 is none of the defaults, so a key that was never stored fails the check.
  EXPECT_FLOAT_EQ(Stored().GetFloat("seVol", -1), 1.0f);
  EXPECT_FLOAT_EQ(Stored().GetFloat("musicVol", -1), 0.5f);
  EXPECT_FLOAT_EQ(Stored().GetFloat("voiceVol", -1), 1.3f);
  // Decibels are 20 * log10(volume): 1.0 gives 0, 0.5 gives -6.02 and 1.3 gives 2.28, so a default
  // above 1 amplifies.
  EXPECT_NEAR(Level("seVol"), 0.0f, 1e-4);
  EXPECT_NEAR(Level("musicVol"), -6.0206f, 1e-3);
  EXPECT_NEAR(Level("voiceVol"), 2.2789f, 1e-3);
}

TEST_F(AudioVolumeTest, StoredVolumesOutsideTheirRangeAreClamped) {
  struct Case {
    float stored;
    float applied;  // linear
    float decibels;
  };
  // Zero has no finite logarithm, so silence is pinned to -80 dB, and negative values are raised
  // to it. The upper end is 20 dB, a linear factor of 10, which 50 and infinity both come down to.
  // NaN can't be clamped by comparison and falls back to the music default.
  const Case cases[] = {
      {0.0f, 0.0f, -80.0f},  // silence
      {-0.5f, 0.0f, -80.0f},
      {50.0f, AudioVolumeSetter::MAX_VOLUME, 20.0f},
      {std::numeric_limits<float>::infinity(), AudioVolumeSetter::MAX_VOLUME, 20.0f},
      {std::numeric_limits<float>::quiet_NaN(), 0.5f, -6.0206f},  // the default
      {0.1f, 0.1f, -20.0f},
  };
  for (const Case& c : cases) {
    Stored().SetFloat("musicVol", c.stored);
    AudioVolumeSetter::ApplyStoredVolumes(*mixer);
    EXPECT_NEAR(Level("musicVol"), c.decibels, 1e-3) << c.stored;
    // The corrected value is also written back, so the bad one doesn't stay in the store.
    EXPECT_FLOAT_EQ(Stored().GetFloat("musicVol"), c.applied) << c.stored;
  }
}

TEST_F(AudioVolumeTest, StoredVolumesSurviveARestart) {
  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) / "vestrel-volumes.db";
  // A file left by an earlier run would supply stored volumes and hide the defaults.
  std::filesystem::remove(file);
  {
    auto store = engine::Preferences::Open(file);
    ASSERT_TRUE(store) << store.errorMessage();
    engine::Preferences::SetShared(std::move(store).value());
    AudioVolumeSetter::ApplyStoredVolumes(*mixer);
    Stored().SetFloat("seVol", 0.25f);  // the settings screen's choice
    ASSERT_TRUE(Stored().Save());
    // Takes the file's store out of shared use before the same file is opened again, as a restart
    // would.
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
  }
  auto reopened = engine::Preferences::Open(file);
  ASSERT_TRUE(reopened) << reopened.errorMessage();
  engine::Preferences::SetShared(std::move(reopened).value());
  // A new mixer has none of the levels set above, so what it shows must come from the file.
  auto fresh = std::move(engine::AudioMixer::FromJson(MIXER)).value();
  AudioVolumeSetter::ApplyStoredVolumes(*fresh);
  // 20 * log10(0.25) is -12.041. The music level was never set by hand: it is the default that the
  // first ApplyStoredVolumes stored and Save wrote out.
  EXPECT_NEAR(fresh->GetFloat("seVol").value(), -12.041f, 1e-3);
  EXPECT_NEAR(fresh->GetFloat("musicVol").value(), -6.0206f, 1e-3);
  // The file's store is replaced before the file is deleted.
  engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
  std::filesystem::remove(file);
}

// The sliders move the levels of the parameters the stored volumes use, in decibels, and store
// nothing (the settings screen does).
TEST_F(AudioVolumeTest, SlidersSetTheSameParametersInDecibels) {
  engine::testing::TestEngine engine;
  engine::SceneManager::RegisterScene("Settings", [](engine::Scene&) { return engine::Ok(); });
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Settings"));
  engine::GameObject* canvas = engine::UiFactory::CreateCanvas("Canvas");
  engine::Slider* music = engine::UiFactory::CreateSlider(canvas, "Music", {0, 0}, {200, 20});
  engine::Slider* effects = engine::UiFactory::CreateSlider(canvas, "Effects", {0, 40}, {200, 20});
  auto* script = canvas->AddComponent<VolumeSliderScript>();
  // The script's references and the listeners must be in place before the first SetValue, which
  // drives the script through onValueChanged. The listeners drop the new value, so the script has
  // to read it from its slider.
  script->mixer = mixer.get();
  script->musicVolumeSlider = music;
  script->sfxVolumeSlider = effects;
  music->onValueChanged().Add([script](float) { script->MusicVolumeChange(); });
  effects->onValueChanged().Add([script](float) { script->SFXVolumeChange(); });

  music->SetValue(0.5f);
  effects->SetValue(0.1f);
  EXPECT_NEAR(Level("musicVol"), -6.0206f, 1e-3);
  EXPECT_NEAR(Level("seVol"), -20.0f, 1e-3);
  effects->SetValue(0);
  EXPECT_FLOAT_EQ(Level("seVol"), -80.0f);
  // Despite the SFX in the script's names, the effects level goes to "seVol"; no "sfxVol"
  // parameter exists on this mixer.
  EXPECT_FALSE(mixer->GetFloat("sfxVol").has_value());
  EXPECT_FALSE(Stored().HasKey("musicVol"));
  EXPECT_FALSE(Stored().HasKey("seVol"));
}

}  // namespace
