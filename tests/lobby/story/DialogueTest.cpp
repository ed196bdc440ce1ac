// Story conversations in a battle scene built in code: a fake clock (1/60 s frames), taps given
// through the overlay's tap method, the stage's start, wave and clear conversations, the saved
// time scale, the dialogue music, backgrounds, and the timed lines of the battle box.

#include <gtest/gtest.h>

#include "battle/flow/SceneData.h"
#include "battle/flow/StageManager.h"
#include "client/ui/MusicPlayer.h"
#include "data/definitions/MainScenarioDialogue.h"
#include "data/definitions/StageDataModel.h"
#include "engine/assets/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "lobby/story/DialogueManager.h"
#include "lobby/story/NonInterruptingDialogue.h"
#include "tests/lobby/story/StoryFixture.h"

namespace storytest {
namespace {

using Vestrel::DialogueAnimationTrigger;
using Vestrel::DialogueElement;
using Vestrel::DialogueManager;
using Vestrel::MainScenarioDialogue;
using Vestrel::Narrator;
using Vestrel::StageDataModel;
using Vestrel::StageManager;

// The story stage manager's part the dialogue needs: the stage copy and the wave event.
class FakeStageManager : public StageManager {
 public:
  const StageDataModel* source = nullptr;
  void OnEnable() override {
    StageManager::OnEnable();
    if (source) stage = source->CreateStageInstance();
  }
};

DialogueElement Line(std::string key, Narrator left = Narrator::Rovezod,
                     Narrator right = Narrator::Null, bool rightSpeaking = false) {
  DialogueElement line;
  line.left = left;
  line.right = right;
  line.rightSpeaking = rightSpeaking;
  line.narration = std::move(key);
  return line;
}

class DialogueTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    Texts(
        "L1\t가나다라마바\tabcdef\tあいうえおか\n"
        "L2\t사아\tgh\tきく\n"
        "L3\t자\ti\tけ\n"
        "MAID_ROVEZOD_NAME\t로베조드\tRovezod\tロヴェゾッド\n"
        "MAID_RUDOVU_NAME\t루도부\tRudovu\tルドヴ\n");
    engine::Time::SetTimeScale(1);
  }
  void TearDown() override {
    StageManager::Win.Clear();
    StageManager::Lose.Clear();
    StageManager::BattleStart.Clear();
    StoryTest::TearDown();
  }

  MainScenarioDialogue* Conversation(std::vector<DialogueElement> lines) {
    auto asset = std::make_unique<MainScenarioDialogue>();
    asset->dialogueElements = std::move(lines);
    return Keep(std::move(asset));
  }

  // The battle scene: "DataHolder", the overlay, and the manager object with both components.
  void Build(StageDataModel* stage, bool replayStory = true) {
    auto& data = Vestrel::SceneData::Carrier<Vestrel::BattleSceneData>();
    data.stage = engine::Ref<StageDataModel>(stage);
    data.replayStory = replayStory;
    overlay = UiFactory::CreateCanvas("DialogueCanvas", 50);
    overlay->AddComponent<engine::AudioSource>();
    GameObject* panel = UiFactory::CreateElement(overlay, "DialoguePanel", {0, 0}, {1920, 1080});
    left = UiFactory::CreateImage(panel, "Left", {-500, 0}, {10, 10}, engine::Color::white());
    right = UiFactory::CreateImage(panel, "Right", {500, 0}, {10, 10}, engine::Color::white());
    back = UiFactory::CreateElement(overlay, "NarratorBack", {0, -300}, {300, 50});
    name = UiFactory::CreateText(back, "Name", "", {0, 0}, {300, 50});
    narration = UiFactory::CreateText(overlay, "Narration", "", {0, -400}, {1200, 120});
    overlay->SetActive(false);
    GameObject* music = GameObject::Create("DialogueMusic");
    musicSource = music->AddComponent<engine::AudioSource>();

    GameObject* gm = GameObject::Create("GameManager");
    gm->SetActive(false);
    auto* manager = gm->AddComponent<FakeStageManager>();
    manager->source = stage;
    stageManager = manager;
    dialogue = gm->AddComponent<DialogueManager>();
    dialogue->dialogueCanvas = overlay;
    dialogue->dialoguePanel = panel;
    dialogue->narrator1Image = left;
    dialogue->narrator2Image = right;
    dialogue->narrator = name;
    dialogue->narration = narration;
    dialogue->narratorBack = back;
    dialogue->blankNarrator = blank;
    dialogue->dialogueMusicAudioSource = musicSource;
    gm->SetActive(true);
    engine.Step();  // Start
  }

