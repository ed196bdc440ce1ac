#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestClips.h"

namespace engine {
namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriverScope {
 public:
  explicit AudioDriverScope(const char* driver) {
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriverScope() {
    if (old_)
      setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::optional<std::string> old_;
};

TEST(AudioOutput, MissingDeviceFallsBackToTheNullOutput) {
  AudioDriverScope driver("no-such-driver");
  LogCapture log;
  std::unique_ptr<AudioOutput> output = OpenAudioOutput({});
  ASSERT_NE(output, nullptr);
  EXPECT_STREQ(output->name(), "null");
  EXPECT_EQ(log.Count("no sound device"), 1u);
  // The fallback still keeps time: a mixer on it advances its voices.
  AudioSystem system(std::move(output));
  auto clip = testclips::Constant(0.5f, 0.5f, 0.1f);
  EmitterHandle h = system.CreateEmitter();
  ASSERT_TRUE(system.Find(h)->Play(clip.get()));
  for (int i = 0; i < 10; ++i) system.Mix(1.0 / 60);
  EXPECT_FALSE(system.Find(h)->IsPlaying());
}

// The SDL output with SDL's dummy driver: the device thread drains the ring at its own pace,
// plays silence when the ring is empty, and the frame loop is told how much to top up.
TEST(AudioOutput, SdlDeviceDrainsTheRingTheFrameLoopFills) {
  AudioDriverScope driver("dummy");
  AudioOutputSettings settings;
  settings.bufferFrames = 512;
  settings.latencySeconds = 0.05f;
  auto opened = SdlAudioOutput::Open(settings);
  ASSERT_TRUE(opened) << opened.errorMessage();
  SdlAudioOutput& out = **opened;
  EXPECT_EQ(out.sampleRate(), 48000);
  EXPECT_FALSE(out.IsLost());

  size_t wanted = out.FramesWanted(1.0 / 60);
  EXPECT_EQ(wanted, 2400u) << "an empty ring asks for the whole latency target";
  std::vector<float> frames(wanted * 2, 0.25f);
  out.Write(frames.data(), wanted);
  EXPECT_LE(out.FramesWanted(1.0 / 60), wanted);

  // Wait (bounded) until the device has taken everything and then run dry at least once.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((out.playedFrames() < wanted || out.underrunFrames() == 0) &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(out.playedFrames(), wanted);
  EXPECT_GT(out.underrunFrames(), 0u);
  EXPECT_EQ(out.bufferedFrames(), 0u);
  EXPECT_EQ(out.FramesWanted(1.0 / 60), 2400u);
}

// A device that goes away mid-game: the mixer moves to the null output, says so once, and its
// voices keep running.
TEST(AudioOutput, LostDeviceIsReplacedByTheNullOutput) {
  struct VanishingOutput : AudioOutput {
    bool lost = false;
    const char* name() const override { return "test device"; }
    int sampleRate() const override { return 48000; }
    size_t FramesWanted(double dt) override { return size_t(dt * 48000); }
    void Write(const float*, size_t) override {}
    bool IsLost() const override { return lost; }
  };
  auto device = std::make_unique<VanishingOutput>();
  VanishingOutput* raw = device.get();
  AudioSystem system(std::move(device));
  auto clip = testclips::Constant(0.5f, 0.5f, 1.0f);
  EmitterHandle h = system.CreateEmitter();
  system.Find(h)->Play(clip.get());
  system.Mix(0.25);
  raw->lost = true;
  LogCapture log;
  system.Mix(0.25);
  system.Mix(0.25);
  EXPECT_STREQ(system.output().name(), "null");
  EXPECT_EQ(log.Count("lost its device"), 1u);
  EXPECT_NEAR(system.Find(h)->time(), 0.75f, 1e-3f);
}

TEST(NullAudioOutput, WantsFramesAtTheRealClockPace) {
  NullAudioOutput out(48000);
  for (int i = 0; i < 600; ++i) ASSERT_EQ(out.FramesWanted(1.0 / 60), 800u) << "frame " << i;
  NullAudioOutput odd(44100);
  size_t total = 0;
  for (int i = 0; i < 300; ++i) total += odd.FramesWanted(1.0 / 60);
  EXPECT_EQ(total, 220500u) << "fractions carry over: five seconds are five seconds of frames";
  EXPECT_EQ(odd.FramesWanted(0.0), 0u);
  EXPECT_EQ(odd.FramesWanted(-1.0), 0u);
}

}  // namespace
}  // namespace engine
