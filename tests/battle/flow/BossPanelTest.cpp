// The boss HP panel: the translated name and "cur/full" text, and which way the bar moves for a
// fraction below, above or equal to the last one shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/flow/BossUIBehaviour.h"
#include "client/ui/Localizer.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"

namespace {

using namespace Vestrel;

// An HP bar that notes the way of every change it is asked for.
class NotingBar : public HPbarBehaviour {
  VESTREL_OBJECT(NotingBar, HPbarBehaviour)
 public:
  std::vector<std::string> moves;
  engine::Routine ShowDecrease(float endValue) override {
    moves.push_back("down " + std::to_string(endValue));
    return HPbarBehaviour::ShowDecrease(endValue);
  }
  engine::Routine ShowIncrease(float endValue) override {
    moves.push_back("up " + std::to_string(endValue));
    return HPbarBehaviour::ShowIncrease(endValue);
  }
};

}  // namespace

VESTREL_TYPE(NotingBar) {}

namespace {

TEST(BossPanel, ShowsTheNameAndMovesTheBarByTheFraction) {
  engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
  {
    engine::testing::TestEngine engine{1.0f / 60.0f};
    Localizer::SetLanguage(Language::English);
    engine::GameObject* panel = engine::GameObject::Create("BossHPbarCanvas");
    panel->CreateChild("BossName")->AddComponent<engine::Text>();
    panel->CreateChild("HPvalue")->AddComponent<engine::Text>();
    auto* bar = panel->AddComponent<NotingBar>();
    auto* ui = panel->AddComponent<BossUIBehaviour>();
    ui->Initialize("BOSS_N1_NAME", 3000);
    EXPECT_EQ(ui->bossName->text(), "Matron N1");
    EXPECT_EQ(ui->hpValue->text(), "3000/3000");
    struct Step {
      BattleNumber hp;
      float fraction;
      const char* text;
      std::string move;
    };
    const float third = 1000.0f / 3000.0f;
    for (const Step& step : {Step{1000, third, "1000/3000", "down " + std::to_string(third)},
                             Step{1500, 0.5f, "1500/3000", "up " + std::to_string(0.5f)},
                             Step{1500, 0.5f, "1500/3000", "up " + std::to_string(0.5f)},
                             Step{0, 0.0f, "0/3000", "down " + std::to_string(0.0f)}}) {
      SCOPED_TRACE(step.text);
      ui->HPupdate(step.hp, step.fraction);
      engine.Step();
      EXPECT_EQ(ui->hpValue->text(), step.text);
      ASSERT_FALSE(bar->moves.empty());
      EXPECT_EQ(bar->moves.back(), step.move);
      EXPECT_FLOAT_EQ(ui->currentHPbarValue, step.fraction);
    }
    EXPECT_EQ(bar->moves.size(), 4u);
    // An unknown name key is shown as it is.
    ui->Initialize("BOSS_UNKNOWN_NAME", 10);
    EXPECT_EQ(ui->bossName->text(), "BOSS_UNKNOWN_NAME");
  }
  engine::Preferences::SetShared(nullptr);
}

}  // namespace