  StageDataModel* Stage(MainScenarioDialogue* start, MainScenarioDialogue* clear = nullptr) {
    auto stage = std::make_unique<StageDataModel>();
    stage->startDialogue = engine::Ref<MainScenarioDialogue>(start);
    stage->clearDialogue = engine::Ref<MainScenarioDialogue>(clear);
    return Keep(std::move(stage));
  }

  void Tap() { dialogue->ShowNextDialogueElement(); }
  // A tap, then long enough for the typing to see it (it looks between two characters).
  void TapAndWait() {
    Tap();
    engine.RunFor(0.11f);
  }
  // Taps through whatever is open, completing and advancing each line.
  void TapThrough(int limit = 400) {
    for (int i = 0; i < limit && dialogue->dialogueOpen(); ++i) {
      Tap();
      engine.Step();
    }
  }
  std::string Shown() const { return narration->text(); }

  GameObject* overlay = nullptr;
  GameObject* back = nullptr;
  engine::Image* left = nullptr;
  engine::Image* right = nullptr;
  engine::Text* name = nullptr;
  engine::Text* narration = nullptr;
  engine::AudioSource* musicSource = nullptr;
  FakeStageManager* stageManager = nullptr;
  DialogueManager* dialogue = nullptr;
  engine::Sprite* blank = Keep(engine::Sprite::FromImage("Blank", {}));
};

TEST_F(DialogueTest, TheFirstTapCompletesTheLineTheNextAdvancesAndALateTapDoesBoth) {
  Build(Stage(Conversation({Line("L1"), Line("L2"), Line("L3")})));
  ASSERT_TRUE(dialogue->dialogueOpen());
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  engine.StepFrames(4);  // 0.05 s a character: a few are typed
  ASSERT_FALSE(Shown().empty());
  ASSERT_LT(Shown().size(), 6u);

  Tap();
  engine.RunFor(0.05f);
  EXPECT_EQ(Shown(), "abcdef");  // completed, still the first line
  engine.StepFrames(10);
  EXPECT_EQ(Shown(), "abcdef");

  Tap();
  engine.StepFrames(2);
  EXPECT_EQ(Shown(), "g");  // the second line has begun

  // Once its last character is shown, one tap completes and advances at once.
  ASSERT_TRUE(engine.RunUntil([&] { return Shown() == "gh"; }, 60));
  Tap();
  EXPECT_TRUE(engine.RunUntil([&] { return Shown() == "i"; }, 10));

  TapThrough();
  EXPECT_FALSE(dialogue->dialogueOpen());
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(DialogueTest, LinesTypeInRealTimeAtTheirSpeed) {
  struct Case {
    Vestrel::SpeakingSpeed speed;
    float perCharacter;
  };
  for (const Case& c :
       {Case{Vestrel::SpeakingSpeed::Slow, 0.1f}, Case{Vestrel::SpeakingSpeed::Normal, 0.05f},
        Case{Vestrel::SpeakingSpeed::Fast, 0.02f},
        Case{static_cast<Vestrel::SpeakingSpeed>(9), 0.05f}}) {
    EXPECT_FLOAT_EQ(DialogueElement::CooldownSeconds(c.speed), c.perCharacter);
  }
  DialogueElement slow = Line("L1");
  slow.speakingSpeed = Vestrel::SpeakingSpeed::Slow;
  Build(Stage(Conversation({slow})));
  engine.RunFor(0.35f);  // the time scale is 0: only real time moves the typing
  EXPECT_EQ(Shown(), "abcd");
}

TEST_F(DialogueTest, ThePortraitsTintsAndNameFollowTheSpeaker) {
  DialogueElement both = Line("L1", Narrator::Rovezod, Narrator::Rudovu, true);
  engine::Sprite* rudovu = Keep(engine::Sprite::FromImage("RudovuDialogue", {}));
  both.rightSprite = engine::Ref<engine::Sprite>(rudovu);
  // Six characters each: a tap pair completes and advances without running ahead.
  DialogueElement alone = Line("L1", Narrator::Rovezod);
  DialogueElement nobodyLeft = Line("L1", Narrator::Null, Narrator::Rudovu, true);
  DialogueElement unknownNumber = Line("L1", static_cast<Narrator>(99));
  Build(Stage(Conversation({both, alone, nobodyLeft, unknownNumber})));

  EXPECT_EQ(name->text(), "Rudovu");
  EXPECT_EQ(left->color(), dialogue->dark);
  EXPECT_EQ(right->color(), engine::Color::white());
  EXPECT_EQ(left->sprite(), blank);  // no left portrait: the blank one
  EXPECT_TRUE(back->activeSelf());

  TapAndWait();
  TapAndWait();
  EXPECT_EQ(name->text(), "Rovezod");  // a lone left speaker is never darkened
  EXPECT_EQ(left->color(), engine::Color::white());

  TapAndWait();
  TapAndWait();
  EXPECT_EQ(name->text(), "");  // no left speaker: no name, even with a right one
  EXPECT_FALSE(back->activeSelf());

  TapAndWait();
  TapAndWait();
  EXPECT_EQ(name->text(), "");  // a number outside the speakers shows no name
  TapThrough();
  EXPECT_FALSE(dialogue->dialogueOpen());
}

TEST_F(DialogueTest, AConversationWithoutLinesOpensAndClosesInOneFrame) {
  engine::Time::SetTimeScale(2);
  Build(Stage(Conversation({})));
  EXPECT_FALSE(dialogue->dialogueOpen());
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 2.0f);
}

