// The sample maids as the game ships them: their templates, buttons, marker, shadow, sounds,
// frames and controllers wire up with nothing reported missing.

#include "battle/flow/StageManager.h"
#include "battle/framework/BattleLayers.h"
#include "battle/framework/TargetViewManager.h"
#include "battle/framework/UnitHelpers.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/SkinPackDataModel.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ContentPacker.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tests/battle/framework/MaidTestWorld.h"

namespace {

// Packs a folder under content/bundles in memory and loads the result as a bundle called `name`,
// with no file written. A failed pack or load is recorded as a non-fatal failure and a failed
// WriteMemory is not recorded at all. Callers must therefore check for null.
engine::AssetBundle* Pack(const std::string& folder, const std::string& name) {
  engine::Result<engine::AssetArchiveWriter> packed =
      engine::ContentPacker::Pack(std::string(VESTREL_SOURCE_DIR) + "/content/bundles/" + folder,
                                  engine::ContentPacker::Mode::Bundle, name);
  EXPECT_TRUE(packed.ok()) << packed.errorMessage();
  if (!packed) return nullptr;
  engine::Result<std::vector<uint8_t>> bytes = packed.value().WriteMemory();
  if (!bytes) return nullptr;
  engine::Result<engine::AssetBundle*> bundle =
      engine::AssetBundle::LoadFromMemory(std::move(bytes.value()), name);
  EXPECT_TRUE(bundle.ok()) << bundle.errorMessage();
  return bundle ? bundle.value() : nullptr;
}

// Adds the image and interface bundles to the maid world. The unit bundle is not loaded here:
// UnitTemplate relies on LoadedData::unitBundle being set already.
class MaidContent : public MaidTestWorld {
 protected:
  void SetUp() override {
    MaidTestWorld::SetUp();
    LoadedData::imageBundle = Pack("imagebundle", "imagebundle");
    LoadedData::uiBundle = Pack("uibundle", "uibundle");
    // A fatal failure in SetUp skips the test body but not TearDown, so the tests can use both
    // bundles without checking them again.
    ASSERT_NE(LoadedData::imageBundle, nullptr);
    ASSERT_NE(LoadedData::uiBundle, nullptr);
  }
  void TearDown() override {
    // LoadedData is static and outlives the fixture; pointers left here would reach the next test.
    LoadedData::imageBundle = nullptr;
    LoadedData::uiBundle = nullptr;
    MaidTestWorld::TearDown();
  }
  // Gives the template held by the unit bundle, not a unit in the scene; callers instantiate it. A
  // missing asset records a failure under its name and gives null.
  engine::GameObject* UnitTemplate(const char* name) {
    engine::Result<engine::GameObject*> found =
        LoadedData::unitBundle->LoadAsset<engine::GameObject>(name);
    EXPECT_TRUE(found.ok()) << name << ": " << found.errorMessage();
    return found ? found.value() : nullptr;
  }
};

TEST_F(MaidContent, SampleMaidsAndTheirButtonsWireUpCompletely) {
  for (const char* name : {"Rovezod", "Akina"}) {
    SCOPED_TRACE(name);
    // Cleared each round, so the message checks at the end judge this maid alone.
    messages->Clear();
    engine::GameObject* original = UnitTemplate(name);
    ASSERT_NE(original, nullptr);
    ASSERT_NE(original->GetComponent<BattleInstantiationData>(), nullptr);
    engine::GameObject* copy = engine::Instantiate(*original, engine::Vector3{-4, 0, 0},
                                                   engine::Quaternion{}, myUnits->transform());
    auto* maid = copy->GetComponent<MaidBehaviour>();
    ASSERT_NE(maid, nullptr);
    EXPECT_TRUE(maid->isAlive);
    EXPECT_EQ(copy->layer(), BattleLayers::MAIDS);
    // The button is found by naming rule: "Akina" needs a template called "AkinaButton" in the
    // interface bundle.
    engine::Result<engine::GameObject*> buttonTemplate =
        LoadedData::uiBundle->LoadAsset<engine::GameObject>(std::string(name) + "Button");
    ASSERT_TRUE(buttonTemplate.ok()) << buttonTemplate.errorMessage();
    engine::GameObject* button =
        engine::Instantiate(*buttonTemplate.value(), buttonPanel->transform());
    maid->SetMaidButton(button);
    auto* behaviour = button->GetComponent<MaidButtonBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    // The references are tested in groups, so one that is not wired fails its group without saying
    // which it was.
    EXPECT_TRUE(behaviour->mpBar && behaviour->hpBar && behaviour->activeSkillCurtain &&
                behaviour->ultimateMentText && behaviour->frameImage &&
                behaviour->ultimateBackLightImage);
    EXPECT_TRUE(behaviour->deadFrame && behaviour->selectedFrame &&
                behaviour->ultimateDisabledFrame);
    EXPECT_TRUE(behaviour->ultimateReady && behaviour->ultimateUsed && behaviour->maidDisconnected);
    EXPECT_TRUE(behaviour->maidButtonDisconnected);
    ASSERT_TRUE(maid->targetViewManager->targetView);
    EXPECT_NE(maid->targetViewManager->targetView->GetComponent<engine::Animator>()->controller(),
              nullptr);
    harness->Step();  // the shadow starts
    // Selecting her widens her shadow four times with the select sprite; unselecting restores it.
    ShadowBehaviour* shadow = copy->GetComponentInChildren<ShadowBehaviour>(true);
    ASSERT_NE(shadow, nullptr);
    // Read after the frame in which the shadow starts, and used as the base because shipped
    // shadows may differ in size: a scale of 0.5 must become 2 and return to 0.5.
    const engine::Vector3 before = shadow->transform()->localScale();
    party->MaidSelected(maid);
    EXPECT_FLOAT_EQ(shadow->transform()->localScale().x, 4 * before.x);
    EXPECT_FLOAT_EQ(shadow->transform()->localScale().y, 4 * before.y);
    EXPECT_EQ(shadow->spriteRenderer->sprite(), shadow->shadowOnSelect.Get());
    // Without this the comparison above would also hold when both sprites are null.
    ASSERT_NE(shadow->shadowOnSelect.Get(), nullptr);
    party->MaidUnselected(maid);
    EXPECT_FLOAT_EQ(shadow->transform()->localScale().x, before.x);
    EXPECT_EQ(shadow->spriteRenderer->sprite(), shadow->originalShadow.Get());

    // Her ultimate shows her line and ends on the clip's own event.
    StageManager::BattleStart.Invoke();
    maid->ChargeMP(100);
    harness->Step();
    ASSERT_TRUE(behaviour->ultimateButtonButton->Click());
    // With position 0, rfind can match only at the very start. A key left untranslated, such as
    // MAID_VOICE_TESTSWORD_ULTIMATE_, would give 0 and fail; npos means the label does not begin
    // like a key.
    EXPECT_EQ(behaviour->ultimateMentText->text().rfind("MAID_VOICE_", 0), std::string::npos)
        << behaviour->ultimateMentText->text();
    // The ultimate has to be over within this time, with the time scale back at 1 and the shared
    // flag down. The flag is static, so a value left true would carry into the next maid's round.
    harness->RunFor(1.2f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(MaidButtonBehaviour::someoneIsUsingUltimate);
    // These look for fragments of log messages. If a message is reworded, its fragment must change
    // too, or the check passes without testing anything.
    EXPECT_FALSE(messages->Contains("no child")) << name;
    EXPECT_FALSE(messages->Contains("calls no OnAnimationUltimate")) << name;
    EXPECT_FALSE(messages->Contains("maid button: no")) << name;
    EXPECT_FALSE(messages->Contains("target marker")) << name;
    engine::Destroy(copy);
    engine::Destroy(button);
    // A frame for both Destroy calls to take effect before the next maid is made.
    harness->Step();
  }
  // The skin button exists for the stage manager's skin rule.
  EXPECT_TRUE(LoadedData::uiBundle->LoadAsset<engine::GameObject>("RovezodSkinSummerButton").ok());
}

TEST_F(MaidContent, SkinReplacesTheFigureThroughTheSkinCache) {
  engine::Result<SkinPackDataModel*> pack =
      LoadedData::unitBundle->LoadAsset<SkinPackDataModel>("SKIN_ROVEZOD_SUMMER");
  ASSERT_TRUE(pack.ok()) << pack.errorMessage();
  // The pack list and the skin name must both be in place before Instantiate. No frame runs before
  // the checks, so the skin has to be applied while the copy is being made.
  LoadedData::SkinPackDataModels = {engine::Ref<SkinPackDataModel>(pack.value())};
  engine::GameObject* original = UnitTemplate("Rovezod");
  ASSERT_NE(original, nullptr);
  original->GetComponent<BattleInstantiationData>()->skinName = "SKIN_ROVEZOD_SUMMER";
  engine::GameObject* copy = engine::Instantiate(*original, myUnits->transform());
  auto* maid = copy->GetComponent<MaidBehaviour>();
  ASSERT_NE(maid->skeleton.Get(), nullptr);
  // Compares the asset itself, so a figure that merely has some skeleton does not pass.
  EXPECT_EQ(maid->skeleton->skeletonDataAsset(), pack.value()->skeletonDataAsset.Get());
  EXPECT_FALSE(messages->Contains("unknown skin"));
  LoadedData::SkinPackDataModels.clear();
}

}  // namespace
