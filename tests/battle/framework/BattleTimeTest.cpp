// The battle's time controls (speed and pause toggles, the scene-start setter) and auto-play, with
// real maids and their ultimates on the fixed clock of the test engine.

#include <string>
#include <type_traits>
#include <vector>

#include "battle/flow/AutoPlayBehaviour.h"
#include "battle/flow/MyTimeScale.h"
#include "battle/flow/StageManager.h"
#include "battle/flow/TimeControls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "tests/battle/framework/MaidTestWorld.h"

namespace {

using Vestrel::Common::EState;

// Gives each test its own in-memory preferences, so a speed or auto-play state stored by another
// test or on the machine cannot leak in.
class BattleTimeTest : public MaidTestWorld {
 protected:
  void SetUp() override {
    MaidTestWorld::SetUp();
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
  }
  void TearDown() override {
    engine::Preferences::SetShared(nullptr);
    MaidTestWorld::TearDown();
  }
  engine::Preferences& Prefs() { return engine::Preferences::Shared(); }

  struct Speed {
    engine::Toggle* toggle;
    engine::Image* image;
    FasterToggleBehaviour* behaviour;
  };
  // A speed toggle with its "NormalSpeedImage", started.
  Speed MakeSpeedToggle() {
    engine::GameObject* go = engine::GameObject::Create("FasterToggle");
    auto* toggle = go->AddComponent<engine::Toggle>();
    engine::GameObject* imageObject = engine::GameObject::Create("NormalSpeedImage");
    imageObject->transform()->SetParent(go->transform());
    auto* image = imageObject->AddComponent<engine::Image>();
    auto* behaviour = go->AddComponent<FasterToggleBehaviour>();
    // The image child and the toggle exist before the behaviour is added, and this frame lets it
    // start; the tests read the restored speed right after the return.
    harness->Step();
    return {toggle, image, behaviour};
  }
  struct Pause {
    engine::Toggle* toggle;
    engine::GameObject* panel;
  };
  Pause MakePauseToggle() {
    engine::GameObject* panel = engine::GameObject::Create("PausePanel");
    // The panel starts hidden, so finding it active later shows that the pause opened it. It is
    // also assigned to the behaviour before the frame in which that starts.
    panel->SetActive(false);
    engine::GameObject* go = engine::GameObject::Create("PauseToggle");
    auto* toggle = go->AddComponent<engine::Toggle>();
    auto* behaviour = go->AddComponent<PauseToggleBehaviour>();
    behaviour->pausePanel = panel;
    harness->Step();
    return {toggle, panel};
  }
  // A maid with her button, her gauge full and the button's poll done.
  struct Pair {
    MaidBehaviour* maid;
    MaidButtonBehaviour* button;
  };
  // Spawns the maid and her button only. The tests fill the gauge themselves with Fill, after
  // BattleStart, so that they choose the moment from which she can cast.
  Pair ReadyMaid(const std::string& templateName = "TestSwordMaid", float x = 0) {
    MaidBehaviour* maid = SpawnMaid(templateName, true, x, 0);
    MaidButtonBehaviour* button = MakeButton(maid);
    return {maid, button};
  }
  void Fill(MaidBehaviour* maid) {
    maid->ChargeMP(100);
    // The frame lets the button poll the new gauge. Auto-play gets the same frame, so a maid may
    // already be cast for when this returns.
    harness->Step();
  }
  static void SetPressed(engine::Toggle* toggle, bool on) { toggle->SetIsOn(on); }
};

// Covers what the speed toggle does with the stored speed. 1 and 2 are applied, and a missing one
// counts as 1 and is written back. A stored 3 is refused with an error box: the running scale
// stays, and the toggle shows that scale, so it is on at 2 and off at 1.
TEST_F(BattleTimeTest, SpeedIsRestoredFromThePreferenceAndAWinSetsOne) {
  struct Case {
    const char* name;
    bool stored;
    float value;
    float scaleBefore;
    float expectedScale;
    bool toggleOn;
    bool box;
  };
  const Case cases[] = {
      {"fresh install", false, 0, 2, 1, false, false},
      {"stored 1", true, 1, 2, 1, false, false},
      {"stored 2", true, 2, 1, 2, true, false},
      {"stored 3 at 1", true, 3, 1, 1, false, true},
      {"stored 3 at 2", true, 3, 2, 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs().DeleteAll();
    boxes->boxes.clear();
    if (c.stored) Prefs().SetFloat("timeScale", c.value);
    engine::Time::SetTimeScale(c.scaleBefore);
    Speed speed = MakeSpeedToggle();
    EXPECT_EQ(engine::Time::timeScale(), c.expectedScale);
    EXPECT_EQ(speed.toggle->isOn(), c.toggleOn);
    // The refused value is still taken over here and kept in the preference: with 3 stored, both
    // read 3 while the clock runs on at 1 or 2.
    EXPECT_EQ(MyTimeScale::unpausedTimeScale, c.stored ? c.value : 1.0f);
    EXPECT_EQ(Prefs().GetFloat("timeScale"), c.stored ? c.value : 1.0f);
    if (c.box) {
      ASSERT_EQ(boxes->boxes.size(), 1u);
      EXPECT_EQ(boxes->boxes[0].message, "Time scale is wrong : 3");
      EXPECT_EQ(boxes->boxes[0].errorCode, "");
    } else {
      EXPECT_TRUE(boxes->boxes.empty());
    }
    // The old toggle has to be gone before the next case builds its own, hence the extra frame
    // after the destroy.
    engine::Destroy(speed.toggle->gameObject());
    harness->Step();
  }

  // Stored 2: a win sets 1, the preference keeps 2, and the next battle starts at 2 again.
  Prefs().SetFloat("timeScale", 2);
  Speed first = MakeSpeedToggle();
  ASSERT_EQ(engine::Time::timeScale(), 2.0f);
  StageManager::Win.Invoke();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Prefs().GetFloat("timeScale"), 2.0f);
  engine::Destroy(first.toggle->gameObject());
  harness->Step();
  Speed next = MakeSpeedToggle();
  EXPECT_EQ(engine::Time::timeScale(), 2.0f);
  EXPECT_TRUE(next.toggle->isOn());

  // The player's touches: off sets and stores 1, on 2; the freeze's restore value is untouched.
  MyTimeScale::unpausedTimeScale = 7;
  // The 7 set above is no speed the toggle uses, so finding it again at the end shows that neither
  // touch wrote to it.
  SetPressed(next.toggle, false);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(Prefs().GetFloat("timeScale"), 1.0f);
  SetPressed(next.toggle, true);
  EXPECT_EQ(engine::Time::timeScale(), 2.0f);
  EXPECT_EQ(Prefs().GetFloat("timeScale"), 2.0f);
  EXPECT_EQ(MyTimeScale::unpausedTimeScale, 7.0f);
}

// Covers the setter that runs at scene start: a missing speed becomes 1, a stored 2 is applied,
// and a stored 0.5 is reported in the log and leaves the scale as it was.
TEST_F(BattleTimeTest, SceneStartSetterReportsAWrongSpeedInTheLog) {
  struct Case {
    bool stored;
    float value;
    float expectedScale;
    bool reported;
  };
  for (const Case& c :
       {Case{false, 0, 1, false}, Case{true, 2, 2, false}, Case{true, 0.5f, 1.5f, true}}) {
    SCOPED_TRACE(c.value);
    Prefs().DeleteAll();
    messages->Clear();
    if (c.stored) Prefs().SetFloat("timeScale", c.value);
    // 1.5 differs from the speeds the setter can apply, so a scale that was kept cannot be
    // mistaken for one that was set.
    engine::Time::SetTimeScale(1.5f);
    engine::GameObject* go = engine::GameObject::Create("Setter");
    go->AddComponent<TimeScaleSetter>();
    // There is no frame between adding the component and this check, so the setter has to act
    // while it is being added.
    EXPECT_EQ(engine::Time::timeScale(), c.stored ? c.expectedScale : 1.0f);
    EXPECT_EQ(messages->Contains("타임스케일이 잘 못 되었음 : 0.5"), c.reported);
    // The key exists even in the case that stored nothing, so the setter writes the default back.
    EXPECT_TRUE(Prefs().HasKey("timeScale"));
    engine::Destroy(go);
  }
  engine::GameObject* go = engine::GameObject::Create("ForceOne");
  engine::Time::SetTimeScale(2);
  go->AddComponent<ForceTimeScaleToOne>();
  harness->Step();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  auto* setter = go->AddComponent<SetTimeScale>();
  // Set passes on a fraction such as 0.25, which is not one of the toggle's speeds, unchanged.
  setter->Set(0.25f);
  EXPECT_EQ(engine::Time::timeScale(), 0.25f);
}

TEST_F(BattleTimeTest, PauseGivesBackExactlyTheScaleBeforeIt) {
  Pause pause = MakePauseToggle();
  // Three different scales show that the pause remembers the running one and does not fall back to
  // 1 or to a stored speed. The last, 0.5, is not a speed the toggle offers.
  for (float before : {1.0f, 2.0f, 0.5f}) {
    SCOPED_TRACE(before);
    engine::Time::SetTimeScale(before);
    pause.toggle->SetIsOn(true);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(BattlePause::IsPauseOn());
    EXPECT_TRUE(pause.panel->activeSelf());
    // A frame passes at scale 0, so the old scale must survive frames spent in the pause and not
    // just an immediate switch back.
    harness->Step();
    pause.toggle->SetIsOn(false);
    EXPECT_EQ(engine::Time::timeScale(), before);
    EXPECT_FALSE(BattlePause::IsPauseOn());
    EXPECT_TRUE(pause.panel->activeSelf());  // closing it is the panel's own business
    // Hidden by hand, so that the next round's check sees the pause open it again.
    pause.panel->SetActive(false);
  }
  // A scene closed while paused leaves no pause behind.
  pause.toggle->SetIsOn(true);
  // The pause state is static and would outlive the toggle, so destroying a toggle that is on has
  // to clear it.
  engine::Destroy(pause.toggle->gameObject());
  harness->Step();
  EXPECT_FALSE(BattlePause::IsPauseOn());
}

// An ultimate freezes the clock and then gives back the scale that ran before it. The preference
// holds 2 in both rounds, so the 0.5 round shows that the running scale returns and not the stored
// one.
TEST_F(BattleTimeTest, TogglesAreLockedWhileAnUltimateRunsAndItsSpeedReturns) {
  for (float speed : {2.0f, 0.5f}) {
    SCOPED_TRACE(speed);
    Prefs().SetFloat("timeScale", 2);
    Speed faster = MakeSpeedToggle();
    Pause pause = MakePauseToggle();
    auto [maid, button] = ReadyMaid();
    StageManager::BattleStart.Invoke();
    engine::Time::SetTimeScale(speed);  // 0.5: the last kill's slow motion
    Fill(maid);
    ASSERT_TRUE(button->ultimateButtonButton->Click());
    // The freeze is in place as soon as the click returns; the toggles are given two frames to
    // notice it and lock.
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    harness->Step();
    harness->Step();
    EXPECT_FALSE(faster.toggle->interactable());
    EXPECT_FALSE(pause.toggle->interactable());
    EXPECT_EQ(faster.image->color(), engine::Color::gray());
    // A touch on either does nothing.
    engine::PointerEventData click;
    // The click goes straight to the toggle's handler, so only the toggle's own lock can reject
    // it.
    faster.toggle->OnPointerClick(click);
    pause.toggle->OnPointerClick(click);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(pause.toggle->isOn());

    // Real time is needed because game time stands still. The freeze lasts 1 s, so 1.1 s leaves a
    // few frames for the scale and the toggles to recover.
    RunReal(1.1f);
    EXPECT_FALSE(MaidButtonBehaviour::someoneIsUsingUltimate);
    EXPECT_EQ(engine::Time::timeScale(), speed);
    EXPECT_TRUE(faster.toggle->interactable());
    EXPECT_TRUE(pause.toggle->interactable());
    EXPECT_EQ(faster.image->color(), engine::Color::white());
    // All objects go before the second round, which would otherwise run with two speed toggles,
    // two pauses and two maids.
    engine::Destroy(faster.toggle->gameObject());
    engine::Destroy(pause.toggle->gameObject());
    engine::Destroy(maid->gameObject());
    engine::Destroy(button->gameObject());
    harness->Step();
  }
}

// ---- auto-play

class AutoPlayTest : public BattleTimeTest {
 protected:
  // An auto-play component over the button panel with its toggle, started.
  template <typename T = AutoPlayBehaviour>
  T* MakeAutoPlay(engine::GameObject* opponents = nullptr) {
    engine::GameObject* go = engine::GameObject::Create("AutoToggle");
    toggle = go->AddComponent<engine::Toggle>();
    T* autoPlay = go->AddComponent<T>();
    autoPlay->autoplayToggle = toggle;
    autoPlay->maidButtonPanel = buttonPanel;
    // Compiled only for the kinds with an opponent's panel, so the plain kind needs no such field.
    // The panels and the toggle are assigned before the frame that starts the component.
    if constexpr (!std::is_same_v<T, AutoPlayBehaviour>)
      autoPlay->opponentMaidButtonPanel = opponents;
    harness->Step();
    return autoPlay;
  }
  // The ultimates cast so far.
  static int Cast(MaidBehaviour* maid) { return maid->state == EState::ultimate ? 1 : 0; }
  engine::Toggle* toggle = nullptr;
};

// Reading the stored state ignores case, as "True" and "TRUE" both switch it on, while "yes"
// counts as off. The second half separates the two effects of a touch: the preference is written
// at any time, but AutoOn is raised only by switching on once the battle has started.
TEST_F(AutoPlayTest, StoredStateAndAutoOnOnlyAfterTheStart) {
  struct Case {
    const char* stored;
    bool on;
  };
  for (const Case& c : {Case{nullptr, false}, Case{"True", true}, Case{"TRUE", true},
                        Case{"false", false}, Case{"yes", false}, Case{"", false}}) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    Prefs().DeleteAll();
    if (c.stored) Prefs().SetString("autoPlayOn", c.stored);
    AutoPlayBehaviour* autoPlay = MakeAutoPlay();
    EXPECT_EQ(toggle->isOn(), c.on);
    engine::Destroy(autoPlay->gameObject());
    harness->Step();
  }