TEST_F(DialogueTest, TheSavedScaleReturnsAfterEveryConversation) {
  // Double speed before the start conversation; 0.5 (the last kill) when the win is raised.
  engine::Time::SetTimeScale(2);
  Build(Stage(Conversation({Line("L2")}), Conversation({Line("L3")})));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  TapThrough();
  EXPECT_EQ(engine::Time::timeScale(), 2.0f);

  engine::Time::SetTimeScale(0.5f);
  StageManager::Win.Invoke();
  EXPECT_TRUE(dialogue->dialogueOpen());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  TapThrough();
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST_F(DialogueTest, AConversationAskedForWhileOneIsOpenWaitsAndSavesTheScaleInForce) {
  MainScenarioDialogue* wave = Conversation({Line("L3")});
  StageDataModel* stage = Stage(Conversation({Line("L1")}));
  Vestrel::Phase phase;
  phase.dialogue = engine::Ref<MainScenarioDialogue>(wave);
  stage->phases.push_back(phase);
  Build(stage);
  ASSERT_TRUE(dialogue->dialogueOpen());

  stageManager->phaseStart.Invoke(0);  // while the start conversation is open
  engine.StepFrames(3);
  EXPECT_NE(Shown(), "i");  // still the first conversation
  TapAndWait();
  Tap();
  ASSERT_TRUE(engine.RunUntil([&] { return Shown() == "i"; }, 20));
  EXPECT_TRUE(dialogue->dialogueOpen());
  TapThrough();
  EXPECT_FALSE(dialogue->dialogueOpen());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);  // not the 0 the first one held
}

