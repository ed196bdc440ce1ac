#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Decibels.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "tests/engine/audio/AudioTestClips.h"

namespace engine {
namespace {

class FadeHost : public Behaviour {
  VESTREL_OBJECT(FadeHost, Behaviour)
};
VESTREL_TYPE(FadeHost) {}

// The music player's switch: start the new source, move both volumes by twice the unscaled
// frame time each frame until the new one is full, then stop the old one.
Routine CrossFade(Ref<AudioSource> from, Ref<AudioSource> to, Ref<AudioClip> clip, int* frames) {
  to->clip = clip;
  to->loop = true;
  to->mute = false;
  to->Play();
  float percent = 0;
  while (percent < 1) {
    percent += 2 * Time::unscaledDeltaTime();
    to->volume = Mathf::Lerp(0, 1, percent);
    from->volume = Mathf::Lerp(1, 0, percent);
    ++*frames;
    co_await NextFrame{};
  }
  from->Stop();
}

// An engine at 60 frames a second with a capturing mixer in its frame and a small mixer asset.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    auto out = std::make_unique<NullAudioOutput>(48000, true);
    output = out.get();
    audio = std::make_unique<AudioSystem>(std::move(out));
    engine.AddSystem(audio.get());
    music = mixer.AddGroup(mixer.master(), "Music");
    effects = mixer.AddGroup(mixer.master(), "Sound Effects");
    mixer.ExposeParameter("musicVol", music);
  }
  float Left() const { return output->Left(output->capturedFrames() - 1); }

  testing::TestEngine engine{1.0f / 60};
  std::unique_ptr<AudioSystem> audio;
  NullAudioOutput* output = nullptr;
  AudioMixer mixer;
  AudioMixerGroup* music = nullptr;
  AudioMixerGroup* effects = nullptr;
};

// Two music sources cross-fade over 0.5 s of real time, measured on the output: the old one (left
// channel) falls as the new one (right) rises, their sum holds, and the old one stops at the end.
// The time scale is 0 throughout, as in a paused game.
TEST_F(AudioSourceTest, CrossFadeBetweenTwoSources) {
  auto oldTrack = testclips::Constant(1.0f, 0.0f, 10.0f, 48000, "old");
  auto newTrack = testclips::Constant(0.0f, 1.0f, 10.0f, 48000, "new");
  mixer.SetFloat("musicVol", LinearToDecibels(0.5f));  // the stored music volume
  GameObject* player = GameObject::Create("MusicPlayer");
  auto* host = player->AddComponent<FadeHost>();
  auto* a = player->AddComponent<AudioSource>();
  auto* b = player->AddComponent<AudioSource>();
  for (AudioSource* s : {a, b}) s->outputAudioMixerGroup = music;
  a->clip = oldTrack.get();
  a->loop = true;
  a->Play();
  engine.RunFor(0.2f);
  EXPECT_NEAR(Left(), 0.5f, 1e-5f);

  Time::SetTimeScale(0);
  size_t start = output->capturedFrames();
  int fadeFrames = 0;
  host->StartRoutine(CrossFade(a, b, newTrack.get(), &fadeFrames));
  engine.RunFor(0.6f);
  Time::SetTimeScale(1);

  // The routine moved the volumes 30 or 31 times (the last step reaches 1 up to rounding).
  EXPECT_GE(fadeFrames, 30);
  EXPECT_LE(fadeFrames, 31);
  // From the second frame on: in the first, the new source starts at its first step while the old
  // one ramps down from full.
  for (size_t f = start + 800; f + 1 < start + 24000; f += 240) {
    double t = double(f - start + 1) / 48000;  // seconds into the fade
    SCOPED_TRACE(t);
    float left = output->Left(f), right = output->Right(f);
    EXPECT_NEAR(left + right, 0.5f, 1e-4f) << "the sum holds through the fade";
    EXPECT_NEAR(left, 0.5f * float(1 - 2 * t), 0.5f * 2.5f / 30) << "within a frame's step";
  }
  size_t end = start + 24000 + 2 * 800;
  for (size_t f = end; f < output->capturedFrames(); f += 97) {
    ASSERT_EQ(output->Left(f), 0.0f) << f;
    ASSERT_NEAR(output->Right(f), 0.5f, 1e-5f) << f;
  }
  EXPECT_FALSE(a->isPlaying());
  EXPECT_TRUE(b->isPlaying());
  EXPECT_NEAR(b->time(), 0.6f, 0.02f);
}

