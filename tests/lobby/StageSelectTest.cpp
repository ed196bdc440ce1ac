// The road from the chapter list into a story battle: chapter locks, stage locks and stars, the
// mission panel, the start button against the wallet, the squad order in the carrier, reward
// slots and the board's scroll target.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/flow/SceneData.h"
#include "battle/framework/UnitBehaviour.h"
#include "client/state/MyWallet.h"
#include "client/state/StageClearManager.h"
#include "client/ui/StageStarViewBehaviour.h"
#include "data/definitions/Unit.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "lobby/ChapterButtonBehaviour.h"
#include "lobby/StageSelectCanvasBehaviour.h"
#include "tests/collection/CollectionFixture.h"

namespace {

using namespace collectiontest;
using Vestrel::Client::StageClearManager;

// Builds chapters, clear records and the screen in code instead of loading a scene. A test puts
// the clears and the wallet in place first and then calls Screen, since the locks are read from
// that state.
class StageSelectTest : public CollectionTest {
 protected:
  // The holder carries data from scene to scene and is found by name. Destroying it keeps a stage
  // or squad chosen in one test out of the next. When no test step created it, there is nothing to
  // do.
  void TearDown() override {
    if (engine::GameObject* holder = engine::GameObject::Find(SceneData::HOLDER_NAME))
      engine::Destroy(holder);
    CollectionTest::TearDown();
  }

  // A chapter "C" of stages named as given, each costing `cost`, with a board of one button per
  // stage 100 apart (label "Text", three stars inside).
  Chapter* MakeChapter(const std::vector<std::string>& names, uint32_t cost = 10) {
    auto chapter = std::make_unique<Chapter>();
    // The scroll test adds a cleared-chapter record under this same name, so the two strings must
    // stay equal.
    chapter->chapterName = "C_Easy";
    GameObject* board = UiFactory::CreateElement(templates, "Board", {0, 0}, {800, 100});
    float x = 0;
    for (const std::string& name : names) {
      auto stage = std::make_unique<StageDataModel>();
      stage->SetName(name);
      stage->requiredCommandPower = cost;
      stage->silverEarned = 300;
      stage->playerExpEarned = 40;
      stage->recommendedLevel = "Lv. 5";
      // Keep takes over the ownership and hands back a plain pointer, so the chapter's list refers
      // to the stage without owning it.
      chapter->stages.emplace_back(Keep(std::move(stage)));
      // The object name and the label are both the stage name, which ties a button on the board to
      // its stage. Stage names within a chapter must therefore differ.
      engine::Button* button = UiFactory::CreateButton(board, name, name, {x, 0}, {80, 80});
      // Five stages sit at 0, 100, 200, 300 and 400, which gives the span of 400 that the scroll
      // test expects.
      x += 100;
      // Placed under the button, so a search through the button's children finds the stars of that
      // stage alone.
      GameObject* starsObject =
          UiFactory::CreateElement(button->gameObject(), "Stars", {0, 0}, {60, 20});
      auto* stars = starsObject->AddComponent<StageStarViewBehaviour>();
      for (int i = 0; i < 3; ++i)
        stars->starImages.emplace_back(
            UiFactory::CreateImage(starsObject, "Star", {0, 0}, {20, 20}));
      stars->fullStar = engine::Ref<engine::Sprite>(&fullStar);
      stars->blankStar = engine::Ref<engine::Sprite>(&blankStar);
    }
    chapter->backgroundBoard = engine::Ref<GameObject>(board);
    return Keep(std::move(chapter));
  }

  // Replaces the whole manager, so clears do not add up from one call to the next, and an empty
  // list means that nothing is cleared.
  void Clear(const std::vector<std::pair<std::string, uint32_t>>& cleared) {
    std::vector<Client::Models::Battle> battles;
    for (const auto& [name, stars] : cleared) {
      Client::Models::Battle battle;
      battle.stageId = name;
      battle.bestStar = stars;
      battles.push_back(battle);
    }
    MyInfo::StageClearManager = std::make_shared<StageClearManager>(battles);
  }

  // Writes the field without raising propertyChanged. A screen that is already open has to be told
  // separately, as the start button test does.
  void SetCommandPower(int32_t power) {
    if (!MyInfo::Wallet) MakeWallet();
    MyInfo::Wallet->CommandPower = power;
  }