TEST_F(DialogueTest, WithoutTheStoryNothingOpensAndNothingListens) {
  const size_t winListeners = StageManager::Win.listenerCount();
  Build(Stage(Conversation({Line("L1")}), Conversation({Line("L2")})), false);
  EXPECT_FALSE(dialogue->dialogueOpen());
  EXPECT_EQ(stageManager->phaseStart.listenerCount(), 0u);
  // The stage manager's own listener only.
  EXPECT_EQ(StageManager::Win.listenerCount(), winListeners + 1);
  StageManager::Win.Invoke();
  EXPECT_FALSE(dialogue->dialogueOpen());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(DialogueTest, TheMusicTableSwitchesKeepsOrStopsTheDialogueMusic) {
  auto clip = [&](const char* clipName) {
    auto asset = std::make_unique<engine::AudioClip>();
    asset->SetName(clipName);
    return Keep(std::move(asset));
  };
  engine::AudioClip* a = clip("ThemeA");
  Build(Stage(Conversation({})));
  // No clip and a name that the (closed) stage bundle lacks: the main music stays.
  dialogue->HandleMusic("Missing");
  EXPECT_EQ(musicSource->clip.Get(), nullptr);

  musicSource->clip = engine::Ref<engine::AudioClip>(a);
  dialogue->HandleMusic("ThemeA");  // the same name: the clip keeps playing
  EXPECT_EQ(musicSource->clip.Get(), a);
  dialogue->HandleMusic("");  // empty: cleared and stopped
  EXPECT_EQ(musicSource->clip.Get(), nullptr);
  dialogue->HandleMusic("");  // nothing playing, nothing asked: nothing
  EXPECT_EQ(musicSource->clip.Get(), nullptr);
}

TEST_F(DialogueTest, ABackgroundChangePastTheEndOnlyHidesTheCurrentOne) {
  auto background = [&](const char* backgroundName) {
    std::unique_ptr<GameObject> made = GameObject::CreateTemplate(backgroundName);
    return Keep(std::move(made));
  };
  MainScenarioDialogue* conversation = Conversation({});
  DialogueElement change = Line("L1");
  change.trigger = DialogueAnimationTrigger::ChangeBackgroundOnly;
  DialogueElement again = Line("L2");
  again.trigger = DialogueAnimationTrigger::ChangeBackground;
  conversation->dialogueElements = {change, again};
  conversation->backgrounds = {engine::Ref<GameObject>(background("Room")),
                               engine::Ref<GameObject>(background("Hall"))};
  Build(Stage(conversation));
  GameObject* panel = dialogue->dialoguePanel.Get();
  ASSERT_TRUE(dialogue->backgroundInstance);
  EXPECT_EQ(dialogue->backgroundInstance->name(), "Room(Clone)");
  EXPECT_EQ(panel->children().front().get(), dialogue->backgroundInstance.Get());  // behind all

  Tap();  // taps during the change go to the typing
  engine.RunFor(0.85f);
  ASSERT_TRUE(dialogue->backgroundInstance);
  EXPECT_EQ(dialogue->backgroundInstance->name(), "Hall(Clone)");

  Tap();
  engine.Step();
  engine.RunFor(0.85f);  // the second change has no background left
  EXPECT_FALSE(dialogue->backgroundInstance);
  for (const auto& child : panel->children())
    if (child->name().ends_with("(Clone)")) EXPECT_FALSE(child->activeSelf()) << child->name();
  EXPECT_EQ(dialogue->currentBackgroundIndex, 2);
  TapThrough();
  EXPECT_FALSE(dialogue->dialogueOpen());
}

// ---- the timed lines of the battle box

class BattleLinesTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    Texts("A\t가\tfirst\tい\nB\t나\tsecond\tろ\nC\t다\tthird\tは\n");
    box = UiFactory::CreateElement(canvas, "Box", {0, 0}, {400, 100});
    writer = Writer(box, "Line");
    GameObject* holder = GameObject::Create("Lines");
    lines = holder->AddComponent<Vestrel::NonInterruptingDialogueBehaviour>();
    lines->dialogueBox = box;
    lines->typeWriter = writer;
    engine.Step();
  }
  void TearDown() override {
    StageManager::Win.Clear();
    StageManager::Lose.Clear();
    StageManager::BattleStart.Clear();
    StoryTest::TearDown();
  }
  // The text the box will hold once typing ends.
  std::string Final() {
    engine.RunFor(0.5f);
    return TextOf(writer);
  }

  GameObject* box = nullptr;
  Vestrel::TypeWriter* writer = nullptr;
  Vestrel::NonInterruptingDialogueBehaviour* lines = nullptr;
};

