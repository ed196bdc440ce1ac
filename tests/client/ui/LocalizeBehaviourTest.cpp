/*
 * Checks that a LocalizeBehaviour writes its key's translation into the Text on its own object,
 * filling in values read from another component's fields. Each test builds a screen template and
 * instantiates it; the copy translates as it is created, and from then on its text changes only
 * through Refresh. The tables come from the fixture's `tables` map, which is changed before the
 * first lookup.
 */
#include <gtest/gtest.h>

#include "client/ui/LocalizeBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/Harness.h"
#include "tests/client/ui/LocalizerFixture.h"

using namespace Vestrel;

namespace {

// The screen component whose fields the texts read.
class SkillPanel : public engine::Behaviour {
  VESTREL_OBJECT(SkillPanel, engine::Behaviour)
 public:
  int32_t skillLevel = 3;
  int32_t turns = 2;
};

// The tables refer to fields by text, as in {skillLevel * 10} or [turns], so each field must be
// registered under exactly the name used there.
VESTREL_TYPE(SkillPanel) {
  type.Field("skillLevel", &SkillPanel::skillLevel);
  type.Field("turns", &SkillPanel::turns);
}

class LocalizeBehaviourTest : public LocalizerTest {
 protected:
  void SetUp() override {
    tables[Localizer::MAIN_TABLE] =
        "Key\tKorean\tEnglish\tJapanese\n"
        "GREETING\t안녕하세요\tHello\tこんにちは\n"
        "SKILL_HEAL\t{skillLevel * 10} 회복\tHeals {skillLevel * 10} HP\t{skillLevel * 10}回復\n"
        "SKILL_TURNS\t[turns]턴\tLasts [turns] turns\t[turns]ターン\n"
        "SKILL_BOTH\t{skillLevel * 10} [turns]\tHeals {skillLevel * 10} for [turns] turns\t-\n";
    LocalizerTest::SetUp();
    engine::SceneManager::RegisterScene("LocalizeScreen",
                                        [](engine::Scene&) { return engine::Ok(); });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("LocalizeScreen"));
  }

  // A screen template: a SkillPanel on the root and a child text bound to `key` reading it.
  std::unique_ptr<engine::GameObject> MakeScreen(std::string key) {
    auto screen = engine::GameObject::CreateTemplate("Screen");
    SkillPanel* panel = screen->AddComponent<SkillPanel>();
    engine::GameObject* label = screen->CreateChild("Label");
    label->AddComponent<engine::Text>()->SetText("placeholder");
    auto* localize = label->AddComponent<LocalizeBehaviour>();
    localize->key = std::move(key);
    localize->reference = engine::Ref<engine::Component>(panel);
    return screen;
  }

  // MakeScreen creates the label as the root's only child, so index 0 finds it in a copy too.
  static LocalizeBehaviour* Label(engine::GameObject* screen) {
    return screen->transform()->GetChild(0)->gameObject()->GetComponent<LocalizeBehaviour>();
  }
  static std::string Shown(engine::GameObject* screen) {
    return screen->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>()->text();
  }

  engine::testing::TestEngine engine;
};

TEST_F(LocalizeBehaviourTest, TranslatesWhenCreated) {
  // With a skillLevel of 3, {skillLevel * 10} gives 30, and [turns] gives 2. A text holding both
  // forms has only its braces evaluated, so [turns] stays as written. An unknown key is shown as
  // itself.
  const std::pair<std::string, std::string_view> cases[] = {
      {"GREETING", "Hello"},
      {"SKILL_HEAL", "Heals 30 HP"},
      {"SKILL_TURNS", "Lasts 2 turns"},
      {"SKILL_BOTH", "Heals 30 for [turns] turns"},
      {"NO_SUCH_KEY", "NO_SUCH_KEY"},
      {"", "placeholder"},  // no key: the text is left alone
  };
  for (const auto& [key, shown] : cases) {
    auto screen = MakeScreen(key);
    engine::GameObject* copy = engine::Instantiate(*screen);
    EXPECT_EQ(Shown(copy), shown) << key;
    EXPECT_EQ(Label(copy)->localizedString, key.empty() ? "" : shown) << key;
    // The text element was found on its own object.
    EXPECT_TRUE(Label(copy)->textUI) << key;
  }
}

TEST_F(LocalizeBehaviourTest, ReadsTheCopiedReferenceAndRefreshesOnlyWhenAsked) {
  auto screen = MakeScreen("SKILL_HEAL");
  // Set on the template before copying, so the copy is created with 5 and shows 5 x 10 = 50.
  screen->GetComponent<SkillPanel>()->skillLevel = 5;
  engine::GameObject* copy = engine::Instantiate(*screen);
  EXPECT_EQ(Shown(copy), "Heals 50 HP");

  // The reference points at the copy's own panel, not the template's.
  SkillPanel* panel = copy->GetComponent<SkillPanel>();
  EXPECT_EQ(Label(copy)->reference.Get(), panel);
  // Changing the field does not touch the text, not even after a frame; 7 x 10 = 70 appears with
  // the Refresh.
  panel->skillLevel = 7;
  engine.Step();
  EXPECT_EQ(Shown(copy), "Heals 50 HP");
  Label(copy)->Refresh();
  EXPECT_EQ(Shown(copy), "Heals 70 HP");

  // SetKey only swaps the key, and the old text stays until the Refresh.
  Label(copy)->SetKey("SKILL_TURNS");
  EXPECT_EQ(Shown(copy), "Heals 70 HP");
  Label(copy)->Refresh();
  EXPECT_EQ(Shown(copy), "Lasts 2 turns");
}

TEST_F(LocalizeBehaviourTest, AMissingKeyIsShownAndLoggedOnce) {
  auto screen = MakeScreen("MISSING_TEXT");
  // Capturing starts before the copy is made, because the missing key is logged during
  // Instantiate.
  engine::LogCapture log;
  engine::GameObject* copy = engine::Instantiate(*screen);
  EXPECT_EQ(Shown(copy), "MISSING_TEXT");
  EXPECT_EQ(log.Count("MISSING_TEXT에 해당하는 키가 없습니다"), 1u);
}

}  // namespace
