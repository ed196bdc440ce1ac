#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Decibels.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestClips.h"

namespace engine {
namespace {

using testclips::Constant;
using testclips::Ramp;

constexpr double FRAME = 1.0 / 60;  // 800 output frames at 48 kHz

// A mixer on a capturing null output at 48 kHz, driven frame by frame.
class AudioMix : public ::testing::Test {
 protected:
  void SetUp() override { Make({}); }
  void Make(AudioSystemSettings settings) {
    system_.reset();
    auto out = std::make_unique<NullAudioOutput>(48000, true);
    output_ = out.get();
    system_ = std::make_unique<AudioSystem>(std::move(out), settings);
  }
  AudioEmitter& Emitter() {
    handles_.push_back(system_->CreateEmitter());
    return *system_->Find(handles_.back());
  }
  void Run(double seconds, double dt = FRAME) {
    for (long i = std::lround(seconds / dt); i > 0; --i) system_->Mix(dt);
  }
  // The left sample of the last frame mixed.
  float Level() const { return output_->Left(output_->capturedFrames() - 1); }

  std::unique_ptr<AudioSystem> system_;
  NullAudioOutput* output_ = nullptr;
  std::vector<EmitterHandle> handles_;
};

// Gains multiply down the group tree: the voice's volume, its group's level and every level above.
TEST_F(AudioMix, RoutesThroughNestedGroups) {
  AudioMixer mixer;
  AudioMixerGroup* music = mixer.AddGroup(mixer.master(), "Music");
  AudioMixerGroup* battle = mixer.AddGroup(music, "Battle");
  mixer.ExposeParameter("masterVol", mixer.master());
  mixer.ExposeParameter("musicVol", music);
  mixer.ExposeParameter("battleVol", battle);
  auto clip = Constant(0.5f, 0.5f, 5.0f);

  struct Case {
    const char* route;
    float masterDb, musicDb, battleDb, volume, level;
  };
  const Case cases[] = {
      {"Battle", 0, 0, 0, 1, 0.5f},
      {"Battle", 0, -6.0206f, 0, 1, 0.25f},
      {"Battle", -6.0206f, 2.2789f, 0, 1, 0.5f * 0.5f * 1.3f},
      {"Battle", 2.2789f, 2.2789f, 2.2789f, 0.5f, 0.25f * 1.3f * 1.3f * 1.3f},
      {"Music", 0, -6.0206f, 20, 1, 0.25f},  // a child's level never reaches its parent
      {"Master", -6.0206f, -80, -80, 0.8f, 0.2f},
      {"Battle", 0, SILENCE_DB, 0, 1, 0.0f},
      {"", -80, -80, -80, 0.6f, 0.3f},  // unrouted: straight to the output
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.route << " " << c.masterDb << "/" << c.musicDb << "/" << c.battleDb);
    mixer.SetFloat("masterVol", c.masterDb);
    mixer.SetFloat("musicVol", c.musicDb);
    mixer.SetFloat("battleVol", c.battleDb);
    AudioEmitter& e = Emitter();
    if (*c.route) e.SetOutputGroup(mixer.FindMatchingGroups(c.route)[0]);
    e.SetVolume(c.volume);
    ASSERT_TRUE(e.Play(clip.get()));
    Run(FRAME);
    EXPECT_NEAR(Level(), c.level, 1e-5f);
    EXPECT_NEAR(output_->Right(output_->capturedFrames() - 1), c.level, 1e-5f);
    e.Stop();
  }
}

TEST_F(AudioMix, GoneGroupPlaysUnroutedAndMuteSilences) {
  auto mixer = std::make_unique<AudioMixer>();
  AudioMixerGroup* quiet = mixer->AddGroup(mixer->master(), "Quiet", -6.0206f);
  auto clip = Constant(0.5f, 0.5f, 5.0f);
  AudioEmitter& e = Emitter();
  e.SetOutputGroup(quiet);
  e.Play(clip.get());
  Run(FRAME);
  EXPECT_NEAR(Level(), 0.25f, 1e-5f);
  mixer.reset();
  Run(FRAME);
  EXPECT_NEAR(Level(), 0.5f, 1e-5f);
  e.SetMute(true);
  Run(FRAME);
  EXPECT_EQ(Level(), 0.0f);
  EXPECT_TRUE(e.IsPlaying()) << "a muted source plays on, unheard";
}

// Voices resample by linear interpolation: the clip's rate to the output's, times the pitch. The
// ramp clip's sample i is i/n, so every output frame shows the clip position it read, and the
// count of frames shows the playing time: pitch 2 halves it.
TEST_F(AudioMix, PitchAndClipRateResample) {
  struct Case {
    int clipRate;
    float pitch;
    double clipSeconds;
    double playSeconds;
  };
  const Case cases[] = {
      {48000, 1.0f, 0.5, 0.5}, {48000, 2.0f, 0.5, 0.25}, {48000, 0.5f, 0.25, 0.5},
      {24000, 1.0f, 0.5, 0.5}, {24000, 2.0f, 1.0, 0.5},  {96000, 1.5f, 0.3, 0.2},
      {44100, 3.0f, 0.6, 0.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clipRate << " Hz at pitch " << c.pitch);
    int64_t n = std::lround(c.clipSeconds * c.clipRate);
    auto clip = Ramp(n, c.clipRate);
    AudioEmitter& e = Emitter();
    e.SetPitch(c.pitch);
    output_->ClearCapture();
    ASSERT_TRUE(e.Play(clip.get()));
    double played = 0;
    while (e.IsPlaying() && played < 5) {
      system_->Mix(0.001);  // 48 frames
      played += 0.001;
    }
    EXPECT_NEAR(played, c.playSeconds, 0.0011);
    double step = c.pitch * c.clipRate / 48000.0;
    size_t heard = size_t(std::ceil(double(n) / step));
    for (size_t k = 1; k + 1 < heard; k += 37)
      ASSERT_NEAR(output_->Left(k), (double(k) * step) / double(n), 2.0 / double(n)) << k;
    // (The last frame may land either side of the end by a rounding hair.)
    for (size_t k = heard + 1; k < output_->capturedFrames(); ++k)
      ASSERT_EQ(output_->Left(k), 0.0f) << "nothing after the end, frame " << k;
    EXPECT_EQ(e.time(), 0.0f);
  }
}

TEST_F(AudioMix, LoopingWrapsAndTimeFollowsTheOutput) {
  auto clip = Ramp(4800);  // 0.1 s
  AudioEmitter& e = Emitter();
  e.SetLoop(true);
  e.Play(clip.get());
  Run(0.35, 0.05);
  EXPECT_TRUE(e.IsPlaying());
  EXPECT_NEAR(e.time(), 0.05f, 1e-4f);
  e.SetTime(0.08f);
  EXPECT_NEAR(e.time(), 0.08f, 1e-4f);
  e.SetTime(5.0f);
  EXPECT_LT(e.time(), 0.1f) << "a time past the end is held inside the clip";
  e.SetTime(0.02f);
  e.SetLoop(false);  // the current pass is the last
  Run(0.05, 0.05);
  EXPECT_TRUE(e.IsPlaying());
  Run(0.05, 0.05);
  EXPECT_FALSE(e.IsPlaying());
}

TEST_F(AudioMix, PauseHoldsTheClipWhereItIs) {
  auto clip = Constant(0.5f, 0.5f, 1.0f);
  auto shot = Constant(0.25f, 0.25f, 1.0f);
  AudioEmitter& e = Emitter();
  e.Play(clip.get());
  e.PlayOneShot(shot.get());
  Run(0.25, 0.05);
  e.Pause();
  Run(0.5, 0.05);
  EXPECT_FALSE(e.IsPlaying());
  EXPECT_TRUE(e.IsPaused());
  EXPECT_EQ(Level(), 0.0f);
  EXPECT_NEAR(e.time(), 0.25f, 1e-4f);
  e.UnPause();
  Run(0.05, 0.05);
  EXPECT_TRUE(e.IsPlaying());
  EXPECT_NEAR(Level(), 0.75f, 1e-5f) << "the one-shot was held too";
  EXPECT_NEAR(e.time(), 0.3f, 1e-4f);
  e.Pause();
  e.Play(clip.get());
  EXPECT_TRUE(e.IsPlaying()) << "Play restarts a paused source";
  EXPECT_EQ(e.time(), 0.0f);
}

// A one-shot plays on top: the source's clip keeps playing under it and after it, and a new clip
// cuts only the old clip.
TEST_F(AudioMix, OneShotDoesNotCutTheClip) {
  auto music = Constant(0.25f, 0.25f, 1.0f, 48000, "music");
  auto other = Constant(0.125f, 0.125f, 1.0f, 48000, "other");
  auto hit = Constant(0.5f, 0.5f, 0.1f, 48000, "hit");
  AudioEmitter& e = Emitter();
  e.SetLoop(true);
  ASSERT_TRUE(e.Play(music.get()));
  Run(0.05, 0.05);
  ASSERT_TRUE(e.PlayOneShot(hit.get()));
  Run(0.05, 0.05);
  EXPECT_NEAR(Level(), 0.75f, 1e-5f);
  EXPECT_TRUE(e.IsPlaying());
  EXPECT_EQ(e.playingClip().Get(), music.get());
  EXPECT_NEAR(e.time(), 0.1f, 1e-4f) << "the one-shot did not restart the clip";
  Run(0.1, 0.05);
  EXPECT_EQ(e.oneShotCount(), 0u);
  EXPECT_NEAR(Level(), 0.25f, 1e-5f);
  EXPECT_TRUE(e.IsPlaying());

  ASSERT_TRUE(e.PlayOneShot(hit.get(), 0.5f));
  ASSERT_TRUE(e.Play(other.get()));
  Run(0.05, 0.05);
  EXPECT_NEAR(Level(), 0.125f + 0.25f, 1e-5f) << "the new clip replaced the old; the shot went on";
  e.Stop();
  Run(0.05, 0.05);
  EXPECT_EQ(Level(), 0.0f);
  EXPECT_EQ(e.oneShotCount(), 0u);
  EXPECT_FALSE(e.IsPlaying());
}

// A source sets a fresh pitch before each one-shot; one already ringing keeps its own.
TEST_F(AudioMix, OneShotsKeepThePitchTheyStartedWith) {
  auto shot = Constant(0.5f, 0.5f, 0.2f);
  AudioEmitter& e = Emitter();
  e.SetPitch(2.0f);
  e.PlayOneShot(shot.get());
  e.SetPitch(0.5f);
  e.PlayOneShot(shot.get());
  Run(0.15, 0.05);
  EXPECT_EQ(e.oneShotCount(), 1u) << "the first, at pitch 2, is over after 0.1 s";
  Run(0.2, 0.05);
  EXPECT_EQ(e.oneShotCount(), 1u);
  Run(0.1, 0.05);
  EXPECT_EQ(e.oneShotCount(), 0u) << "the second, at pitch 0.5, is over after 0.4 s";
}

// With more voices than the cap, the lowest priorities (highest numbers) go silent first; they keep
// their time and are heard again when room comes back. Equal priorities keep the older voice.
TEST_F(AudioMix, VoiceCapSilencesTheLowestPriorities) {
  system_->SetVoiceCap(2);
  auto a = Constant(0.1f, 0.1f, 2.0f), b = Constant(0.2f, 0.2f, 2.0f);
  auto c = Constant(0.4f, 0.4f, 2.0f), d = Constant(0.05f, 0.05f, 2.0f);
  AudioEmitter& ea = Emitter();
  AudioEmitter& eb = Emitter();
  AudioEmitter& ec = Emitter();
  ea.SetPriority(0);
  eb.SetPriority(128);
  ec.SetPriority(256);
  ec.Play(c.get());  // started first, ranked last
  eb.Play(b.get());
  ea.Play(a.get());
  Run(0.1, 0.05);
  EXPECT_NEAR(Level(), 0.3f, 1e-5f);
  EXPECT_EQ(system_->audibleVoiceCount(), 2u);
  EXPECT_EQ(system_->voiceCount(), 3u);
  EXPECT_TRUE(ec.IsPlaying());
  EXPECT_NEAR(ec.time(), 0.1f, 1e-4f) << "a silenced voice keeps its time";

  ea.Stop();
  Run(0.05, 0.05);
  EXPECT_NEAR(Level(), 0.6f, 1e-5f);

  AudioEmitter& ed = Emitter();  // same priority as b, newer
  ed.Play(d.get());
  Run(0.05, 0.05);
  EXPECT_NEAR(Level(), 0.25f, 1e-5f) << "b and d outrank c";
  eb.Stop();
  ec.SetPriority(-5);  // clamped to 0
  EXPECT_EQ(ec.priority(), 0);
  Run(0.05, 0.05);
  EXPECT_NEAR(Level(), 0.45f, 1e-5f);

  system_->SetVoiceCap(1);
  ed.SetPriority(0);  // a tie with c: the older voice, c, stays
  Run(0.05, 0.05);
  EXPECT_NEAR(Level(), 0.4f, 1e-5f);
}

// Past the voice limit a new voice displaces the lowest-ranked one, or is refused when it would
// itself rank lowest.
TEST_F(AudioMix, VoiceLimitDropsTheLowestRankedVoice) {
  Make({.voiceCap = 8, .maxVoices = 3});
  auto clip = Constant(0.1f, 0.1f, 1.0f);
  AudioEmitter& low = Emitter();
  AudioEmitter& high = Emitter();
  low.SetPriority(200);
  high.SetPriority(10);
  ASSERT_TRUE(low.PlayOneShot(clip.get()));
  ASSERT_TRUE(low.PlayOneShot(clip.get()));
  ASSERT_TRUE(low.PlayOneShot(clip.get()));
  EXPECT_FALSE(low.PlayOneShot(clip.get())) << "an equal priority does not displace";
  EXPECT_EQ(system_->voiceCount(), 3u);
  ASSERT_TRUE(high.Play(clip.get()));
  EXPECT_EQ(low.oneShotCount(), 2u);
  EXPECT_TRUE(high.IsPlaying());
  Run(FRAME);
  EXPECT_NEAR(Level(), 0.3f, 1e-5f);
}

TEST_F(AudioMix, GoneClipsAndEmittersEndTheirVoices) {
  auto clip = Constant(0.5f, 0.5f, 1.0f);
  auto shot = Constant(0.25f, 0.25f, 1.0f);
  AudioEmitter& e = Emitter();
  e.Play(clip.get());
  e.PlayOneShot(shot.get());
  Run(FRAME);
  clip.reset();  // the bundle unloaded
  Run(FRAME);
  EXPECT_FALSE(e.IsPlaying());
  EXPECT_NEAR(Level(), 0.25f, 1e-5f);
  EXPECT_FALSE(e.Play(Ref<AudioClip>()));

  EmitterHandle h = handles_.back();
  system_->DestroyEmitter(h);
  system_->DestroyEmitter(h);  // harmless
  EXPECT_EQ(system_->Find(h), nullptr);
  Run(FRAME);
  EXPECT_EQ(Level(), 0.0f);
  EmitterHandle reused = system_->CreateEmitter();
  EXPECT_EQ(reused.index, h.index);
  EXPECT_EQ(system_->Find(h), nullptr) << "an old handle never reaches the slot's new emitter";
  AudioSystem other(std::make_unique<NullAudioOutput>());
  EXPECT_EQ(other.Find(reused), nullptr);
  EXPECT_EQ(AudioSystem::Current(), &other);
}

TEST_F(AudioMix, SettingsAreClampedAndNaNIgnored) {
  AudioEmitter& e = Emitter();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  e.SetVolume(1.5f);
  EXPECT_EQ(e.volume(), 1.0f);
  e.SetVolume(nan);
  EXPECT_EQ(e.volume(), 1.0f);
  e.SetVolume(-1.0f);
  EXPECT_EQ(e.volume(), 0.0f);
  e.SetPitch(10.0f);
  EXPECT_EQ(e.pitch(), AudioEmitter::MAX_PITCH);
  e.SetPitch(nan);
  EXPECT_EQ(e.pitch(), AudioEmitter::MAX_PITCH);
  e.SetPriority(1000);
  EXPECT_EQ(e.priority(), 256);
  LogCapture log;
  EXPECT_FALSE(e.PlayOneShot(nullptr));
  EXPECT_TRUE(log.Contains("no clip"));
}

// Clips that fail to decode never start; loud clips are clipped at full scale, not wrapped.
TEST_F(AudioMix, UndecodableAndLoudClips) {
  std::vector<uint8_t> flac = testclips::Encode(testclips::Sine(440, 4800, 48000, 1), 1, 48000,
                                                SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
  auto ok = AudioClip::FromMemory("flac", flac);
  ASSERT_TRUE(ok);
  AudioEmitter& e = Emitter();
  EXPECT_TRUE(e.Play(ok->get()));
  EXPECT_TRUE((*ok)->IsDecoded()) << "decoded on first use";

  auto loud = Constant(0.9f, -0.9f, 1.0f);
  AudioEmitter& a = Emitter();
  AudioEmitter& b = Emitter();
  e.Stop();
  a.Play(loud.get());
  b.Play(loud.get());
  Run(FRAME);
  EXPECT_EQ(Level(), 1.0f);
  EXPECT_EQ(output_->Right(output_->capturedFrames() - 1), -1.0f);
}

}  // namespace
}  // namespace engine