TEST_F(BattleLinesTest, EntriesFireInListOrderOnGameTime) {
  struct Case {
    const char* what;
    std::vector<std::pair<float, std::string>> entries;
    float after;             // game seconds after the start
    const char* shownAfter;  // the final text then (nullptr: not looked at)
    bool boxShown;
  };
  const std::vector<Case> cases = {
      {"equal keys fire in one frame, the second stays",
       {{0.5f, "A"}, {0.5f, "B"}},
       0.6f,
       "second",
       true},
      {"at or below 0 in the start frame", {{-1.0f, "A"}, {0.0f, "B"}}, 0.0f, "second", true},
      {"a passed time fires right after the one before",
       {{1.0f, "A"}, {0.2f, "B"}},
       1.1f,
       "second",
       true},
      {"not before its time", {{2.0f, "A"}, {0.2f, "B"}}, 0.5f, "", true},
      {"an empty value hides the box", {{0.0f, "A"}, {0.1f, ""}}, 0.2f, nullptr, false},
      {"a later text shows it again", {{0.0f, ""}, {0.1f, "C"}}, 0.2f, "third", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lines->nonInterruptingDialogueElements.clear();
    for (const auto& [key, value] : c.entries)
      lines->nonInterruptingDialogueElements.push_back({key, value});
    writer->TypeWrite("");
    box->SetActive(true);
    lines->StopAllRoutines();
    StageManager::BattleStart.Invoke();
    engine.RunFor(c.after);
    EXPECT_EQ(box->activeSelf(), c.boxShown);
    if (c.shownAfter) EXPECT_EQ(Final(), c.shownAfter);
    lines->StopAllRoutines();
    StageManager::BattleStart.Clear();
    lines->Start();  // listen again for the next case
  }
}

TEST_F(BattleLinesTest, PausedNothingFiresDoubleSpeedFiresSoonerAndTheEndHidesTheBox) {
  lines->nonInterruptingDialogueElements = {{1.0f, "A"}};
  engine::Time::SetTimeScale(0);
  StageManager::BattleStart.Invoke();
  engine.RunFor(2.0f);
  EXPECT_EQ(TextOf(writer), "");
  engine::Time::SetTimeScale(2);
  engine.RunFor(0.55f);
  EXPECT_EQ(Final(), "first");
  StageManager::Win.Invoke();
  EXPECT_FALSE(box->activeSelf());
  box->SetActive(true);
  StageManager::Lose.Invoke();
  EXPECT_FALSE(box->activeSelf());
}

TEST_F(BattleLinesTest, NoEntriesLeaveTheBoxAsTheSceneHasIt) {
  box->SetActive(true);
  StageManager::BattleStart.Invoke();
  engine.RunFor(0.5f);
  EXPECT_TRUE(box->activeSelf());
  EXPECT_EQ(TextOf(writer), "");
}

TEST_F(BattleLinesTest, TheTypeWriterTypesCharactersAndANewTextReplacesTheOld) {
  writer->TypeWrite("안녕");
  EXPECT_EQ(TextOf(writer), "안");  // the first character at once, whole code points
  engine.RunFor(0.035f);
  EXPECT_EQ(TextOf(writer), "안녕");
  writer->TypeWrite("abc");
  writer->TypeWrite("xy");
  EXPECT_EQ(Final(), "xy");
}

TEST_F(BattleLinesTest, TheIntroSwitchesToItsMusicAndTypesTheLinesItsAnimationAsksFor) {
  std::vector<std::string> playlists;
  const engine::ListenerId listening = Vestrel::MusicPlayer::playlistChangeEvent.Add(
      [&](std::string name) { playlists.push_back(std::move(name)); });
  GameObject* intro = GameObject::Create("IntroCanvas");
  intro->SetActive(false);
  intro->AddComponent<Vestrel::IntroSoundCue>();
  auto* viewer = intro->AddComponent<Vestrel::IntroTextViewer>();
  viewer->typeWriter = writer;
  box->SetActive(true);
  intro->SetActive(true);  // made: the cue switches the music at once
  Vestrel::MusicPlayer::playlistChangeEvent.Remove(listening);
  EXPECT_EQ(playlists, std::vector<std::string>{"IntroMusic"});

  // The animation's events call the viewer by name with the key of each line.
  const engine::MethodInfo* method =
      Vestrel::IntroTextViewer::StaticType().FindMethod("TranslateAndTypeWrite");
  ASSERT_NE(method, nullptr);
  method->invoke(static_cast<engine::Object*>(viewer), engine::MethodArg::String("B"));
  EXPECT_EQ(Final(), "second");
  viewer->TranslateAndTypeWrite("C");
  EXPECT_EQ(Final(), "third");
}

}  // namespace
}  // namespace storytest