  // The screen with its panel widgets, built inactive and then shown.
  StageSelectCanvasBehaviour* Screen(Chapter* chapter) {
    GameObject* root = UiFactory::CreateElement(canvas, "StageSelect", {0, 0}, {1280, 720});
    // The component gets its chapter and widgets while the root is inactive, so they are all in
    // place when the screen first becomes active.
    root->SetActive(false);
    auto* screen = root->AddComponent<StageSelectCanvasBehaviour>();
    screen->chapter = engine::Ref<Chapter>(chapter);
    screen->stageNumber = UiFactory::CreateText(root, "StageNumber", "", {0, 0}, {100, 20});
    screen->requiredCommandPowerText = UiFactory::CreateText(root, "Cost", "", {0, 0}, {100, 20});
    screen->silverEarned = UiFactory::CreateText(root, "Silver", "", {0, 0}, {100, 20});
    screen->playerExpEarned = UiFactory::CreateText(root, "Exp", "", {0, 0}, {100, 20});
    screen->recommendedLevel = UiFactory::CreateText(root, "Level", "", {0, 0}, {100, 20});
    screen->startButton = UiFactory::CreateButton(root, "Start", "Start", {0, 0}, {100, 40});
    screen->entryPanel = UiFactory::CreateButton(root, "Entry", "", {0, 0}, {300, 80});
    screen->replayStoryToggle = UiFactory::CreateToggle(root, "Replay", {0, 0}, {40, 40});
    root->SetActive(true);
    return screen;
  }

  // The results line up with the names by index. A missing button counts as not selectable, so a
  // lock and a lookup that failed look the same here.
  std::vector<bool> Selectable(const StageSelectCanvasBehaviour& screen,
                               const std::vector<std::string>& names) {
    std::vector<bool> out;
    for (const std::string& name : names) {
      engine::Button* button = screen.GetButton(name);
      out.push_back(button && button->interactable());
    }
    return out;
  }

  // Start is hidden and not merely disabled, so the object's own active flag is read instead of
  // interactable.
  bool StartShown(const StageSelectCanvasBehaviour& screen) {
    return screen.startButton->gameObject()->activeSelf();
  }

