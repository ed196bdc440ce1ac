// The story road on the stand-in: the chapter list opens the chosen chapter's stage screen, a
// stage button opens its mission panel (a reward tap describes the reward), and the start button
// carries the stage, the squad (in the player's maid-list order) and the replay choice into the
// story battle, which starts against the stand-in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/flow/PVEStageManager.h"
#include "battle/flow/SceneData.h"
#include "client/state/MyInfo.h"
#include "client/state/MyMaids.h"
#include "client/ui/Localizer.h"
#include "collection/ItemDescriptionPopupBehaviour.h"
#include "collection/PanelCloser.h"
#include "data/definitions/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "lobby/ChapterButtonBehaviour.h"
#include "lobby/StageSelectCanvasBehaviour.h"
#include "tests/battle/flow/BattleFlowWorld.h"

namespace flowtest {
namespace {

using Vestrel::StageSelectCanvasBehaviour;

class StageSelectFlow : public BattleFlowWorld {
 protected:
  bool SceneOpened(const std::string& name) {
    return WaitUntil([&] { return engine::SceneManager::activeSceneName() == name; }, 30);
  }
};

TEST_F(StageSelectFlow, AChosenStageStartsItsStoryBattleWithTheSquadInMaidListOrder) {
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("SelectChapter").ok());
  StepFrames(2);
  engine::GameObject* chapterButton = engine::GameObject::Find("Canvas/Chapter1Button");
  ASSERT_NE(chapterButton, nullptr);
  auto* chapter = chapterButton->GetComponent<Vestrel::ChapterButtonBehaviour>();
  ASSERT_NE(chapter, nullptr);
  EXPECT_FALSE(chapter->locked());  // the first chapter has none before it
  chapterButton->GetComponent<engine::Button>()->Click();
  ASSERT_TRUE(SceneOpened("SelectStage")) << engine::SceneManager::activeSceneName();
  StepFrames(2);

  auto* screen = engine::FindObjectOfType<StageSelectCanvasBehaviour>();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->GetChapter(), nullptr);
  EXPECT_EQ(screen->GetChapter()->chapterName, "Chapter1");
  EXPECT_EQ(screen->stageButtons.size(), screen->GetChapter()->stages.size());
  engine::Button* first = screen->GetButton("1-1");
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->interactable());
  first->Click();
  EXPECT_EQ(screen->stageNumber->text(), "1-1");
  // The affordable cost reads on the dark mission panel (contrast of at least 4.5 to 1).
  {
    auto luminance = [](const engine::Color& c) {
      auto channel = [](float v) {
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
      };
      return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    const float text = luminance(screen->requiredCommandPowerText->color());
    const float panel = luminance(engine::GameObject::Find("StageSelectCanvas/MissionBack")
                                      ->GetComponent<engine::Image>()
                                      ->color());
    EXPECT_GE((std::max(text, panel) + 0.05f) / (std::min(text, panel) + 0.05f), 4.5f);
  }
  ASSERT_NE(screen->battleSceneData->stage.Get(), nullptr);
  EXPECT_EQ(screen->battleSceneData->stage->name(), "1-1");
  std::optional<std::vector<engine::Ref<Vestrel::Unit>>> enemies = screen->GetEnemyInfo();
  ASSERT_TRUE(enemies.has_value());
  EXPECT_FALSE(enemies->empty());

  // 1-1's rewards: a battle report, an empty slot, a chip. A tap on a reward opens the
  // description popup with its name; the empty slot opens nothing.
  ASSERT_NE(screen->enemiesPanelBehaviour.Get(), nullptr);
  Vestrel::ItemDescriptionPopupBehaviour* description =
      screen->enemiesPanelBehaviour->itemDescriptionPopupBehaviour.Get();
  ASSERT_NE(description, nullptr);
  engine::GameObject* popup = description->gameObject();
  EXPECT_EQ(popup->name(), "DescriptionPopup");
  EXPECT_FALSE(popup->activeSelf());
  auto slot = [](int i) {
    return engine::GameObject::Find("StageSelectCanvas/MissionBack/Rewards/Slot" +
                                    std::to_string(i))
        ->GetComponent<engine::Button>();
  };
  slot(1)->Click();
  EXPECT_FALSE(popup->activeSelf());
  slot(0)->Click();
  ASSERT_TRUE(popup->activeSelf());
  EXPECT_EQ(description->itemType, "MATERIAL_ELEMENTARYBATTLEREPORT");
  EXPECT_EQ(description->title->text(),
            Vestrel::Localizer::KeyToTerm("MATERIAL_ELEMENTARYBATTLEREPORT").value_or("?"));
  popup->GetComponent<Vestrel::PanelCloser>()->Close();
  EXPECT_FALSE(popup->activeSelf());
  slot(2)->Click();
  ASSERT_TRUE(popup->activeSelf());
  EXPECT_EQ(description->title->text(), Vestrel::ChipName("CHIP_CUPS_2"));
  popup->GetComponent<Vestrel::PanelCloser>()->Close();

  // The squad picked in reverse list order reaches the carrier in list order.
  std::vector<std::string> owned;
  for (const auto& maid : Vestrel::Client::MyInfo::MyMaids->TotalPlayerMaids)
    if (maid.unit && (maid.unit->unitKey == ROVEZOD || maid.unit->unitKey == AKINA))
      owned.push_back(maid.unit->unitKey);
  ASSERT_EQ(owned.size(), 2u);
  screen->SetMaidEntryPortraits({owned[1], owned[0]});
  EXPECT_EQ(screen->battleSceneData->maids, owned);
  ASSERT_TRUE(screen->startButton->gameObject()->activeSelf());
  screen->replayStoryToggle->SetIsOn(false);
  screen->startButton->Click();
  ASSERT_TRUE(SceneOpened("Battle")) << engine::SceneManager::activeSceneName();

  auto& carrier = Vestrel::SceneData::Carrier<Vestrel::BattleSceneData>();
  EXPECT_FALSE(carrier.replayStory);
  EXPECT_EQ(carrier.maids, owned);
  auto* manager = engine::FindObjectOfType<Vestrel::PVEStageManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return manager->stageInfo() != nullptr; }, 10));
  EXPECT_EQ(manager->stageInfo()->name(), "1-1");
  manager->StartBattle();
  ASSERT_TRUE(WaitUntil([&] { return battleStarts == 1; }, 30));
  EXPECT_TRUE(boxes->boxes.empty()) << boxes->boxes.front().message;
}

}  // namespace
}  // namespace flowtest
