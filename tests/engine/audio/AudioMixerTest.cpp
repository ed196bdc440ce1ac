/*
 * Checks the mixer's group tree, its levels in decibels and the parameters that expose them by
 * name. Most tests start from one JSON asset with seven groups, or from small JSON texts that must
 * be refused. A parameter has no value of its own here: setting it changes the volume of its
 * group, and a group's effective gain combines its volume with those of its ancestors. The last
 * test builds a mixer in code and expects the same rules on names and ownership as for loaded
 * assets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Decibels.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The game's mixer shape: three level parameters over a small tree, with one name used twice at
// different depths to show how matching picks groups.
constexpr const char* GAME_MIXER = R"({
  "type": "AudioMixer", "name": "AudioMixer",
  "fields": {
    "master": { "name": "Master", "volume": 0, "children": [
      { "name": "Music", "children": [ { "name": "Battle", "volume": -3 } ] },
      { "name": "Sound Effects", "children": [ { "name": "UI" } ] },
      { "name": "Voice", "volume": 1.5, "children": [ { "name": "Sound Effects" } ] } ] },
    "exposedParameters": [
      { "name": "musicVol", "group": "Master/Music" },
      { "name": "seVol", "group": "Master/Sound Effects" },
      { "name": "voiceVol", "group": "Master/Voice" } ] } })";

// Hands the caller a freshly loaded mixer, so level changes in one test cannot reach another.
std::unique_ptr<AudioMixer> GameMixer() {
  auto mixer = AudioMixer::FromJson(GAME_MIXER);
  EXPECT_TRUE(mixer) << mixer.errorMessage();
  // The result has to be moved from, because a unique_ptr cannot be copied out of it.
  return std::move(mixer).value();
}

// Turns groups into their paths with the order kept, so comparisons check order too and failures
// print readable text.
std::vector<std::string> Paths(const std::vector<AudioMixerGroup*>& groups) {
  std::vector<std::string> out;
  for (const AudioMixerGroup* g : groups) out.push_back(g->path());
  return out;
}

TEST(AudioMixer, LoadsTheGroupTreeAndParameters) {
  auto mixer = GameMixer();
  EXPECT_EQ(mixer->name(), "AudioMixer");
  EXPECT_GT(mixer->GetInstanceID(), 0);
  // Groups are listed level by level, which puts Voice ahead of Battle although Battle appears
  // earlier in the JSON.
  EXPECT_EQ(Paths(mixer->groups()),
            (std::vector<std::string>{"Master", "Master/Music", "Master/Sound Effects",
                                      "Master/Voice", "Master/Music/Battle",
                                      "Master/Sound Effects/UI", "Master/Voice/Sound Effects"}));
  // Every group, however deep, points back to the mixer that owns it.
  for (AudioMixerGroup* g : mixer->groups()) EXPECT_EQ(g->audioMixer(), mixer.get());
  EXPECT_EQ(mixer->FindMatchingGroups("Master/Music/Battle")[0]->volume(), -3.0f);
  EXPECT_EQ(mixer->exposedParameterNames(),
            (std::vector<std::string>{"musicVol", "seVol", "voiceVol"}));
  // Reading a parameter gives its group's volume: Voice is stored with 1.5, and Music, which has
  // no volume in the JSON, defaults to 0 dB.
  EXPECT_EQ(mixer->GetFloat("voiceVol"), 1.5f);
  EXPECT_EQ(mixer->GetFloat("musicVol"), 0.0f);
  // An unknown name gives no value at all, since 0 would be a valid level.
  EXPECT_EQ(mixer->GetFloat("sfxVol"), std::nullopt);
}

TEST(AudioMixer, FindsGroupsByTrailingPathSegments) {
  auto mixer = GameMixer();
  struct Case {
    const char* query;
    std::vector<std::string> found;
  };
  // A query matches when its segments equal the last segments of a group's path. "Voice/Sound
  // Effects" fits the end of "Master/Voice/Sound Effects", but "Effects" is only part of a
  // segment, and "Music/UI" fails because UI sits under Sound Effects. An empty query matches
  // every group.
  const Case cases[] = {
      // Breadth-first: the shallower group of a repeated name comes first.
      {"Sound Effects", {"Master/Sound Effects", "Master/Voice/Sound Effects"}},
      {"Master/Sound Effects", {"Master/Sound Effects"}},
      {"Voice/Sound Effects", {"Master/Voice/Sound Effects"}},
      {"Master", {"Master"}},
      {"Battle", {"Master/Music/Battle"}},
      {"Effects", {}},  // whole segments only
      {"Sound", {}},
      {"Music/UI", {}},
      {"Master/Master", {}},
      {"",
       {"Master", "Master/Music", "Master/Sound Effects", "Master/Voice", "Master/Music/Battle",
        "Master/Sound Effects/UI", "Master/Voice/Sound Effects"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(Paths(mixer->FindMatchingGroups(c.query)), c.found);
  }
}

// Stored volumes become parameters in dB: 20·log10 of 1, 0.5 and 1.3, and 0 gives minus infinity.
TEST(AudioMixer, ParametersTakeDecibelsAboveZeroAndDownToSilence) {
  auto mixer = GameMixer();
  // Taking the first match is enough here, as each query fits a single group.
  AudioMixerGroup* music = mixer->FindMatchingGroups("Master/Music")[0];
  AudioMixerGroup* battle = mixer->FindMatchingGroups("Battle")[0];
  struct Case {
    const char* param;
    float set;
    float stored;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // The last two rows test the clamps: minus infinity is stored as SILENCE_DB and 500 as
  // MAX_GAIN_DB. The rows share one mixer and run in order, so musicVol ends at the maximum and is
  // set again below.
  const Case cases[] = {
      {"seVol", LinearToDecibels(1.0f), 0.0f},
      {"musicVol", 20 * std::log10(0.5f), -6.0206f},
      {"voiceVol", 20 * std::log10(1.3f), 2.2789f},
      {"musicVol", -inf, SILENCE_DB},
      {"musicVol", 500.0f, MAX_GAIN_DB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    EXPECT_TRUE(mixer->SetFloat(c.param, c.set));
    EXPECT_NEAR(*mixer->GetFloat(c.param), c.stored, 1e-3f);
  }
  mixer->SetFloat("musicVol", -inf);
  // Compared with exactly zero: SILENCE_DB has to mean no sound, not merely a very small gain.
  EXPECT_EQ(battle->EffectiveGain(), 0.0f) << "a silenced group silences its children";

  mixer->SetFloat("musicVol", 20 * std::log10(0.5f));
  // Battle: its own -3 dB, Music's -6.02 dB, Master's 0 dB.
  EXPECT_NEAR(battle->EffectiveGain(), DecibelsToLinear(-3.0f) * 0.5f, 1e-5f);
  EXPECT_NEAR(music->EffectiveGain(), 0.5f, 1e-5f);

  LogCapture log;
  // NaN is refused and not clamped, unlike infinity, because it has no nearest valid level.
  EXPECT_FALSE(mixer->SetFloat("musicVol", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_NEAR(*mixer->GetFloat("musicVol"), -6.0206f, 1e-3f) << "NaN keeps the old level";
  // A misspelled parameter returns false and also logs the name, so the mistake shows even if the
  // caller ignores the result.
  EXPECT_FALSE(mixer->SetFloat("sfxVol", 0.0f));
  EXPECT_TRUE(log.Contains("sfxVol"));
}

TEST(AudioMixer, RefusesMalformedAssets) {
  // Builds a chain of MAX_DEPTH + 1 groups below the master. Each pass of the second loop closes
  // one group and its list, and the final three braces close the master, the fields and the whole
  // object, so the text is valid JSON and fails on depth alone.
  std::string deep = R"({"fields":{"master":{"name":"G")";
  for (int i = 0; i < AudioMixer::MAX_DEPTH + 1; ++i) deep += R"(,"children":[{"name":"G")";
  for (int i = 0; i < AudioMixer::MAX_DEPTH + 1; ++i) deep += "}]";
  deep += "}}}";

  struct Case {
    const char* label;
    std::string json;
    const char* error;
  };
  // Each input has a single fault. The type may be left out, as most rows do, but a different one
  // is refused. The parameter rows give no master and rely on the default group "Master", which
  // lets the repeated parameter get as far as the duplicate check.
  const Case cases[] = {
      {"not json", "{ nope", "not valid JSON"},
      {"not an object", "[1, 2]", "not a JSON object"},
      {"other type", R"({"type": "Playlist"})", "\"type\""},
      {"fields not object", R"({"fields": 3})", "\"fields\""},
      {"master not object", R"({"fields": {"master": "Master"}})", "\"master\""},
      {"group without name", R"({"fields": {"master": {"children": []}}})", "\"name\""},
      {"slash in name", R"({"fields": {"master": {"name": "M", "children": [{"name": "a/b"}]}}})",
       "a/b"},
      {"empty name", R"({"fields": {"master": {"name": ""}}})", "invalid group name"},
      {"twin siblings",
       R"({"fields": {"master": {"name": "M", "children": [{"name": "A"}, {"name": "A"}]}}})",
       "two groups named 'A'"},
      {"children not list", R"({"fields": {"master": {"name": "M", "children": {}}}})",
       "\"children\""},
      {"child not object", R"({"fields": {"master": {"name": "M", "children": [7]}}})",
       "not an object"},
      {"volume text", R"({"fields": {"master": {"name": "M", "volume": "-6"}}})", "\"volume\""},
      {"parameter without group", R"({"fields": {"exposedParameters": [{"name": "musicVol"}]}})",
       "names no group"},
      {"parameter unknown group",
       R"({"fields": {"exposedParameters": [{"name": "musicVol", "group": "Master/Music"}]}})",
       "'Master/Music'"},
      {"parameter twice",
       R"({"fields": {"exposedParameters": [{"name": "v", "group": "Master"},
                                            {"name": "v", "group": "Master"}]}})",
       "repeated"},
      {"too deep", deep, "deeper than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto mixer = AudioMixer::FromJson(c.json);
    ASSERT_FALSE(mixer);
    // Only a telling fragment is compared, so the rest of the wording may change freely.
    EXPECT_NE(mixer.errorMessage().find(c.error), std::string::npos) << mixer.errorMessage();
  }
}

TEST(AudioMixer, MinimalAssetAndFileLoading) {
  // An empty object is the smallest valid asset and yields a mixer with just the default Master
  // group.
  auto bare = AudioMixer::FromJson("{}");
  ASSERT_TRUE(bare) << bare.errorMessage();
  EXPECT_EQ(Paths((*bare)->groups()), std::vector<std::string>{"Master"});

  // The process id keeps parallel test runs from sharing the file.
  auto path = std::filesystem::temp_directory_path() /
              ("vestrel-mixer-" + std::to_string(::getpid()) + ".json");
  // The unnamed stream closes at the end of the statement, so the text is on disk before it is
  // loaded.
  std::ofstream(path) << GAME_MIXER;
  auto loaded = AudioMixer::LoadFile(path.string());
  ASSERT_TRUE(loaded) << loaded.errorMessage();
  EXPECT_EQ((*loaded)->groups().size(), 7u);
  std::filesystem::remove(path);
  // The file was just removed, so this path is known to be missing, and the error must repeat it
  // in full.
  auto missing = AudioMixer::LoadFile(path.string());
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.errorMessage().find(path.string()), std::string::npos);
}

TEST(AudioMixer, BuildingInCodeKeepsPathsUnique) {
  // A mixer made without an asset already has its master group, which the calls below use as the
  // parent.
  AudioMixer mixer;
  AudioMixer other;
  LogCapture log;
  AudioMixerGroup* sfx = mixer.AddGroup(mixer.master(), "Sound Effects", 2.28f);
  ASSERT_NE(sfx, nullptr);
  // Null means refused: first for a name already used by a sibling, then for a slash, which would
  // make paths ambiguous, and last for a parent that belongs to another mixer.
  EXPECT_EQ(mixer.AddGroup(mixer.master(), "Sound Effects"), nullptr);
  EXPECT_EQ(mixer.AddGroup(mixer.master(), "a/b"), nullptr);
  EXPECT_EQ(mixer.AddGroup(other.master(), "X"), nullptr);
  EXPECT_TRUE(mixer.ExposeParameter("seVol", sfx));
  // A parameter name can be taken once, even for the same group, and the group must belong to this
  // mixer.
  EXPECT_FALSE(mixer.ExposeParameter("seVol", sfx));
  EXPECT_FALSE(mixer.ExposeParameter("x", other.master()));
  // The volume given to AddGroup is readable through the parameter straight away, with no SetFloat
  // first.
  EXPECT_EQ(mixer.GetFloat("seVol"), 2.28f);
  // Master and Sound Effects only: the refused additions left nothing behind.
  EXPECT_EQ(mixer.groups().size(), 2u);
}

}  // namespace
}  // namespace engine