  // The tests tell these sprites apart by address, so their content does not matter.
  engine::Sprite fullStar, blankStar, transparentSprite;
};

TEST_F(StageSelectTest, StagesOpenOnlyAfterEveryEarlierStageIsCleared) {
  const std::vector<std::string> names = {"s1", "s2", "s3"};
  struct Case {
    std::vector<std::pair<std::string, uint32_t>> cleared;
    std::vector<bool> selectable;
  };
  // The first stage is open without any clear. The second and fourth cases both hold one clear and
  // yet differ: with s2 cleared but not s1, s2 and s3 both stay shut, so it is the unbroken run
  // from the start that counts, not the number of clears.
  const Case cases[] = {
      {{}, {true, false, false}},
      {{{"s1", 1}}, {true, true, false}},
      {{{"s1", 1}, {"s2", 2}}, {true, true, true}},
      {{{"s2", 3}}, {true, false, false}},  // a clear after an uncleared stage opens nothing
  };
  for (const Case& c : cases) {
    Clear(c.cleared);
    StageSelectCanvasBehaviour* screen = Screen(MakeChapter(names));
    EXPECT_EQ(Selectable(*screen, names), c.selectable) << c.cleared.size();
    // Removes this case's screen before the next one is built under the same canvas.
    engine::Destroy(screen->gameObject());
  }
}

TEST_F(StageSelectTest, ASingleClearedStageIsSelectableAndShowsItsStars) {
  Clear({{"only", 2}});
  StageSelectCanvasBehaviour* screen = Screen(MakeChapter({"only"}));
  EXPECT_EQ(Selectable(*screen, {"only"}), std::vector<bool>{true});
  auto* stars =
      screen->GetButton("only")->gameObject()->GetComponentInChildren<StageStarViewBehaviour>();
  ASSERT_NE(stars, nullptr);
  // With a best result of two stars, index 1 is the last full star and index 2 the first blank
  // one, so these two checks cover the boundary.
  EXPECT_EQ(stars->starImages[1]->sprite(), &fullStar);
  EXPECT_EQ(stars->starImages[2]->sprite(), &blankStar);
}

TEST_F(StageSelectTest, EachStageButtonOpensItsOwnMissionPanel) {
  // Clearing s1 opens s2 and leaves s2 itself uncleared, which gives the replay toggle one stage
  // of each kind.
  Clear({{"s1", 3}});
  SetCommandPower(50);
  StageSelectCanvasBehaviour* screen = Screen(MakeChapter({"s1", "s2"}, 12));
  // Raises the click event directly, so the handler bound to this button runs with its own stage
  // name.
  screen->GetButton("s2")->onClick().Invoke();
  ASSERT_NE(screen->selectedStage.Get(), nullptr);
  EXPECT_EQ(screen->selectedStage->name(), "s2");
  EXPECT_EQ(screen->stageNumber->text(), "s2");
  // The cost is shown as a deduction, so 12 becomes "-12".
  EXPECT_EQ(screen->requiredCommandPowerText->text(), "-12");
  EXPECT_EQ(screen->silverEarned->text(), "300");
  EXPECT_EQ(screen->playerExpEarned->text(), "40");
  EXPECT_EQ(screen->recommendedLevel->text(), "Lv. 5");
  // Opening the panel already writes the stage to the carrier, before start is pressed. Both must
  // refer to the same object and not to equal copies.
  EXPECT_EQ(SceneData::Carrier<BattleSceneData>().stage.Get(), screen->selectedStage.Get());
  EXPECT_TRUE(screen->replayStoryToggle->isOn());  // never cleared: the story plays
  // s1 has been cleared, so its story is not replayed by default and the toggle goes off.
  screen->OpenMissionBack("s1");
  EXPECT_FALSE(screen->replayStoryToggle->isOn());
  // A label that names no stage clears the carrier's stage.
  screen->OpenMissionBack("nowhere");
  EXPECT_EQ(screen->selectedStage.Get(), nullptr);
  EXPECT_EQ(SceneData::Carrier<BattleSceneData>().stage.Get(), nullptr);
}

TEST_F(StageSelectTest, StartNeedsAnEntryAndEnoughCommandPowerAndFollowsTheWallet) {
  MakeMaids({{"A", 3, Common::JobEnum::fighter, 0, 0}});
  Clear({});
  // One short of the cost of 10, so start must stay hidden even though the entry is filled.
  SetCommandPower(9);
  StageSelectCanvasBehaviour* screen = Screen(MakeChapter({"s1"}, 10));
  screen->SetMaidEntryPortraits({"MAID_A_NAME"});
  screen->OpenMissionBack("s1");
  EXPECT_FALSE(StartShown(*screen));
  EXPECT_EQ(screen->requiredCommandPowerText->text(), "-10");
  EXPECT_EQ(screen->requiredCommandPowerText->color(), engine::Color::red());

  MyInfo::Wallet->CommandPower = 10;
  // Setting the field alone does not reach the screen. This event makes it compare again, and 10
  // against a cost of 10 is enough.
  Client::MyWallet::propertyChanged().Invoke();
  EXPECT_TRUE(StartShown(*screen));
  EXPECT_EQ(screen->requiredCommandPowerText->color(), engine::Color::black());

  // A negative command power never suffices, even for a free stage.
  MyInfo::Wallet->CommandPower = -1;
  Client::MyWallet::propertyChanged().Invoke();
  EXPECT_FALSE(StartShown(*screen));

  // An empty entry hides start but leaves the cost black.
  MyInfo::Wallet->CommandPower = 40;
  screen->SetMaidEntryPortraits({});
  EXPECT_FALSE(StartShown(*screen));
  EXPECT_EQ(screen->requiredCommandPowerText->color(), engine::Color::black());
}

TEST_F(StageSelectTest, TheCarrierTakesTheEntryInMaidListOrderAndStartsTheBattle) {
  // The list order is A, C, B. The entry below is given in another order, so the result shows
  // which of the two orders wins.
  MakeMaids({{"A", 3, Common::JobEnum::fighter, 0, 0},
             {"C", 3, Common::JobEnum::fighter, 0, 1},
             {"B", 3, Common::JobEnum::fighter, 0, 2}});
  Clear({{"s1", 1}});
  SetCommandPower(50);
  std::vector<std::string> battles;
  engine::SceneManager::RegisterScene("Battle", [&battles](engine::Scene&) {
    battles.push_back("Battle");
    return engine::Ok();
  });
  StageSelectCanvasBehaviour* screen = Screen(MakeChapter({"s1"}));
  // The carrier follows the maid list and keeps the names found in the entry. A is kept, C was not
  // chosen, B is kept, and MAID_GONE_NAME matches no maid and drops out, which leaves A and B.
  screen->SetMaidEntryPortraits({"MAID_B_NAME", "MAID_A_NAME", "MAID_GONE_NAME"});
  EXPECT_EQ(SceneData::Carrier<BattleSceneData>().maids,
            (std::vector<std::string>{"MAID_A_NAME", "MAID_B_NAME"}));
  screen->OpenMissionBack("s1");
  // s1 is cleared, so the toggle starts off. Switching it on shows that the carrier takes the
  // player's choice and not the default.
  screen->replayStoryToggle->SetIsOn(true);
  screen->startButton->onClick().Invoke();
  // The scene change needs frames to run, so the load is counted after a few of them.
  engine.StepFrames(3);
  EXPECT_EQ(battles.size(), 1u);
  BattleSceneData& carrier = SceneData::Carrier<BattleSceneData>();
  EXPECT_TRUE(carrier.replayStory);
  ASSERT_NE(carrier.stage.Get(), nullptr);
  EXPECT_EQ(carrier.stage->name(), "s1");
}

TEST_F(StageSelectTest, RewardSlotsPastTheStagesRewardsShowTheTransparentSprite) {
  GameObject* root = UiFactory::CreateElement(canvas, "Rewards", {0, 0}, {500, 100});
  auto* panel = root->AddComponent<EnemiesPanelBehaviour>();
  panel->transparent = engine::Ref<engine::Sprite>(&transparentSprite);
  // Five slots for two rewards leave three over, which is the case under test.
  for (int i = 0; i < 5; ++i) {
    GameObject* slot = engine::Instantiate(*ItemSlotTemplate(), root->transform());
    panel->itemSlotBehaviours.emplace_back(slot->GetComponent<ItemSlotBehaviour>());
  }
  ChipDataModel* chip = AddChipDefinition("CHIP_X", 2);
  auto* potion = AddItemDefinition("POTION", ItemCategory::consumables);
  // Both entries are held as plain item references, so a slot has to find out from the item itself
  // whether it shows a chip.
  SharedList<StageItem> rewards{StageItem{engine::Ref<ItemDataModel>(chip), 1, 0.5f},
                                StageItem{engine::Ref<ItemDataModel>(potion), 3, 1.0f}};
  panel->SetRewardImages(rewards);
  EXPECT_TRUE(panel->itemSlotBehaviours[0]->isChip);
  EXPECT_FALSE(panel->itemSlotBehaviours[1]->isChip);
  EXPECT_EQ(panel->itemSlotBehaviours[1]->itemType, "POTION");
  // A leftover slot must be reset to no chip and an empty type, yet it still gets the panel as its
  // handler like the filled ones.
  for (int i = 2; i < 5; ++i) {
    ItemSlotBehaviour* slot = panel->itemSlotBehaviours[i].Get();
    EXPECT_FALSE(slot->isChip);
    EXPECT_EQ(slot->itemType, "");
    EXPECT_EQ(slot->iSlotHandler(), panel);
  }
}

TEST_F(StageSelectTest, EnemyInfoListsEachUnitOnceInOrderOfFirstAppearance) {
  Chapter* chapter = MakeChapter({"s1"});
  StageSelectCanvasBehaviour* screen = Screen(chapter);
  // Without a selected stage the result is an empty optional. That is distinct from a stage
  // without enemies, which gives an empty list at the end of this test.
  EXPECT_FALSE(screen->GetEnemyInfo().has_value());

  // Two templates of the same unit, one template used in both waves, one without a unit.
  auto enemy = [this](const std::string& name, Unit* unit) {
    GameObject* object = UiFactory::CreateElement(templates, name, {0, 0}, {10, 10});
    if (unit) object->AddComponent<UnitBehaviour>()->character = engine::Ref<Unit>(unit);
    return TemplateRef(object);
  };
  auto unitA = std::make_unique<Unit>(), unitB = std::make_unique<Unit>();
  // Two separate templates share unitA, so duplicates have to be found by unit and not by
  // template.
  TemplateRef a = enemy("A", unitA.get()), aAgain = enemy("A2", unitA.get());
  TemplateRef b = enemy("B", unitB.get()), bare = enemy("Bare", nullptr);
  auto wave = [](std::vector<TemplateRef> enemies) {
    Phase phase;
    for (TemplateRef& type : enemies) {
      UnitTypeAndQuantity entry;
      entry.enemyUnitType = type;
      // More than one of each enemy, so a list that repeated units by quantity would fail the size
      // check.
      entry.quantity = 2;
      phase.unitTypesAndQuantities.push_back(entry);
    }
    return phase;
  };
  // Traced in order: b gives unitB, bare has no unit and is skipped, a gives unitA, and b and
  // aAgain repeat units already listed. The result is unitB, then unitA.
  chapter->stages[0]->phases = SharedList<Phase>{wave({b, bare}), wave({a, b, aAgain})};
  screen->OpenMissionBack("s1");
  std::optional<std::vector<engine::Ref<Unit>>> units = screen->GetEnemyInfo();
  ASSERT_TRUE(units.has_value());
  ASSERT_EQ(units->size(), 2u);
  EXPECT_EQ((*units)[0].Get(), unitB.get());
  EXPECT_EQ((*units)[1].Get(), unitA.get());

  // The stage stays selected while its waves change. The list is worked out on each call, so the
  // new empty state shows without selecting again.
  chapter->stages[0]->phases = SharedList<Phase>{};
  EXPECT_TRUE(screen->GetEnemyInfo()->empty());
}

TEST_F(StageSelectTest, TheBoardScrollsToTheStageToPlayNext) {
  const std::vector<std::string> names = {"s1", "s2", "s3", "s4", "s5"};
  struct Case {
    std::vector<std::pair<std::string, uint32_t>> cleared;
    bool chapterCleared;
    float position;
  };
  // The position is the next stage's offset divided by the span of the board. After two clears the
  // next stage is s3 at 200 of 400, so 0.5. After four it is s5 at 400 of 400, so 1. A cleared
  // chapter also rests at the end.
  const Case cases[] = {
      {{}, false, 0.0f},
      {{{"s1", 1}, {"s2", 1}}, false, 0.5f},
      {{{"s1", 1}, {"s2", 1}, {"s3", 1}, {"s4", 1}}, false, 1.0f},  // all but the last
      {{{"s1", 1}, {"s2", 1}, {"s3", 1}, {"s4", 1}, {"s5", 1}}, true, 1.0f},
  };
  for (const Case& c : cases) {
    Clear(c.cleared);
    // Adds a record for the test chapter listing the same five stages, so the manager can find it
    // as a cleared chapter.
    if (c.chapterCleared) MyInfo::StageClearManager->chapters.push_back({"", "C_Easy", names});
    Chapter* chapter = MakeChapter(names);
    engine::ScrollRect* scroll = UiFactory::CreateScrollView(canvas, "Scroll", {0, 0}, {300, 100});
    scroll->content()->SetSizeDelta({800, 100});
    // The setter works on a copy of the board placed under the scroll content, as the chapter's
    // own board is only a template.
    GameObject* board = engine::Instantiate(*chapter->backgroundBoard.Get(), scroll->content());
    board->SetActive(true);
    auto* setter = scroll->gameObject()->AddComponent<ScrollRectToClearedStageSetter>();
    setter->chapter = engine::Ref<Chapter>(chapter);
    // Initialize comes before Set, and the measured width and the scroll position are read after
    // both.
    setter->Initialize();
    setter->Set();
    // Four gaps of 100 between the first and last button, and not the content width of 800.
    EXPECT_FLOAT_EQ(setter->width, 400.0f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.position, 1e-4) << c.cleared.size();
    engine::Destroy(scroll->gameObject());
  }
  // A board of one button has no span and stays at the start.
  Clear({});
  Chapter* single = MakeChapter({"s1"});
  engine::ScrollRect* scroll = UiFactory::CreateScrollView(canvas, "Scroll", {0, 0}, {300, 100});
  engine::Instantiate(*single->backgroundBoard.Get(), scroll->content())->SetActive(true);
  auto* setter = scroll->gameObject()->AddComponent<ScrollRectToClearedStageSetter>();
  setter->chapter = engine::Ref<Chapter>(single);
  setter->Initialize();
  setter->Set();
  // A zero span must not be divided by. Zero over zero would give NaN, which equals nothing and
  // would fail the position check below.
  EXPECT_EQ(setter->width, 0.0f);
  EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
}

TEST_F(StageSelectTest, ChapterButtonsLockUntilThePrecedingChapterIsCleared) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, uint32_t>> cleared;
    bool locked;
  };
  // A manager without clears still lists the chapters, and the stages of Chapter1 are taken from
  // there, so the test follows the chapter data instead of repeating it.
  Clear({});
  std::vector<std::string> firstStages;
  for (const auto& record : MyInfo::StageClearManager->chapters)
    if (record.ChapterName == "Chapter1") firstStages = record.Stages;
  // Also guards the range below, since end() - 1 on an empty vector is not a valid position.
  ASSERT_FALSE(firstStages.empty());
  std::vector<std::pair<std::string, uint32_t>> allButLast, all;
  for (const std::string& stage : firstStages) all.push_back({stage, 1});
  allButLast.assign(all.begin(), all.end() - 1);
  // Chapter2 is tried on both sides of the limit, with one stage missing and with none. The last
  // case has every Chapter1 stage cleared, so its lock can only come from the missing record.
  const Case cases[] = {
      {"Chapter1", {}, false},         // no preceding chapter
      {"Chapter2", allButLast, true},  // one stage of Chapter1 left
      {"Chapter2", all, false},
      {"NoSuchChapter", all, true},  // a missing record stays locked
  };
  for (const Case& c : cases) {
    Clear(c.cleared);
    GameObject* object =
        UiFactory::CreateButton(canvas, "Chapter", "", {0, 0}, {100, 100})->gameObject();
    // Kept inactive until the chapter name and the cover are set, so the button does not become
    // active without them.
    object->SetActive(false);
    auto* button = object->AddComponent<ChapterButtonBehaviour>();
    button->chapterName = c.name;
    GameObject* cover = UiFactory::CreateElement(object, "Blocker", {0, 0}, {100, 100});
    button->chapterBlocker = engine::Ref<GameObject>(cover);
    object->SetActive(true);
    EXPECT_EQ(button->locked(), c.locked) << c.name << " " << c.cleared.size();
    EXPECT_EQ(cover->activeSelf(), c.locked) << c.name;

    // The difficulty button must follow the same rule from the same chapter name, but its lock
    // shows in whether the button can be pressed and not in a cover.
    GameObject* hardObject =
        UiFactory::CreateButton(canvas, "Hard", "", {0, 0}, {100, 100})->gameObject();
    hardObject->SetActive(false);
    auto* hard = hardObject->AddComponent<DifficultyChapterBehaviour>();
    hard->chapterName = c.name;
    hardObject->SetActive(true);
    EXPECT_EQ(hardObject->GetComponent<engine::Button>()->interactable(), !c.locked) << c.name;
    // Both objects go before the next case, so buttons from different clear states do not stand
    // side by side.
    engine::Destroy(object);
    engine::Destroy(hardObject);
  }
}

TEST_F(StageSelectTest, ChoosingAChapterWritesItsNameOnTheHolder) {
  Clear({});
  GameObject* object =
      UiFactory::CreateButton(canvas, "Chapter", "", {0, 0}, {100, 100})->gameObject();
  object->SetActive(false);
  auto* button = object->AddComponent<ChapterButtonBehaviour>();
  button->chapterName = "Chapter1";
  object->SetActive(true);
  std::vector<std::string> opened;
  engine::SceneManager::RegisterScene("SelectStage", [&opened](engine::Scene&) {
    opened.push_back("SelectStage");
    return engine::Ok();
  });
  object->GetComponent<engine::Button>()->onClick().Invoke();
  // The holder is read before any frame is stepped, so the chapter name must be written during the
  // click itself, ahead of the scene that will need it.
  engine::GameObject* holder = engine::GameObject::Find(SceneData::HOLDER_NAME);
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->GetComponent<ChapterHolder>(), nullptr);
  EXPECT_EQ(holder->GetComponent<ChapterHolder>()->chapter, "Chapter1");
  engine.StepFrames(2);
  // One click must lead to exactly one load, counted after the frames the scene change needs.
  EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
