/*
 * Checks how audio clips are made from encoded bytes, from a file and from raw samples. Most tests
 * generate a sine tone, encode it with libsndfile in memory and load the result, so the exact
 * samples to expect are known. Loading reads only the header, which gives the length, channels and
 * rate; Decode then fills in the data and may correct the length if the file was cut. Samples that
 * are not finite become silence on both the decoding and the raw path.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestClips.h"

namespace engine {
namespace {

using testclips::Encode;
using testclips::Sine;

// One encoding to try; format combines libsndfile's container and sample encoding flags.
struct FormatCase {
  // Becomes part of the generated test name, where gtest allows only letters, digits and
  // underscores.
  const char* label;
  int format;
  float tolerance;  // per sample; Vorbis is lossy
};

class AudioClipFormats : public ::testing::TestWithParam<FormatCase> {};

// Each format is encoded in memory, loaded with only its header read, then decoded on first use.
TEST_P(AudioClipFormats, HeaderAtLoadSamplesOnFirstUse) {
  const FormatCase& c = GetParam();
  const int rate = 22050, channels = 2;
  const int64_t frames = 11025;  // half a second
  // Samples of both channels are interleaved, so the vector holds 11025 * 2 = 22050 floats.
  std::vector<float> tone = Sine(441.0f, frames, rate, channels);
  std::vector<uint8_t> bytes = Encode(tone, channels, rate, c.format);
  // Encode gives no bytes when it fails; stopping here keeps an encoder problem from looking like
  // a clip problem.
  ASSERT_FALSE(bytes.empty()) << "libsndfile could not encode " << c.label;

  auto clip = AudioClip::FromMemory("tone", bytes);
  ASSERT_TRUE(clip) << clip.errorMessage();
  AudioClip& a = **clip;
  EXPECT_FALSE(a.IsDecoded());
  EXPECT_TRUE(a.data().empty());
  // samples() counts frames, not floats: 11025 here, although data() will hold 22050 values. The
  // length follows as 11025 / 22050 = 0.5 seconds.
  EXPECT_EQ(a.samples(), frames);
  EXPECT_EQ(a.channels(), channels);
  EXPECT_EQ(a.frequency(), rate);
  EXPECT_NEAR(a.length(), 0.5f, 1e-6f);
  EXPECT_GT(a.GetInstanceID(), 0) << "clips are assets";

  ASSERT_TRUE(a.Decode());
  EXPECT_TRUE(a.IsDecoded());
  ASSERT_EQ(a.data().size(), tone.size());
  // Skip the first and last few milliseconds, where a lossy codec smears the edges.
  double worst = 0;
  // Adding 400 to i instead of subtracting it from the unsigned size avoids wraparound for short
  // data. 400 floats are 200 stereo frames, about 9 ms at this rate.
  for (size_t i = 400; i + 400 < tone.size(); ++i)
    worst = std::max(worst, double(std::fabs(a.data()[i] - tone[i])));
  EXPECT_LT(worst, c.tolerance);
  EXPECT_TRUE(a.Decode()) << "a second decode is a no-op";
}

// One 16-bit step is 1/32768, about 0.00003, so 1e-4 allows for rounding in the two PCM formats.
// Float WAV must come back practically unchanged, while Vorbis gets a wide margin.
INSTANTIATE_TEST_SUITE_P(
    Formats, AudioClipFormats,
    ::testing::Values(FormatCase{"wav16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1e-4f},
                      FormatCase{"wavfloat", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1e-7f},
                      FormatCase{"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1e-4f},
                      FormatCase{"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.1f}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AudioClip, LoadsFromFileNamedAfterItsStem) {
  // The process id in the directory name keeps test runs at the same time from deleting each
  // other's files.
  auto dir =
      std::filesystem::temp_directory_path() / ("vestrel-clip-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / "hit_small.wav";
  std::vector<uint8_t> bytes =
      Encode(Sine(440, 4800, 48000, 1), 1, 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadFile opens it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

  auto clip = AudioClip::LoadFile(path.string());
  ASSERT_TRUE(clip) << clip.errorMessage();
  EXPECT_EQ((*clip)->name(), "hit_small");
  EXPECT_NEAR((*clip)->length(), 0.1f, 1e-6f);

  // The directory exists and only the file is absent, so the error has to name the file.
  auto missing = AudioClip::LoadFile((dir / "nope.wav").string());
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.errorMessage().find("nope.wav"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(AudioClip, RefusesWhatIsNotASoundFile) {
  std::vector<uint8_t> wav =
      Encode(Sine(440, 4800, 48000, 1), 1, 48000, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  std::vector<uint8_t> noise(4096);
  // A fixed formula instead of a random source makes failures repeatable. The product is shifted
  // before the cast keeps its low byte: i = 1 gives 324027, stored as 187.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t(i * 2654435761u >> 13);
  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;
  };
  // Twenty bytes of the WAV cover the RIFF header and the start of the format chunk but none of
  // the format values, so the channel count and rate cannot be read.
  const Case cases[] = {
      {"empty", {}},
      {"noise", noise},
      {"header cut short", std::vector<uint8_t>(wav.begin(), wav.begin() + 20)},
      {"text", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto clip = AudioClip::FromMemory("bad", c.bytes);
    ASSERT_FALSE(clip);
    // The message quotes the name given to the clip, so a bad sound can be traced to its asset.
    EXPECT_NE(clip.errorMessage().find("'bad'"), std::string::npos) << clip.errorMessage();
  }
}

// Cut files load and decode what is there. FLAC keeps the promised length in its header, so the
// shortfall shows only while decoding: the clip says so and reports its true length afterwards.
TEST(AudioClip, TruncatedDataDecodesWhatIsThere) {
  for (int format : {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_FLAC | SF_FORMAT_PCM_16}) {
    SCOPED_TRACE(format);
    std::vector<float> tone = Sine(440, 48000, 48000, 1);
    std::vector<uint8_t> bytes = Encode(tone, 1, 48000, format);
    // For the WAV this leaves roughly 24000 of the 48000 samples; for the compressed FLAC the
    // number depends on how the data was packed, hence the loose bounds below.
    bytes.resize(bytes.size() / 2);
    auto clip = AudioClip::FromMemory("cut", bytes);
    ASSERT_TRUE(clip) << clip.errorMessage();
    AudioClip& a = **clip;
    // Taken before Decode, which may lower samples() to what was really found.
    int64_t promised = a.samples();
    LogCapture log;
    ASSERT_TRUE(a.Decode());
    EXPECT_GT(a.samples(), 10000);
    EXPECT_LT(a.samples(), 48000);
    EXPECT_EQ(a.data().size(), size_t(a.samples()));
    // The warning must appear exactly when decoding shortened the clip, so a length already
    // corrected at load has to stay quiet.
    EXPECT_EQ(log.Contains("ends early"), a.samples() < promised);
    // Checks a spread of samples, including the first, to show that the surviving part is intact
    // and not shifted.
    for (int64_t i = 0; i < a.samples(); i += 997)
      ASSERT_NEAR(a.data()[size_t(i)], tone[size_t(i)], 1e-4f) << i;
  }
}

TEST(AudioClip, CreateChecksItsShapeAndCleansSamples) {
  // Refused in turn: no channels, one channel too many, a zero rate, and three samples that do not
  // divide evenly over two channels.
  EXPECT_FALSE(AudioClip::Create("x", 0, 48000, {0.0f}));
  EXPECT_FALSE(AudioClip::Create("x", AudioClip::MAX_CHANNELS + 1, 48000, {0.0f}));
  EXPECT_FALSE(AudioClip::Create("x", 1, 0, {0.0f}));
  EXPECT_FALSE(AudioClip::Create("x", 2, 48000, {0.0f, 0.0f, 0.0f}));

  float nan = std::numeric_limits<float>::quiet_NaN();
  float inf = std::numeric_limits<float>::infinity();
  // Four floats over two channels make two frames. The bad values are zeroed in place, so their
  // neighbours keep their positions.
  auto clip = AudioClip::Create("x", 2, 24000, {0.5f, nan, inf, -0.25f});
  ASSERT_TRUE(clip);
  EXPECT_EQ((*clip)->samples(), 2);
  EXPECT_EQ((*clip)->data(), (std::vector<float>{0.5f, 0.0f, 0.0f, -0.25f}));
  EXPECT_TRUE((*clip)->IsDecoded());
}

// A float file is needed here because 16-bit samples cannot store NaN or infinity.
TEST(AudioClip, NonFiniteSamplesInAFloatFileAreSilenced) {
  float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> samples{0.25f, nan, -0.5f, std::numeric_limits<float>::infinity()};
  auto clip = AudioClip::FromMemory("f", Encode(samples, 1, 8000, SF_FORMAT_WAV | SF_FORMAT_FLOAT));
  ASSERT_TRUE(clip) << clip.errorMessage();
  ASSERT_TRUE((*clip)->Decode());
  EXPECT_EQ((*clip)->data(), (std::vector<float>{0.25f, 0.0f, -0.5f, 0.0f}));
}

}  // namespace
}  // namespace engine