  int autoOns = 0;
  AutoPlayBehaviour::AutoOn.Add([&] { ++autoOns; });
  Prefs().DeleteAll();
  MakeAutoPlay();
  toggle->SetIsOn(true);
  EXPECT_EQ(autoOns, 0);  // before the start
  EXPECT_EQ(Prefs().GetString("autoPlayOn"), "True");
  toggle->SetIsOn(false);
  EXPECT_EQ(Prefs().GetString("autoPlayOn"), "False");
  StageManager::BattleStart.Invoke();
  toggle->SetIsOn(true);
  EXPECT_EQ(autoOns, 1);
  toggle->SetIsOn(false);
  EXPECT_EQ(autoOns, 1);
}

// Two auto-played ultimates need a gap that has a real-time half and a game-time half. The first
// cast freezes the clock for 1 s, so real time alone would let the second through too early.
TEST_F(AutoPlayTest, PressesOneAfterAnotherWithBothHalvesOfTheGap) {
  auto [first, firstButton] = ReadyMaid("TestSwordMaid", 0);
  auto [second, secondButton] = ReadyMaid("TestShieldMaid", 3);
  MakeAutoPlay();
  // Set without notifying, so no listener runs and auto-play has to read the toggle's state
  // itself.
  toggle->SetIsOnWithoutNotify(true);
  StageManager::BattleStart.Invoke();
  // The first maid is full a frame before the second, which makes her the one to cast first.
  Fill(first);
  Fill(second);
  harness->Step();
  EXPECT_EQ(first->state, EState::ultimate);
  EXPECT_EQ(secondButton->mpBar->CurrentMp(), 100);
  // The first ultimate's freeze lasts 1 s of real time: the real half alone lets nothing through.
  RunReal(0.9f);
  EXPECT_EQ(secondButton->mpBar->CurrentMp(), 100);
  // The freeze ends; 0.2 s of game time still has to pass.
  RunReal(0.15f);
  ASSERT_NE(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(secondButton->mpBar->CurrentMp(), 100);
  // The 1.05 s of real time so far outlast the 1 s freeze by about 0.05 s, too little for the 0.2
  // s half. Another 0.25 s brings the game time to about 0.3 s, and the second press goes through.
  harness->RunFor(0.25f);
  EXPECT_EQ(second->state, EState::ultimate);
  EXPECT_EQ(secondButton->mpBar->CurrentMp(), 0);
}

TEST_F(AutoPlayTest, NothingIsPressedWhileTimeStandsStillOrAfterTheEnd) {
  auto [maid, button] = ReadyMaid();
  MakeAutoPlay();
  toggle->SetIsOnWithoutNotify(true);
  StageManager::BattleStart.Invoke();
  // The clock stops before the gauge fills, so there is no running frame in which the press could
  // slip through.
  engine::Time::SetTimeScale(0);  // a pause or a dialogue
  Fill(maid);
  RunReal(1.0f);
  EXPECT_EQ(button->mpBar->CurrentMp(), 100);
  engine::Time::SetTimeScale(1);
  // No frame runs between restarting the clock and the win, so the second wait tests the battle's
  // end alone.
  StageManager::Win.Invoke();
  RunReal(1.0f);
  EXPECT_EQ(button->mpBar->CurrentMp(), 100);
}

TEST_F(AutoPlayTest, OffPressesNothingAndOnPressesAgain) {
  auto [maid, button] = ReadyMaid();
  MakeAutoPlay();
  StageManager::BattleStart.Invoke();
  Fill(maid);
  RunReal(0.5f);
  EXPECT_EQ(button->mpBar->CurrentMp(), 100);
  toggle->SetIsOn(true);
  // A tenth of a second is enough here: nothing has been cast yet, so no gap has to pass first.
  RunReal(0.1f);
  EXPECT_EQ(button->mpBar->CurrentMp(), 0);
}

// Compares the two kinds that play both sides. In the arena the toggle rules both, and they take
// turns with the own side first; in the obelisk it rules only the own side, and the enemy casts
// regardless.
TEST_F(AutoPlayTest, ArenaAlternatesSidesAndObeliskEnemiesCastWithTheToggleOff) {
  for (bool obelisk : {false, true}) {
    SCOPED_TRACE(obelisk ? "obelisk" : "arena");
    Prefs().DeleteAll();
    engine::GameObject* opponents = engine::GameObject::Create("HiddenMaidButtonPanel");
    auto [own, ownButton] = ReadyMaid("TestSwordMaid", 0);
    MaidBehaviour* enemy = SpawnMaid("TestShieldMaid", false, 10, 0);
    MaidButtonBehaviour* enemyButton = MakeButton(enemy);
    // Auto-play tells the sides apart by panel, so the enemy's button has to move under the
    // opponents' one.
    enemyButton->transform()->SetParent(opponents->transform());
    AutoPlayBehaviour* autoPlay =
        obelisk ? static_cast<AutoPlayBehaviour*>(MakeAutoPlay<ObeliskAutoPlayBehaviour>(opponents))
                : MakeAutoPlay<PvpAutoPlayBehaviour>(opponents);
    // The arena always starts on; the obelisk reads the preference (off here).
    EXPECT_EQ(toggle->isOn(), !obelisk);
    if (!obelisk) toggle->SetIsOn(false);
    StageManager::BattleStart.Invoke();
    Fill(own);
    Fill(enemy);
    RunReal(0.5f);
    // Off: the arena opponent waits too; the obelisk's enemy casts.
    EXPECT_EQ(ownButton->mpBar->CurrentMp(), 100);
    EXPECT_EQ(enemyButton->mpBar->CurrentMp(), obelisk ? 0 : 100);
    if (!obelisk) {
      toggle->SetIsOn(true);
      harness->Step();
      harness->Step();
      EXPECT_EQ(ownButton->mpBar->CurrentMp(), 0);  // own side first
      EXPECT_EQ(enemyButton->mpBar->CurrentMp(), 100);
      // Long enough for the own ultimate's 1 s freeze and the 0.2 s of game time after it, so the
      // enemy's turn comes.
      RunReal(1.5f);
      EXPECT_EQ(enemyButton->mpBar->CurrentMp(), 0);
    }
    // Lets the last ultimate run out, so its freeze does not reach into the next round.
    RunReal(1.5f);
    StageManager::Win.Invoke();
    // The enemy's button is not listed because it is a child of the opponents' panel and goes with
    // it.
    for (engine::GameObject* go : {autoPlay->gameObject(), opponents, own->gameObject(),
                                   enemy->gameObject(), ownButton->gameObject()})
      engine::Destroy(go);
    harness->Step();
  }
}

}  // namespace