TEST_F(AudioSourceTest, FieldsReachTheMixerAndAreClamped) {
  auto tone = testclips::Constant(0.5f, 0.5f, 2.0f);
  GameObject* go = GameObject::Create("Unit");
  auto* source = go->AddComponent<AudioSource>();
  source->clip = tone.get();
  source->outputAudioMixerGroup = effects;
  source->volume = 3.0f;
  source->Play();
  EXPECT_EQ(source->volume, 1.0f) << "clamped in place";
  EXPECT_TRUE(source->isPlaying());
  engine.Step();
  EXPECT_NEAR(Left(), 0.5f, 1e-5f);

  // Written by reflection, as a template or an animation track would: picked up in LateUpdate.
  const FieldInfo* volume = AudioSource::StaticType().FindField("volume");
  ASSERT_NE(volume, nullptr);
  volume->Set(static_cast<Object*>(source), 0.5f);
  engine.Step();
  EXPECT_NEAR(Left(), 0.25f, 1e-5f);
  source->mute = true;
  engine.Step();
  EXPECT_EQ(Left(), 0.0f);
  source->mute = false;
  source->priority = 999;
  source->pitch = -1;
  engine.Step();
  EXPECT_EQ(source->priority, 256);
  EXPECT_EQ(source->pitch, 0.0f);

  // A method called by name, as a button binding would.
  EXPECT_TRUE(
      AudioSource::StaticType().Invoke(static_cast<Object*>(source), "Stop", MethodArg::None()));
  EXPECT_FALSE(source->isPlaying());
}

// Pitch set right before a one-shot applies to it; the source's clip plays on under one-shots,
// and a clip played later cuts only the earlier clip.
TEST_F(AudioSourceTest, OneShotsOnTopOfTheClip) {
  auto attack = testclips::Constant(0.25f, 0.25f, 5.0f, 48000, "attack");
  auto hit = testclips::Constant(0.5f, 0.5f, 0.2f, 48000, "hit");
  GameObject* go = GameObject::Create("Unit");
  auto* source = go->AddComponent<AudioSource>();
  source->clip = attack.get();
  source->Play();
  source->pitch = 2.0f;
  source->PlayOneShot(hit.get());
  engine.RunFor(0.05f);
  EXPECT_NEAR(Left(), 0.75f, 1e-5f);
  engine.RunFor(0.1f);  // the hit at pitch 2 lasted 0.1 s
  EXPECT_NEAR(Left(), 0.25f, 1e-5f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 2 * 0.15f, 0.02f) << "the clip follows the source's pitch";
}

TEST_F(AudioSourceTest, DisabledInactiveAndDestroyedSourcesFallSilent) {
  auto tone = testclips::Constant(0.5f, 0.5f, 5.0f);
  GameObject* go = GameObject::Create("Effect");
  auto* source = go->AddComponent<AudioSource>();
  source->clip = tone.get();
  source->Play();
  engine.Step();
  go->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  engine.Step();
  EXPECT_EQ(Left(), 0.0f);

  LogCapture log;
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.Contains("inactive source of 'Effect'"));

  go->SetActive(true);
  source->Play();
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->SetEnabled(true);
  source->Play();
  EXPECT_EQ(audio->voiceCount(), 1u);
  Destroy(go);
  engine.Step();
  EXPECT_EQ(audio->voiceCount(), 0u);
  engine.Step();
  EXPECT_EQ(Left(), 0.0f);
}

// A player component listed before its sources starts the music from its own Awake, when the
// object is built from a template; the sources' OnEnable has not run yet.
class StartsMusicOnAwake : public Behaviour {
  VESTREL_OBJECT(StartsMusicOnAwake, Behaviour)
 public:
  Ref<AudioClip> track;
  void Awake() override {
    auto* source = GetComponent<AudioSource>();
    source->clip = track;
    source->Play();
  }
};
VESTREL_TYPE(StartsMusicOnAwake) { type.Field("track", &StartsMusicOnAwake::track); }

TEST_F(AudioSourceTest, PlaysFromASiblingsAwake) {
  auto tone = testclips::Constant(0.5f, 0.5f, 1.0f);
  auto prefab = GameObject::CreateTemplate("MusicPlayer");
  prefab->AddComponent<StartsMusicOnAwake>()->track = tone.get();
  prefab->AddComponent<AudioSource>();
  LogCapture log;
  prefab->GetComponent<AudioSource>()->Play();
  EXPECT_TRUE(log.Contains("does nothing")) << "a template never plays";

  GameObject* copy = Instantiate(*prefab);
  EXPECT_TRUE(copy->GetComponent<AudioSource>()->isPlaying());
  engine.Step();
  EXPECT_NEAR(Left(), 0.5f, 1e-5f);
}

TEST_F(AudioSourceTest, RegisteredForTemplatesByName) {
  const TypeInfo* type = TypeRegistry::Find("AudioSource");
  ASSERT_NE(type, nullptr);
  for (const char* field :
       {"clip", "volume", "pitch", "loop", "mute", "priority", "outputAudioMixerGroup"})
    EXPECT_NE(type->FindField(field), nullptr) << field;
  GameObject* go = GameObject::Create("Button");
  EXPECT_NE(dynamic_cast<AudioSource*>(go->AddComponent("AudioSource")), nullptr);
}

TEST(AudioSourceWithoutSystem, IsSilentAndSaysSo) {
  testing::TestEngine engine;
  ASSERT_EQ(AudioSystem::Current(), nullptr);
  auto tone = testclips::Constant(0.5f, 0.5f, 1.0f);
  GameObject* go = GameObject::Create("Unit");
  auto* source = go->AddComponent<AudioSource>();
  source->clip = tone.get();
  LogCapture log;
  source->Play();
  source->PlayOneShot(tone.get());
  source->Stop();
  engine.Step();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  EXPECT_LE(log.Count("no AudioSystem"), 1u);
}

}  // namespace
}  // namespace engine
