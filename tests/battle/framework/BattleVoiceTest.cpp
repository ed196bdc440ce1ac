// The battle's voice channel: which line cuts in, which is dropped, which plays by chance, and the
// start and victory lines of a random squad unit.

#include <memory>
#include <vector>

#include "battle/flow/BattleVoiceManager.h"
#include "battle/flow/StageManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/GameObject.h"
#include "tests/battle/framework/MaidTestWorld.h"

namespace {

using VoiceType = BattleVoiceManager::VoiceType;

class BattleVoiceTest : public MaidTestWorld {
 protected:
  void SetUp() override {
    MaidTestWorld::SetUp();
    audio = std::make_unique<engine::AudioSystem>(
        std::make_unique<engine::NullAudioOutput>(48000, true));
    // The engine gets a plain pointer while the fixture keeps ownership, so TearDown shuts the
    // engine down first and frees the audio system after it.
    harness->AddSystem(audio.get());
  }
  void TearDown() override {
    MaidTestWorld::TearDown();
    audio.reset();
  }
  std::unique_ptr<engine::AudioSystem> audio;
  // A clip of `seconds` of silence.
  engine::AudioClip* Clip(const char* name, float seconds = 2) {
    // One channel at 8000 samples a second: the default 2 s make 16000 zero samples.
    auto clip = engine::AudioClip::Create(name, 1, 8000,
                                          std::vector<float>(static_cast<size_t>(8000 * seconds)));
    EXPECT_TRUE(clip.ok());
    clips.push_back(std::move(clip.value()));
    // The fixture owns the clip. The pointer stays valid when the list grows, because only the
    // owning pointers move.
    return clips.back().get();
  }
  std::vector<std::unique_ptr<engine::AudioClip>> clips;
};

// The clip on the source shows who won the channel: an ultimate replaces a running line, other
// types are dropped while one plays, and an active line on a free channel also needs a draw below
// 0.3.
TEST_F(BattleVoiceTest, UltimateCutsInOthersWaitForSilenceActiveByChance) {
  engine::GameObject* go = engine::GameObject::Create("Voices");
  auto* voices = go->AddComponent<BattleVoiceManager>();
  engine::AudioSource* source = voices->audioSource.Get();
  ASSERT_NE(source, nullptr);
  engine::AudioClip* select = Clip("select");
  engine::AudioClip* active = Clip("active");
  engine::AudioClip* ultimate = Clip("ultimate");
  engine::AudioClip* other = Clip("other");

  struct Case {
    const char* name;
    bool busy;  // a line plays already
    VoiceType type;
    float draw;  // the chance draw, for Active
    bool plays;
  };
  const Case cases[] = {
      {"plain on a free channel", false, VoiceType::None, 0, true},
      {"plain while a line plays", true, VoiceType::None, 0, false},
      {"active below 30 %", false, VoiceType::Active, 0.29f, true},
      {"active at 30 %", false, VoiceType::Active, 0.3f, false},
      {"active while a line plays", true, VoiceType::Active, 0.0f, false},
      {"ultimate on a free channel", false, VoiceType::Ultimate, 0, true},
      {"ultimate while a line plays", true, VoiceType::Ultimate, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    source->Stop();
    // Cleared as well as stopped, so a line dropped on a free channel leaves null and not the
    // previous case's clip.
    source->clip = engine::Ref<engine::AudioClip>();
    if (c.busy) {
      voices->Play(select, VoiceType::None);
      ASSERT_TRUE(source->isPlaying());
    }
    // Installed after the busy line has started, so the case's single draw is still there for the
    // line under test.
    engine::Random::SetSource(std::make_unique<ScriptedRandom>(std::vector<float>{c.draw}));
    engine::AudioClip* line = c.type == VoiceType::Active     ? active
                              : c.type == VoiceType::Ultimate ? ultimate
                                                              : other;
    voices->Play(line, c.type);
    // A dropped line leaves the channel as it was: the earlier line if one was playing, otherwise
    // nothing.
    const engine::AudioClip* expected = c.plays ? line : (c.busy ? select : nullptr);
    EXPECT_EQ(source->clip.Get(), expected);
  }
  // An empty clip plays nothing and cuts nothing.
  source->Stop();
  voices->Play(select, VoiceType::None);
  // Played as an ultimate, the type that would cut in, so the running line survives only because
  // the clip is empty.
  voices->Play(engine::Ref<engine::AudioClip>(), VoiceType::Ultimate);
  EXPECT_EQ(source->clip.Get(), select);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(BattleVoiceTest, StartAndVictoryLinesOfARandomSquadUnit) {
  engine::GameObject* go = engine::GameObject::Create("Voices");
  auto* voices = go->AddComponent<BattleVoiceManager>();
  voices->party = party;
  // No own unit: no line, no draw.
  StageManager::Win.Invoke();
  EXPECT_EQ(voices->audioSource->clip.Get(), nullptr);
  // Her voice pack has no start or victory line: named in the debug log, nothing plays.
  SpawnMaid("TestShieldMaid", true, 0, 0);
  // The test maid is the only own unit, so the random choice can fall on nobody else and the
  // message can name her. Clearing first keeps earlier messages out of the checks.
  messages->Clear();
  StageManager::BattleStart.Invoke();
  EXPECT_TRUE(messages->Contains("battle voice: MAID_TESTSHIELD_NAME has no battleStart line"));
  StageManager::Win.Invoke();
  EXPECT_TRUE(messages->Contains("has no victory line"));
  EXPECT_FALSE(voices->audioSource->isPlaying());
}

}  // namespace
