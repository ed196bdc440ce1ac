// The maid button: MP and the ultimate button, the ultimate end to end with its watchdog, the skill
// cooldown, selection, death, the shake, and auto-play's presses.

#include <cmath>

#include "battle/flow/AutoPlayBehaviour.h"
#include "battle/flow/MyTimeScale.h"
#include "battle/flow/StageManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "tests/battle/framework/MaidTestWorld.h"

namespace {

using Vestrel::Common::EState;

// Pairs each maid with her own button so that a test can drive either end: charge or hurt the maid
// and read the button, or click the button and read the maid. Game time advances through the
// harness, while RunReal covers stretches in which an ultimate has set the time scale to 0.
class MaidButtonTest : public MaidTestWorld {
 protected:
  struct Pair {
    MaidBehaviour* maid;
    MaidButtonBehaviour* button;
  };
  Pair MaidWithButton(const std::string& templateName = "TestSwordMaid", float x = 0) {
    MaidBehaviour* maid = SpawnMaid(templateName, true, x, 0);
    return {maid, MakeButton(maid)};
  }
  // Fills the gauge and lets the button's poll make the ultimate usable.
  void Fill(MaidBehaviour* maid) {
    // 100 is exactly the full gauge. Charging shows the ultimate button at once, but it becomes
    // interactable through the poll, hence the step afterwards.
    maid->ChargeMP(100);
    harness->Step();
  }
  // Both conditions are needed: a greyed button is still active, and a hidden one may still be
  // marked interactable.
  bool Usable(MaidButtonBehaviour* button) {
    return button->ultimateButton->activeSelf() && button->ultimateButtonButton->interactable();
  }
};

TEST_F(MaidButtonTest, GaugeFillsAt100WithoutCapAndThePressEmptiesIt) {
  auto [maid, button] = MaidWithButton();
  ASSERT_NE(button, nullptr);
  StageManager::BattleStart.Invoke();
  // Three charges of 30 give 90, just short of full, and the slider shows 90 / 100 = 0.9.
  for (int i = 0; i < 3; ++i) maid->ChargeMP(30);
  EXPECT_EQ(button->mpBar->CurrentMp(), 90);
  EXPECT_FALSE(button->mpBarFull);
  EXPECT_FALSE(button->ultimateButton->activeSelf());
  EXPECT_FLOAT_EQ(maid->MpSliderValue(), 0.9f);

  // 90 + 15 = 105: the surplus is kept in the gauge rather than cut to 100. The press below still
  // sets it to 0, so the extra 5 do not carry over to the next ultimate.
  maid->ChargeMP(15);
  EXPECT_EQ(button->mpBar->CurrentMp(), 105);
  EXPECT_TRUE(button->mpBarFull);
  EXPECT_TRUE(button->ultimateButton->activeSelf());
  EXPECT_EQ(maid->state, EState::ultimateSet);
  harness->Step();
  EXPECT_TRUE(Usable(button));

  ASSERT_TRUE(button->ultimateButtonButton->Click());
  EXPECT_EQ(button->mpBar->CurrentMp(), 0);
  EXPECT_FLOAT_EQ(maid->MpSliderValue(), 0.0f);
  EXPECT_FALSE(button->mpBarFull);
  EXPECT_FALSE(button->ultimateButton->activeSelf());
}

TEST_F(MaidButtonTest, MpComesFromHitsTakenTrueDamageAndNotFromMisses) {
  auto [maid, button] = MaidWithButton("TestShieldMaid");
  engine::GameObject* nurse = Spawn("TestNurse", false, 20, 0);
  auto* attacker = nurse->GetComponent<UnitBehaviour>();
  // A hit: 5 MP (mpGainOnDamaged) and the bar follows the HP.
  engine::Random::SetSource(std::make_unique<ScriptedRandom>(std::vector<float>{0.0f, 0.99f}));
  ASSERT_TRUE(maid->Attacked(100, 0, attacker, false));
  EXPECT_EQ(button->mpBar->CurrentMp(), 5);
  EXPECT_FLOAT_EQ(button->currentHPbarValue, static_cast<float>(maid->fieldStat.hp) /
                                                 static_cast<float>(maid->runtimeStat.hp));
  // A miss gives no MP but shows the HP as it is now.
  maid->fieldStat.agility = 100000;
  // The HP is changed behind the button's back, so the bar can reach 0.5 only if the missed attack
  // itself refreshes it.
  maid->fieldStat.hp = maid->runtimeStat.hp / 2;
  ASSERT_FALSE(maid->Attacked(100, 0, attacker, false));
  EXPECT_EQ(button->mpBar->CurrentMp(), 5);
  EXPECT_NEAR(button->currentHPbarValue, 0.5f, 0.001f);
  // True damage always gives MP.
  maid->GetTrueDamage(attacker, 1);
  // 5 from the hit plus 5 from the true damage; the miss in between added nothing.
  EXPECT_EQ(button->mpBar->CurrentMp(), 10);
}

TEST_F(MaidButtonTest, UltimateFreezesGameTimeUntilTheClipEventThenRestoresTheSpeed) {
  auto [maid, button] = MaidWithButton();
  auto [other, otherButton] = MaidWithButton("TestShieldMaid", 3);
  StageManager::BattleStart.Invoke();
  // A speed other than 1 is used so that restoring the saved speed can be told apart from
  // resetting to normal speed.
  engine::Time::SetTimeScale(2);
  Fill(maid);
  Fill(other);
  ASSERT_TRUE(Usable(otherButton));

  ASSERT_TRUE(button->ultimateButtonButton->Click());
  EXPECT_TRUE(MaidButtonBehaviour::someoneIsUsingUltimate);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // The speed in force at the press is saved here before time stops; the end of the ultimate reads
  // it back.
  EXPECT_EQ(MyTimeScale::unpausedTimeScale, 2.0f);
  EXPECT_EQ(maid->state, EState::ultimate);
  EXPECT_EQ(maid->animator->currentStateName(), "Ultimate");
  // With the time scale at 0 a clip on game time would stand still and never reach its event, so
  // her animator has to run on unscaled time for the duration of the cast.
  EXPECT_EQ(maid->animator->updateMode, engine::AnimatorUpdateMode::UnscaledTime);
  EXPECT_TRUE(curtain->GetComponent<engine::SpriteRenderer>()->enabled());
  EXPECT_EQ(maid->meshRenderer->sortingLayerName(), "UI");
  // Every other ultimate button greys out within a poll, and a press on it does nothing.
  RunReal(0.05f);
  EXPECT_FALSE(otherButton->ultimateButtonButton->interactable());
  // Calling the handler directly goes round the greyed button's own refusal of clicks, so this
  // checks the handler's guard. Her gauge must stay at 100, since a refused press may not cost the
  // MP.
  otherButton->UltimateButtonPressed();
  EXPECT_EQ(otherButton->mpBar->CurrentMp(), 100);
  // Attacks on her are ignored meanwhile.
  EXPECT_FALSE(maid->Attacked(100, 0, nullptr, false));

  // The clip's event comes 1 s of real time into the clip.
  RunReal(1.0f);
  EXPECT_EQ(CountLines("Ultimate"), 1u);
  EXPECT_EQ(engine::Time::timeScale(), 2.0f);
  EXPECT_FALSE(MaidButtonBehaviour::someoneIsUsingUltimate);
  EXPECT_FALSE(curtain->GetComponent<engine::SpriteRenderer>()->enabled());
  EXPECT_EQ(maid->meshRenderer->sortingLayerName(), "Characters");
  EXPECT_EQ(maid->animator->updateMode, engine::AnimatorUpdateMode::Normal);
  RunReal(0.05f);
  EXPECT_TRUE(Usable(otherButton));
  // The watchdog later finds time running and does nothing.
  RunReal(1.5f);
  // About 2.6 s of real time have passed since the press, beyond the roughly 2 s after which the
  // watchdog looks.
  EXPECT_EQ(engine::Time::timeScale(), 2.0f);
  EXPECT_FALSE(messages->Contains("문제 있니"));
}

// The ultimate's illustration covers the field only while the ultimate plays: hidden before the
// press and again once its clip has faded it out.
TEST_F(MaidButtonTest, TheUltimateIllustrationShowsOnlyWhileTheUltimatePlays) {
  auto [maid, button] = MaidWithButton();
  StageManager::BattleStart.Invoke();
  engine::Transform* found = button->transform()->Find("UltimateIllust/Illust");
  ASSERT_NE(found, nullptr);
  auto* illust = found->gameObject()->GetComponent<engine::Image>();
  ASSERT_NE(illust, nullptr);
  harness->StepFrames(2);  // the animator sets the field, the image takes it the next frame
  EXPECT_EQ(illust->color().a, 0.0f) << "hidden in the fight before any ultimate";
  Fill(maid);
  ASSERT_TRUE(button->ultimateButtonButton->Click());
  harness->StepFrames(2);
  EXPECT_GT(illust->color().a, 0.9f) << "shown while the ultimate plays";
  // Real time is used because game time stands still during the first part of the clip; 3 s leave
  // room for the fade after the event.
  RunReal(3.0f);
  EXPECT_EQ(illust->color().a, 0.0f) << "hidden again after it";
}

TEST_F(MaidButtonTest, WatchdogRepairsOnlyItsOwnFrozenCastAndNeverAPause) {
  {
    SCOPED_TRACE("a saved speed of 0 becomes 1");
    auto [maid, button] = MaidWithButton();
    StageManager::BattleStart.Invoke();
    Fill(maid);
    // Time is stopped before the press, so the press saves 0 as the speed to return to.
    engine::Time::SetTimeScale(0);
    ASSERT_TRUE(button->ultimateButtonButton->Click());
    EXPECT_EQ(MyTimeScale::unpausedTimeScale, 0.0f);
    RunReal(1.1f);
    EXPECT_EQ(CountLines("Ultimate"), 1u);
    // The clip event did end the cast, but restoring the saved 0 leaves the game frozen. This is
    // the state the watchdog has to recognise.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // This brings the total to 2.1 s after the press, past the watchdog's check.
    RunReal(1.0f);
    EXPECT_TRUE(messages->Contains("UnpausedTimeScale is 0"));
    EXPECT_TRUE(messages->Contains("문제 있니? 왜 얼티밋 끝나고 안 돌아오니?"));
    EXPECT_EQ(MyTimeScale::unpausedTimeScale, 1.0f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  }
  // Here the cast ends normally at speed 1 and something else stops time afterwards. A time scale
  // of 0 alone must therefore not make the watchdog act, or it would break a pause or a dialogue.
  for (bool paused : {true, false}) {
    SCOPED_TRACE(paused ? "a pause after a normal end" : "a dialogue after a normal end");
    // The first block left the watchdog's message in the list, which would spoil the check for its
    // absence below.
    messages->Clear();
    auto [maid, button] = MaidWithButton();
    StageManager::BattleStart.Invoke();
    Fill(maid);
    ASSERT_TRUE(button->ultimateButtonButton->Click());
    RunReal(1.1f);
    ASSERT_EQ(engine::Time::timeScale(), 1.0f);
    if (paused)
      BattlePause::SetPauseOn(true);
    else
      engine::Time::SetTimeScale(0);
    // 1.1 + 1.5 = 2.6 s after the press, so the watchdog has had its turn while time was stopped.
    RunReal(1.5f);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(messages->Contains("문제 있니"));
    // Run in both rounds so that no pause is carried into whatever follows.
    BattlePause::SetPauseOn(false);
  }
}

TEST_F(MaidButtonTest, WatchdogEndsACastWhoseClipNeverCallsTheEvent) {
  auto [maid, button] = MaidWithButton("TestBrokenMaid");
  StageManager::BattleStart.Invoke();
  Fill(maid);
  ASSERT_TRUE(button->ultimateButtonButton->Click());
  // Checks at 1.9 s and at 2.1 s bracket the watchdog's delay: the cast is still frozen at the
  // first and ended at the second. A change of that delay has to keep to this window or move both
  // numbers.
  RunReal(1.9f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(MaidButtonBehaviour::someoneIsUsingUltimate);
  RunReal(0.2f);
  // Time goes back to 1 because that was the speed saved at the press.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(MaidButtonBehaviour::someoneIsUsingUltimate);
  EXPECT_TRUE(messages->Contains("문제 있니"));
  // The recovery writes no line.
  EXPECT_EQ(CountLines("Ultimate"), 0u);
}

TEST_F(MaidButtonTest, ControlledMaidIsGreyedAndUsableAPollAfterTheControlEnds) {
  auto [maid, button] = MaidWithButton();
  StageManager::BattleStart.Invoke();
  Fill(maid);
  ASSERT_TRUE(Usable(button));
  CC stun;
  stun.duration = 0.5f;
  maid->CCEvent.Invoke(stun);
  // One short poll is enough to grey the button; the full gauge is not lost, which is why it can
  // become usable again without another charge.
  RunReal(0.02f);
  EXPECT_FALSE(button->ultimateButtonButton->interactable());
  EXPECT_FALSE(button->ultimateButtonButton->Click());
  // The init capture copies the pointer because a structured binding cannot be captured by name in
  // C++17 lambdas. The extra step after the wait gives the button its next poll.
  ASSERT_TRUE(harness->RunUntil([maid = maid] { return !maid->IsCrowdControlled(); }));
  harness->Step();
  EXPECT_TRUE(Usable(button));
}

TEST_F(MaidButtonTest, SkillCooldownStartsAtTheBattleStartAndSetsTheSkillAFrameAfterZero) {
  auto [maid, button] = MaidWithButton();
  int sets = 0;
  // Counts how often the button raises the maid's skill event; the cooldown is the source of that
  // event here.
  maid->ActiveSkillSet.Add([&] { ++sets; });
  harness->RunFor(1.0f);
  EXPECT_EQ(sets, 0);  // no cooldown before the start
  StageManager::BattleStart.Invoke();
  EXPECT_TRUE(button->maidButton->interactable());
  const float start = engine::Time::time();
  ASSERT_TRUE(harness->RunUntil(
      [button = button] { return button->activeSkillCurtain->fillAmount() <= 0; }));
  // The curtain is already empty in this frame, yet the event comes with the next one. Code that
  // reads the curtain must not take empty to mean that the skill is already set.
  EXPECT_EQ(sets, 0);
  // The first cooldown lasts 3 s of game time; the small tolerance absorbs the rounding of summed
  // frame times.
  EXPECT_GE(engine::Time::time() - start, 3.0f - 0.001f);
  harness->Step();
  EXPECT_EQ(sets, 1);
}

TEST_F(MaidButtonTest, SkillFinishGivesMpAndRestartsTheLaterCooldown) {
  auto [maid, button] = MaidWithButton();
  std::vector<float> sets;
  maid->ActiveSkillSet.Add([&] { sets.push_back(engine::Time::time()); });
  StageManager::BattleStart.Invoke();
  const float start = engine::Time::time();
  // Called directly in place of the clip event, at the very start of the first cooldown, so the
  // two cooldowns would overlap if the old one were not replaced.
  maid->OnAnimationSkill();
  EXPECT_EQ(button->mpBar->CurrentMp(), 20);
  EXPECT_EQ(LinesOf(maid->InstanceID()).back(), "Skill");
  // The used skill restarts the cooldown with the later time (5 s), not the first one (3 s).
  harness->RunFor(5.2f);
  // A surviving first cooldown would add an entry near 3 s. A single entry near 5 s shows that the
  // restart dropped it, and the tolerance of 3 frames is 0.05 s.
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_NEAR(sets[0] - start, 5.0f, 3.0f / 60.0f);
}

TEST_F(MaidButtonTest, UltimateFindsATargetAndReturnsToAPendingSkill) {
  auto [maid, button] = MaidWithButton();
  engine::GameObject* nurse = Spawn("TestNurse", false, 12, 3);
  StageManager::BattleStart.Invoke();
  Fill(maid);
  // Raised after the gauge is full, so both a skill and an ultimate are waiting when the button is
  // pressed.
  maid->ActiveSkillSet.Invoke();  // a skill waits for its condition
  ASSERT_TRUE(maid->skillSet);
  maid->target = nullptr;  // no living target: the press looks for one
  ASSERT_TRUE(button->ultimateButtonButton->Click());
  EXPECT_EQ(maid->target.Get(), nurse->GetComponent<UnitBehaviour>());
  // The target's position is recorded at the press too, so a target found this late still has its
  // place stored for the ultimate.
  EXPECT_EQ(maid->originalTargetPosition, nurse->transform()->position());
  RunReal(1.05f);
  EXPECT_EQ(CountLines("Ultimate"), 1u);
  // The ultimate does not use up the waiting skill: the flag outlives the cast, and the state
  // returns to skillSet instead of to the ordinary fight.
  EXPECT_TRUE(maid->skillSet);
  EXPECT_EQ(maid->state, EState::skillSet);
}

TEST_F(MaidButtonTest, ClicksMoveTheSelectionAndAutoPlayUnselects) {
  auto [first, firstButton] = MaidWithButton();
  auto [second, secondButton] = MaidWithButton("TestShieldMaid", 3);
  StageManager::BattleStart.Invoke();
  ASSERT_TRUE(firstButton->maidButton->Click());
  EXPECT_TRUE(firstButton->isSelected);
  EXPECT_EQ(party->selectedMaid.Get(), first);
  // Selecting the second maid must clear the first button as well as move the party's pointer,
  // since each button keeps its own flag.
  ASSERT_TRUE(secondButton->maidButton->Click());
  EXPECT_FALSE(firstButton->isSelected);
  EXPECT_TRUE(secondButton->isSelected);
  EXPECT_EQ(party->selectedMaid.Get(), second);
  // A click on the button already selected takes the selection away.
  ASSERT_TRUE(secondButton->maidButton->Click());
  EXPECT_FALSE(secondButton->isSelected);
  EXPECT_EQ(party->selectedMaid.Get(), nullptr);

  // Something has to be selected again, or the check after AutoOn would pass without doing
  // anything.
  ASSERT_TRUE(firstButton->maidButton->Click());
  AutoPlayBehaviour::AutoOn.Invoke();
  EXPECT_FALSE(firstButton->isSelected);
  EXPECT_EQ(party->selectedMaid.Get(), nullptr);
}

TEST_F(MaidButtonTest, DeadMaidsButtonIsInert) {
  auto [maid, button] = MaidWithButton();
  StageManager::BattleStart.Invoke();
  ASSERT_TRUE(button->maidButton->Click());
  // The gauge is filled and the maid selected before she dies, so that death has a visible
  // ultimate button, a selection and MP to clear.
  Fill(maid);
  maid->GetTrueDamage(nullptr, maid->fieldStat.hp);
  ASSERT_FALSE(maid->isAlive);
  EXPECT_FALSE(button->maidButton->interactable());
  EXPECT_FALSE(button->isSelected);
  EXPECT_FALSE(button->ultimateButton->activeSelf());
  EXPECT_EQ(button->mpBar->CurrentMp(), 0);
  // Twice a full gauge, and a frame for the poll, still must not bring the ultimate button back.
  maid->ChargeMP(200);
  harness->Step();
  EXPECT_FALSE(button->ultimateButton->activeSelf());
  EXPECT_FALSE(button->maidButton->Click());
}

TEST_F(MaidButtonTest, ShakeOfATwentyPercentLossAndOverlappingShakesEndAtRest) {
  auto [maid, button] = MaidWithButton();
  StageManager::BattleStart.Invoke();
  // The rest position is set before the first shake and is not the origin, so a shake that ended
  // at zero would be noticed.
  button->transform()->SetLocalPosition({100, 20, 0});
  // A fall from full to 0.8 is the 20 percent loss that starts a shake.
  button->HPupdate(0.8f);
  float widest = 0;
  float shaken = 0;
  // At the start x may still be 100, so the second condition makes the loop take at least one
  // frame. After that it ends when the button is back at rest.
  while (button->transform()->localPosition().x != 100 || shaken == 0) {
    widest = std::max(widest, std::abs(button->transform()->localPosition().x - 100));
    harness->Step();
    shaken += engine::Time::deltaTime();
    // Stops the loop if the shake does not come back to rest within a second.
    ASSERT_LT(shaken, 1.0f);
  }
  EXPECT_LE(widest, 6.0f + 0.001f);
  EXPECT_GT(widest, 1.0f);
  // The shake lasts about 0.2 s; 2.5 frames of tolerance are roughly 0.04 s.
  EXPECT_NEAR(shaken, 0.2f, 2.5f / 60.0f);

  button->HPupdate(0.6f);
  harness->StepFrames(3);
  // Three frames are 0.05 s, so the first shake of 0.2 s is still moving the button. If the second
  // took the displaced position for its rest, the button would end up off its place.
  button->HPupdate(0.3f);
  RunReal(1.0f);
  EXPECT_EQ(button->transform()->localPosition(), (engine::Vector3{100, 20, 0}));

  // After the battle's end the bar stays as it was.
  StageManager::Win.Invoke();
  button->HPupdate(1.0f);
  // Still the 0.3 from the last update during the battle; the 1.0 sent after the win is ignored.
  EXPECT_FLOAT_EQ(button->currentHPbarValue, 0.3f);
}

TEST_F(MaidButtonTest, MissingPiecesAreReportedOnceAndSkipped) {
  // No user-interface or image bundle here: the frames, sounds and overlay are missing.
  auto [first, firstButton] = MaidWithButton();
  auto [second, secondButton] = MaidWithButton("TestShieldMaid", 3);
  // Two buttons were made and both lack these pieces, so a count of 1 shows that the report is
  // shared between buttons rather than made by each.
  for (const char* piece :
       {"no DeadFrame", "no SelectedFrame", "no UltimateFrameDisabled", "no ultimateReady",
        "no commonUltimateUse", "no maidDisconnected", "no MaidButtonDisconnected"})
    EXPECT_EQ(messages->Count(piece), 1u) << piece;
  // A button without one of its children still works without that piece.
  engine::GameObject* bare = engine::GameObject::Create("BareButton");
  // Inactive while it is put together, so that the button comes to life with both components in
  // place.
  bare->SetActive(false);
  bare->AddComponent<engine::Button>();
  auto* lone = bare->AddComponent<MaidButtonBehaviour>();
  bare->SetActive(true);
  EXPECT_EQ(messages->Count("no child Button"), 1u);
  EXPECT_EQ(messages->Count("no MP bar"), 1u);
  // From here the first maid reports to the bare button, and her charge and damage must pass
  // through its missing pieces without harm.
  first->SetMaidButton(bare);
  StageManager::BattleStart.Invoke();
  first->ChargeMP(120);
  first->GetTrueDamage(nullptr, 1);
  harness->Step();
  // 120 would fill a gauge, but without an MP bar the button counts as not full, and so the
  // ultimate stays unavailable.
  EXPECT_FALSE(lone->mpBarFull);
  EXPECT_FALSE(lone->CanUseUltimate());
  lone->UltimateButtonPressed();
  // A press that got through would have stopped time, so an unchanged speed shows that it was
  // turned away.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // The others still die and fill as they should.
  second->GetTrueDamage(nullptr, second->fieldStat.hp);
  EXPECT_FALSE(secondButton->maidButton->interactable());
  EXPECT_FALSE(firstButton->mpBarFull);  // the first maid's gauge now lives on the bare button
}

TEST_F(MaidButtonTest, AutoPlayPressesReadyUltimateButtons) {
  auto [maid, button] = MaidWithButton();
  StageManager::BattleStart.Invoke();
  engine::GameObject* hud = engine::GameObject::Create("AutoPlay");
  auto* toggle = hud->AddComponent<engine::Toggle>();
  auto* autoPlay = hud->AddComponent<AutoPlayBehaviour>();
  autoPlay->autoplayToggle = toggle;
  autoPlay->maidButtonPanel = buttonPanel;
  // Gives the new components a frame to start before the toggle changes.
  harness->Step();
  // The value changes without the toggle's callback, so auto-play has to learn of it from the
  // second BattleStart below; the first one came before it existed.
  toggle->SetIsOnWithoutNotify(true);
  StageManager::BattleStart.Invoke();
  Fill(maid);
  RunReal(0.3f);
  // The test makes no click itself, so the ultimate state and the emptied gauge can come only from
  // auto-play's press.
  EXPECT_EQ(maid->state, EState::ultimate);
  EXPECT_EQ(button->mpBar->CurrentMp(), 0);
}

}  // namespace
