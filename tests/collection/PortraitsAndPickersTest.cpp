// Portrait buttons, the sorter, the sort dropdown, the squad pickers and the dispatch member
// picker over a small roster.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/flow/SceneData.h"
#include "client/state/MyDispatches.h"
#include "collection/DispatchMaidSelectBehaviour.h"
#include "collection/MaidPortraitsSorter.h"
#include "collection/MaidSelectCanvasBehaviour.h"
#include "collection/SortButton.h"
#include "data/definitions/DispatchDataModel.h"
#include "data/definitions/ObeliskFloorDataModel.h"
#include "data/logics/Utility.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/Dropdown.h"
#include "tests/collection/CollectionFixture.h"

namespace collectiontest {
namespace {

using Vestrel::Common::JobEnum;

// Eight maids: names, grades 4 to 6, every job; EXP and acquisition days chosen so that the three
// orders differ.
const std::vector<MaidRow> ROSTER = {
    {"CHARLIE", 5, JobEnum::fighter, 500, 3}, {"ALPHA", 4, JobEnum::defender, 9000, 5},
    {"ECHO", 6, JobEnum::sniper, 80, 1},      {"BRAVO", 6, JobEnum::caster, 4000, 2},
    {"DELTA", 4, JobEnum::fighter, 20000, 7}, {"FOXTROT", 5, JobEnum::defender, 300, 4},
    {"GOLF", 5, JobEnum::sniper, 80, 6},      {"HOTEL", 6, JobEnum::caster, 150000, 0},
};

// Builds a name key such as MAID_ALPHA_NAME. The fixed prefix and suffix are the same for each
// maid, so sorting roster keys gives the same order as sorting the bare names.
std::string Key(const char* name) { return std::string("MAID_") + name + "_NAME"; }

class PortraitsTest : public CollectionTest {
 protected:
  // The base SetUp has to run first because the panel is created under its canvas. The maids are
  // made here too, so MakeButtons and the pickers in derived fixtures find the whole roster in
  // MyInfo::MyMaids.
  void SetUp() override {
    CollectionTest::SetUp();
    MakeMaids(ROSTER);
    portraitTemplate = PortraitTemplate();
    panel = UiFactory::CreateElement(canvas, "MaidPanel", {0, 0}, {800, 600});
  }

  // One button per owned maid under the panel, in roster order, as a host makes them.
  MaidPortraitButtonList MakeButtons() {
    // Tests index the result by roster position: 0 CHARLIE, 1 ALPHA, 2 ECHO, 3 BRAVO, 4 DELTA, 5
    // FOXTROT, 6 GOLF, 7 HOTEL. Reordering ROSTER therefore breaks checks that use a literal
    // index, such as list[4].
    MaidPortraitButtonList list;
    for (const auto& record : MyInfo::MyMaids->TotalPlayerMaids) {
      GameObject* copy = engine::Instantiate(*portraitTemplate, panel->transform());
      // Switched on explicitly, so the copy is active whatever state the template is in.
      copy->SetActive(true);
      auto* button = copy->GetComponent<MaidPortraitButtonBehaviour>();
      button->Initialize(nullptr, record.unit->unitKey, 0);
      list.emplace_back(button);
    }
    return list;
  }

  // The keys in display order (the panel's children).
  std::vector<std::string> Shown(const GameObject* of = nullptr) const {
    // Without an argument the fixture's own panel is read; picker tests pass the picker's
    // maidPanel instead. Children that carry no portrait button are skipped, so the result can be
    // shorter than childCount.
    const engine::Transform* t = (of ? of : panel)->transform();
    std::vector<std::string> keys;
    for (int i = 0; i < t->childCount(); ++i)
      if (auto* b = t->GetChild(i)->gameObject()->GetComponent<MaidPortraitButtonBehaviour>())
        keys.push_back(b->MaidKey());
    return keys;
  }

  // Shared by MakeButtons and by the pickers of the derived fixtures, which receive this same
  // object as their maidPortraitButton.
  GameObject* portraitTemplate = nullptr;
  GameObject* panel = nullptr;
};

TEST_F(PortraitsTest, ButtonsShowTheRecordAndRenumber) {
  MaidPortraitButtonList list = MakeButtons();
  MaidPortraitButtonBehaviour* alpha = list[1].Get();
  ASSERT_TRUE(alpha->maidInstantiationData);
  EXPECT_EQ(alpha->MaidKey(), Key("ALPHA"));
  EXPECT_EQ(alpha->levelText->text(),
            "Lv. " + std::to_string(alpha->maidInstantiationData->Level()));
  // Taken before the first Renumber, because that call swaps the back sprite and the unselected
  // one is needed for the comparison after Renumber(0).
  engine::Sprite* normal = alpha->backImage->sprite();
  alpha->Renumber(3);
  EXPECT_EQ(alpha->selectionNumberText->text(), "3");
  EXPECT_EQ(alpha->backImage->sprite(), selectedBack);
  alpha->Renumber(0);
  EXPECT_EQ(alpha->selectionNumberText->text(), "");
  EXPECT_EQ(alpha->backImage->sprite(), normal);
  // The number is still 0 from the Renumber(0) above, so a SetSelection that also assigned a
  // number would show up here.
  alpha->SetSelection(true);
  EXPECT_EQ(alpha->SelectionNumber(), 0) << "the dispatch picker's selection leaves the number";
}

TEST_F(PortraitsTest, SorterOrdersByEachCriterionAndShowsTheOrder) {
  MaidPortraitButtonList list = MakeButtons();
  GameObject* host = GameObject::Create("Sorter");
  auto* sorter = host->AddComponent<MaidPortraitsSorter>();
  // The level, grade and acquisition sorts reorder the caller's own list, so the checks below can
  // read the result from list without asking the sorter.
  sorter->Set(list);
  EXPECT_EQ(sorter->maidSortCriteria(), MaidSortCriteria::level);

  // Level order follows EXP: HOTEL has 150000 and DELTA 20000, so they lead.
  sorter->Sort(MaidSortCriteria::level, true);
  EXPECT_EQ(Keys(list)[0], Key("HOTEL"));
  EXPECT_EQ(Keys(list)[1], Key("DELTA"));
  EXPECT_EQ(Shown(), Keys(list)) << "display order follows the list";
  // Only the last place is checked. ECHO and GOLF both have 80 EXP and tie for the front, while
  // HOTEL's 150000 is the unique maximum.
  sorter->Sort(MaidSortCriteria::level, false);
  EXPECT_EQ(Keys(list).back(), Key("HOTEL"));

  // Several maids share a grade, so only neighbouring pairs are compared and the order inside a
  // grade is left open. Writing the bound as i + 1 < size() also avoids the unsigned wrap that
  // size() - 1 would give on an empty list.
  sorter->Sort(MaidSortCriteria::birthGrade, true);
  for (size_t i = 0; i + 1 < list.size(); ++i)
    EXPECT_GE(list[i]->maidInstantiationData->unit->birthGrade,
              list[i + 1]->maidInstantiationData->unit->birthGrade);

  // Acquisition, descending: the longest owned first (day 0, 1, 2, ...).
  sorter->Sort(MaidSortCriteria::get, true);
  // The acquisition days 0 to 7 are all different, so there are no ties and the complete order can
  // be compared.
  EXPECT_EQ(Keys(list),
            (std::vector<std::string>{Key("HOTEL"), Key("ECHO"), Key("BRAVO"), Key("CHARLIE"),
                                      Key("FOXTROT"), Key("ALPHA"), Key("GOLF"), Key("DELTA")}));
  // Turning the flag round puts the most recent maid in front: DELTA, with day 7.
  sorter->Sort(MaidSortCriteria::get, false);
  EXPECT_EQ(Keys(list).front(), Key("DELTA"));
  EXPECT_EQ(sorter->maidSortCriteria(), MaidSortCriteria::get);

  // With no buttons, both a sort and SelectedFirst must get through without touching a first
  // element.
  GameObject* empty = GameObject::Create("EmptySorter");
  MaidPortraitButtonList none;
  auto* emptySorter = empty->AddComponent<MaidPortraitsSorter>();
  emptySorter->Set(none);
  emptySorter->Sort(MaidSortCriteria::abc, true);
  emptySorter->SelectedFirst();
  EXPECT_TRUE(emptySorter->maidPortraitButtonBehaviours().empty());
}

TEST_F(PortraitsTest, NameSortIsStableIgnoresTheFlagAndKeepsItsOwnList) {
  // The abc criterion differs from the others in two ways checked here: it sorts a list held by
  // the sorter instead of the host's, and it gives A to Z whichever flag is passed.
  MaidPortraitButtonList list = MakeButtons();
  // Two buttons with the same (untranslated) name: they keep their relative order.
  list[4]->SetMaidKey(Key("BRAVO"));  // DELTA now reads BRAVO, after the real BRAVO (index 3)
  // Taken after the rename, so the later comparison detects a change of order and not the changed
  // key.
  const std::vector<std::string> before = Keys(list);
  auto* sorter = GameObject::Create("Sorter")->AddComponent<MaidPortraitsSorter>();
  sorter->Set(list);
  sorter->Sort(MaidSortCriteria::abc, false);
  std::vector<std::string> ascending = Keys(sorter->maidPortraitButtonBehaviours());
  EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
  EXPECT_EQ(Keys(list), before) << "the host's list keeps its order";
  EXPECT_EQ(Shown(), ascending);
  // Indices 3 and 4 still name these two buttons after the sort, because the host's list was not
  // reordered. The keys are now equal, so the buttons can only be told apart by pointer.
  const MaidPortraitButtonBehaviour* realBravo = list[3].Get();
  const MaidPortraitButtonBehaviour* renamed = list[4].Get();
  auto& own = sorter->maidPortraitButtonBehaviours();
  // Gives a button's position in the sorter's list. A button that is not found yields the list's
  // size, so losing the real BRAVO would fail the comparison below.
  auto at = [&](const MaidPortraitButtonBehaviour* b) {
    return std::find(own.begin(), own.end(), b) - own.begin();
  };
  EXPECT_LT(at(realBravo), at(renamed)) << "equal names keep their order";
  // Same call with the flag reversed; an order that honoured the flag would come out Z to A here.
  sorter->Sort(MaidSortCriteria::abc, true);
  EXPECT_EQ(Keys(sorter->maidPortraitButtonBehaviours()), ascending);

  // Later sorts and SelectedFirst work on the sorter's list; the host's holds the same buttons.
  list[0]->Renumber(1);
  // CHARLIE was numbered through the host's list, yet the sorter's list sees the number, since
  // both refer to the same button objects.
  sorter->SelectedFirst();
  EXPECT_EQ(sorter->maidPortraitButtonBehaviours()[0], list[0]);
  // Two names that differ only in case may be ordered either way or count as equal, but each
  // cannot come before the other: a comparison used for sorting must be a strict order.
  EXPECT_FALSE(MaidPortraitsSorter::NameBefore("alpha", "Alpha") &&
               MaidPortraitsSorter::NameBefore("Alpha", "alpha"));
  // In plain byte order 'a' (97) comes after 'B' (66), so this holds only if case is ignored when
  // the letters differ.
  EXPECT_TRUE(MaidPortraitsSorter::NameBefore("alpha", "Bravo"));
}

TEST_F(PortraitsTest, SelectedFirstMovesPicksToTheFrontInNumberOrder) {
  MaidPortraitButtonList list = MakeButtons();
  auto* sorter = GameObject::Create("Sorter")->AddComponent<MaidPortraitsSorter>();
  // The numbers are given after Set and out of list order, so SelectedFirst has to read them from
  // the buttons at call time and order by them, not by position.
  sorter->Set(list);
  // Picks 3, 1, 2 lying anywhere.
  list[6]->Renumber(3);
  list[2]->Renumber(1);
  list[5]->Renumber(2);
  // Starts as the roster order. Entries 2, 5 and 6 are ECHO, FOXTROT and GOLF with numbers 1, 2
  // and 3. Taking them out leaves CHARLIE, ALPHA, BRAVO, DELTA, HOTEL, which must follow the picks
  // in unchanged order.
  std::vector<std::string> rest = Keys(list);
  const std::vector<std::string> picked = {rest[2], rest[5], rest[6]};
  for (const std::string& key : picked) std::erase(rest, key);
  sorter->SelectedFirst();
  std::vector<std::string> expected = picked;
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(Keys(list), expected);
  EXPECT_EQ(Shown(), expected);

  // At most five by default, up to the given number otherwise.
  for (size_t i = 0; i < list.size(); ++i) list[i]->Renumber(static_cast<int32_t>(i + 1));
  // The default call meets 8, 7, 6, 5, 4 first, takes those five and orders them 4 to 8. The picks
  // numbered 3, 2 and 1 are beyond the limit, so the front is not number 1.
  std::reverse(list.begin(), list.end());  // numbers 8 .. 1
  sorter->SelectedFirst();
  EXPECT_EQ(list[0]->SelectionNumber(), 4) << "the first five found (8..4) in number order";
  EXPECT_EQ(list[4]->SelectionNumber(), 8);
  // A limit of eight covers the whole roster, so now all the numbers come out in order, 1 to 8.
  sorter->SelectedFirst(8);
  for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->SelectionNumber(), int(i + 1));
}

TEST_F(PortraitsTest, SortButtonMapsTheDropdownAndIgnoresOtherValues) {
  MaidPortraitButtonList list = MakeButtons();
  GameObject* sorterObject = GameObject::Create("Sorter");
  auto* sorter = sorterObject->AddComponent<MaidPortraitsSorter>();
  sorter->Set(list);
  GameObject* buttonObject = GameObject::Create("SortButton");
  // Kept inactive until sorterObject is set, so the component is first activated with the field
  // already filled in and can find its handler.
  buttonObject->SetActive(false);
  auto* sortButton = buttonObject->AddComponent<SortButton>();
  sortButton->sorterObject = sorterObject;
  buttonObject->SetActive(true);
  ASSERT_EQ(sortButton->iMaidSortHandler(), sorter);
  // The position in this array is the dropdown value, so the order here must match the order of
  // the dropdown's options.
  const MaidSortCriteria expected[] = {MaidSortCriteria::level, MaidSortCriteria::birthGrade,
                                       MaidSortCriteria::get, MaidSortCriteria::abc};
  for (int value = 0; value < 4; ++value) {
    sortButton->HandleDropdownValue(value);
    EXPECT_EQ(sorter->maidSortCriteria(), expected[value]) << value;
  }
  // The loop ended on abc. Choosing birthGrade first makes a wrong treatment of 7 visible:
  // clamping to the last option would give abc, and falling back to the first would give level.
  sortButton->HandleDropdownValue(1);
  sortButton->HandleDropdownValue(7);
  EXPECT_EQ(sorter->maidSortCriteria(), MaidSortCriteria::birthGrade) << "7 is ignored";
}

// ---- squad pickers

class PickerTest : public PortraitsTest {
 protected:
  // A picker (inactive until shown) with its panel and sorter.
  template <typename Picker>
  Picker* MakePicker() {
    // The object is switched off before the component is added, so a test can finish setting
    // fields, or prepare the last squad, before SetActive(true) starts the picker.
    GameObject* object = UiFactory::CreateElement(canvas, "Picker", {0, 0}, {800, 600});
    object->SetActive(false);
    // The portraits get a parent of their own, apart from the back button, so that Shown can read
    // the display order from this panel's children.
    GameObject* maids = UiFactory::CreateElement(object, "Maids", {0, 0}, {800, 500});
    auto* picker = object->AddComponent<Picker>();
    picker->maidPanel = maids;
    picker->maidPortraitButton = portraitTemplate;
    picker->maidPortraitsSorter = object->AddComponent<MaidPortraitsSorter>();
    picker->backButton = UiFactory::CreateButton(object, "Back", "", {0, 280}, {80, 40});
    return picker;
  }
  // Gives null for a maid the picker does not list; the obelisk test relies on that for a keeper.
  MaidPortraitButtonBehaviour* Button(MaidSelectCanvasBehaviour* picker, const char* name) {
    return picker->GetMaidPortraitButton(Key(name));
  }
  // The maid must be listed, because the button is dereferenced without a check. An unpicked maid
  // gives 0.
  static int Number(MaidSelectCanvasBehaviour* picker, const char* name) {
    return picker->GetMaidPortraitButton(Key(name))->SelectionNumber();
  }
};

// A screen that takes the squad back.
class SquadScreen : public engine::Behaviour, public IMaidEntryReceiver {
  VESTREL_OBJECT(SquadScreen, engine::Behaviour)
 public:
  // Each hand-back is appended and none replaced, so a test can check both how often the picker
  // called and what it passed.
  void SetMaidEntryPortraits(const std::vector<std::string>& keys) override {
    handed.push_back(keys);
  }
  std::vector<std::vector<std::string>> handed;
};
VESTREL_TYPE(SquadScreen) {}

TEST_F(PickerTest, PicksAreNumberedGapsCloseAndTheLimitHolds) {
  auto* picker = MakePicker<MaidSelectCanvasBehaviour>();
  picker->gameObject()->SetActive(true);
  ASSERT_EQ(picker->maidPortraitButtonBehaviours.size(), ROSTER.size());
  picker->SlotClicked(Button(picker, "ALPHA"));
  picker->SlotClicked(Button(picker, "BRAVO"));
  picker->SlotClicked(Button(picker, "CHARLIE"));
  EXPECT_EQ(Number(picker, "ALPHA"), 1);
  EXPECT_EQ(Number(picker, "BRAVO"), 2);
  EXPECT_EQ(Number(picker, "CHARLIE"), 3);
  // Tapping a picked maid again drops her and closes the gap: ALPHA 1, BRAVO 2, CHARLIE 3 becomes
  // ALPHA 1, CHARLIE 2.
  picker->SlotClicked(Button(picker, "BRAVO"));
  EXPECT_EQ(Number(picker, "ALPHA"), 1);
  EXPECT_EQ(Number(picker, "CHARLIE"), 2);
  EXPECT_EQ(Number(picker, "BRAVO"), 0);
  EXPECT_EQ(Button(picker, "BRAVO")->selectionNumberText->text(), "");

  // Fills the five places: ALPHA 1, CHARLIE 2, BRAVO 3, DELTA 4, ECHO 5. The next tap meets a full
  // squad.
  for (const char* name : {"BRAVO", "DELTA", "ECHO"}) picker->SlotClicked(Button(picker, name));
  picker->SlotClicked(Button(picker, "FOXTROT"));
  EXPECT_EQ(Number(picker, "FOXTROT"), 0) << "a sixth tap changes nothing";
  EXPECT_EQ(picker->selectedMaidPortraitButtons.size(), 5u);
  // Dropping DELTA moves ECHO from 4 to 5's neighbour below, leaving 5 free, so the same tap on
  // FOXTROT that was refused before now takes it.
  picker->SlotClicked(Button(picker, "DELTA"));
  picker->SlotClicked(Button(picker, "FOXTROT"));
  EXPECT_EQ(Number(picker, "FOXTROT"), 5);

  // The room-maid picker's limit of eight.
  picker->MAX_SELECTABLE_MAIDS = 8;
  // Raising the limit on a live picker keeps the five picks; these three taken after them fill
  // places 6 to 8.
  for (const char* name : {"DELTA", "GOLF", "HOTEL"}) picker->SlotClicked(Button(picker, name));
  EXPECT_EQ(picker->selectedMaidPortraitButtons.size(), 8u);
  std::vector<int> numbers;
  for (const auto& b : picker->maidPortraitButtonBehaviours)
    numbers.push_back(b->SelectionNumber());
  // The portraits are not in pick order, so the numbers are sorted before comparing. A duplicate
  // or a gap would then break the 1 to 8 run.
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "unequal numbers 1 to 8";
}

TEST_F(PickerTest, TheStagePickerRestoresTheLastSquadAndHandsItBack) {
  // Has to be in place before the picker's first frame, which is when the squad is restored. The
  // order ECHO, ALPHA, GOLF is neither roster nor EXP order, so only true pick order can pass.
  MyInfo::MyMaids->SetLastSquad(false, {Key("ECHO"), Key("ALPHA"), Key("GOLF")});
  auto* picker = MakePicker<StageSelectSceneMaidSelectCanvas>();
  auto* screen = GameObject::Create("StageSelect")->AddComponent<SquadScreen>();
  GameObject* stageBack = UiFactory::CreateElement(canvas, "StageBack", {0, 0}, {10, 10});
  // Starts hidden so that the check after the back click proves the picker switched it on.
  stageBack->SetActive(false);
  picker->stageSelectCanvas = screen;
  picker->selectStageBackButton = stageBack;
  picker->gameObject()->SetActive(true);
  EXPECT_TRUE(picker->selectedMaidPortraitButtons.empty()) << "restored on the first frame";
  engine.Step();
  EXPECT_EQ(picker->PickedKeys(),
            (std::vector<std::string>{Key("ECHO"), Key("ALPHA"), Key("GOLF")}));
  // The re-sort shows them first in pick order, then the others by EXP (the default criterion).
  std::vector<std::string> shown = Shown(picker->maidPanel.Get());
  // An assertion that stops the test, because the lines below read the first four entries and
  // would run out of range on a shorter list.
  ASSERT_EQ(shown.size(), ROSTER.size());
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 3), picker->PickedKeys());
  // HOTEL has the largest EXP among the maids not picked, so she leads the rest.
  EXPECT_EQ(shown[3], Key("HOTEL"));

  picker->backButton->Click();
  EXPECT_FALSE(picker->gameObject()->activeSelf());
  EXPECT_TRUE(stageBack->activeSelf());
  ASSERT_EQ(screen->handed.size(), 1u);
  EXPECT_EQ(screen->handed[0], picker->PickedKeys());
  // Opening and closing again hands the same keys; the portraits are not rebuilt.
  picker->gameObject()->SetActive(true);
  // A frame runs after reopening as well, so a restore that added the squad a second time would
  // show in the keys handed back.
  engine.Step();
  picker->backButton->Click();
  ASSERT_EQ(screen->handed.size(), 2u);
  EXPECT_EQ(screen->handed[1], screen->handed[0]);
  EXPECT_EQ(picker->maidPortraitButtonBehaviours.size(), ROSTER.size());
}

TEST_F(PickerTest, TheObeliskPickerLeavesOutKeepersAndChallengeFillsTheCarrier) {
  // Keepers are recorded by maid id while the pickers work with name keys, hence the lookup.
  MyInfo::obeliskKeeperMaids = {{1, 1, 3, MyInfo::MyMaids->GetMaidId(Key("BRAVO"))}};
  auto floor = std::make_unique<ObeliskFloorDataModel>();
  // An earlier run left a carrier on the holder: it is overwritten.
  SceneData::Carrier<ObeliskSceneData>().maids = {Key("HOTEL")};
  auto* picker = MakePicker<ObeliskLobbyMaidSelectBehaviour>();
  picker->challengeButton = UiFactory::CreateButton(picker->gameObject(), "Go", "", {0, 0}, {9, 9});
  // The picker and later the carrier refer to this same floor object, which stays owned by the
  // test and must outlive their use of it.
  picker->Set(floor.get());
  picker->gameObject()->SetActive(true);
  engine.Step();
  EXPECT_EQ(picker->GetMaidPortraitButton(Key("BRAVO")), nullptr) << "a keeper is not listed";
  EXPECT_EQ(picker->maidPortraitButtonBehaviours.size(), ROSTER.size() - 1);
  EXPECT_FALSE(picker->challengeButton->interactable());
  picker->SlotClicked(Button(picker, "GOLF"));
  picker->SlotClicked(Button(picker, "ALPHA"));
  EXPECT_TRUE(picker->challengeButton->interactable());
  // Emptying the squad again must switch the button back off, so its state has to be updated on
  // removal as well as on picking.
  picker->SlotClicked(Button(picker, "GOLF"));
  picker->SlotClicked(Button(picker, "ALPHA"));
  EXPECT_FALSE(picker->challengeButton->interactable());
  // GOLF is picked before ALPHA although the roster lists ALPHA first, which lets the carrier
  // check below tell pick order from roster order.
  picker->SlotClicked(Button(picker, "GOLF"));
  picker->SlotClicked(Button(picker, "ALPHA"));

  picker->Challenge();
  GameObject* holder = GameObject::Find(SceneData::HOLDER_NAME);
  ASSERT_NE(holder, nullptr);
  auto* data = holder->GetComponent<ObeliskSceneData>();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->floor.Get(), floor.get());
  EXPECT_EQ(data->maids, (std::vector<std::string>{Key("GOLF"), Key("ALPHA")}));
  // The carrier that was already on the holder must be reused: a second component beside it could
  // leave a reader with the old HOTEL squad.
  EXPECT_EQ(holder->GetComponents<ObeliskSceneData>().size(), 1u);
  // The back button only hides; the pick stays.
  picker->backButton->Click();
  EXPECT_EQ(picker->selectedMaidPortraitButtons.size(), 2u);
  // The holder is looked up by name, so one left behind could be found by a later test.
  engine::Destroy(holder);
}

TEST_F(PickerTest, TheEntryRowShowsOneImagePerKey) {
  // The portrait is stored under Alpha but the row is given MAID_ALPHA_NAME, so the sprite check
  // below passes only if the key is converted to that form for the lookup.
  LoadedData::Portraits["Alpha"] = fullStar;
  std::vector<engine::Ref<engine::Image>> images;
  for (int i = 0; i < 5; ++i)
    images.emplace_back(
        UiFactory::CreateImage(canvas, "Entry", {0, 0}, {10, 10}, engine::Color::white()));
  MaidEntryPortraitsHandler row(nullptr, images);
  row.SetMaidEntryPortraits({Key("ALPHA"), Key("BRAVO")});
  EXPECT_TRUE(images[0]->gameObject()->activeSelf());
  EXPECT_EQ(images[0]->sprite(), fullStar);
  EXPECT_TRUE(images[1]->gameObject()->activeSelf());
  // Two keys for five images: the surplus images are switched off, not left blank.
  for (int i = 2; i < 5; ++i) EXPECT_FALSE(images[i]->gameObject()->activeSelf());
  // A missing portrait raises one alert and does not drop the maid: her image stays on and she
  // still counts in maidEntry.
  EXPECT_EQ(boxes.alerts, (std::vector<std::string>{MaidEntryPortraitsHandler::NO_PORTRAIT_ALERT}))
      << "BRAVO has no portrait";
  EXPECT_EQ(row.maidEntry.size(), 2u);
}

// ---- dispatch picker

class MissionView : public engine::Behaviour, public IDispatchMissionView {
  VESTREL_OBJECT(MissionView, engine::Behaviour)
 public:
  // Returns whatever mission points to at the time of the call, so a test changes missions by
  // assigning the field and opening the picker again.
  DispatchDataModel* MissionDataModel() const override { return mission; }
  void OnDispatchStarted(const std::vector<std::string>& keys) override { started.push_back(keys); }
  DispatchDataModel* mission = nullptr;
  std::vector<std::vector<std::string>> started;
};
VESTREL_TYPE(MissionView) {}

class DispatchPickerTest : public PortraitsTest {
 protected:
  void SetUp() override {
    PortraitsTest::SetUp();
    GameObject* object = UiFactory::CreateElement(canvas, "DispatchPicker", {0, 0}, {800, 600});
    // Inactive while its fields are filled in; the component is activated only once the panel,
    // texts, button and sorter are all set.
    object->SetActive(false);
    // A child separate from the picker's object, so the panel can be hidden and shown while the
    // component itself stays active.
    pickerPanel = UiFactory::CreateElement(object, "Panel", {0, 0}, {800, 600});
    pickerPanel->SetActive(false);
    picker = object->AddComponent<DispatchMaidSelectBehaviour>();
    picker->maidPanel = UiFactory::CreateElement(pickerPanel, "Maids", {0, 0}, {800, 500});
    picker->maidPortraitButton = portraitTemplate;
    picker->dispatchButton = UiFactory::CreateButton(pickerPanel, "Go", "", {0, 0}, {9, 9});
    picker->selectedMembersText = UiFactory::CreateText(pickerPanel, "Picked", "", {0, 0}, {9, 9});
    picker->requiredMembersText = UiFactory::CreateText(pickerPanel, "Needed", "", {0, 0}, {9, 9});
    // The colour the picked count returns to when it matches the requirement; otherwise the count
    // is shown in red.
    picker->requiredMembersTextColor = engine::Color::white();
    picker->noMaidText = UiFactory::CreateElement(pickerPanel, "NoMaid", {0, 0}, {9, 9});
    picker->maidSortHandler = object->AddComponent<MaidPortraitsSorter>();
    object->SetActive(true);
    view = GameObject::Create("Mission")->AddComponent<MissionView>();
    view->mission = &mission;
  }
  std::vector<std::string> Listed() const { return Keys(picker->maidPortraitButtonBehaviours); }

  // Shared with the view by address, so filling in its fields in a test is enough for the picker
  // to see them. Requirements must be set before the picker is opened.
  DispatchDataModel mission;
  GameObject* pickerPanel = nullptr;
  DispatchMaidSelectBehaviour* picker = nullptr;
  MissionView* view = nullptr;
};

TEST_F(DispatchPickerTest, EligibilityFollowsLevelGradeJobAndRunningDispatches) {
  auto level = [](int64_t exp) { return Vestrel::Common::Logics::Utility::GetLevel(exp); };
  // Computed from ALPHA's 9000 EXP instead of written as a number, so the boundary cases stay on
  // her exact level if the level curve changes. They still need BRAVO's 4000 EXP to fall below
  // that level and DELTA's 20000 to lie above it.
  const uint32_t alphaLevel = level(9000);
  struct Case {
    const char* what;
    uint32_t requiredLevel, requiredGrade;
    JobEnum job;
    std::vector<std::string> expected;  // roster order
  };
  // Level and grade are minimums: requiring grade 4 still admits HOTEL with grade 6. JobEnum::none
  // accepts every job. The cases move one requirement at a time, and the first and second sit on
  // either side of ALPHA's level.
  const Case cases[] = {
      {"exactly ALPHA's level, any job, grade 4",
       alphaLevel,
       4,
       JobEnum::none,
       {Key("ALPHA"), Key("DELTA"), Key("HOTEL")}},
      {"one level above ALPHA", alphaLevel + 1, 4, JobEnum::none, {Key("DELTA"), Key("HOTEL")}},
      {"grade 6 only", 1, 6, JobEnum::none, {Key("ECHO"), Key("BRAVO"), Key("HOTEL")}},
      {"fighters", 1, 4, JobEnum::fighter, {Key("CHARLIE"), Key("DELTA")}},
  };
  // Set directly because CapableMaids is called here without opening the picker. It points to the
  // fixture's mission, so the changes made in the loop take effect without setting it again.
  picker->dispatchDataModel = &mission;
  for (const Case& c : cases) {
    mission.requiredLevel = c.requiredLevel;
    mission.requiredBirthGrade = c.requiredGrade;
    mission.requiredJob = c.job;
    mission.requiredMaidCount = 1;
    EXPECT_EQ(picker->CapableMaids(), c.expected) << c.what;
  }
  // A maid away on any running dispatch is never listed.
  MyInfo::MyDispatches =
      std::make_shared<Client::MyDispatches>(std::vector<Client::Models::Dispatch>{});
  MyInfo::MyDispatches->DispatchStarted("DISPATCH_MINE",
                                        {MyInfo::MyMaids->GetMaidId(Key("DELTA"))});
  // Returns to the first case's requirements, which the loop has overwritten. DELTA was eligible
  // there, so her absence now can only come from the running dispatch.
  mission.requiredLevel = alphaLevel;
  mission.requiredBirthGrade = 4;
  mission.requiredJob = JobEnum::none;
  EXPECT_EQ(picker->CapableMaids(), (std::vector<std::string>{Key("ALPHA"), Key("HOTEL")}));
}

TEST_F(DispatchPickerTest, ExactlyTheRequiredCountEnablesTheDispatch) {
  mission.requiredLevel = 1;
  mission.requiredBirthGrade = 4;
  mission.requiredJob = JobEnum::none;
  mission.requiredMaidCount = 3;
  picker->SelectMaidsToDispatch(view);
  EXPECT_TRUE(pickerPanel->activeSelf());
  EXPECT_EQ(Listed().size(), ROSTER.size());
  EXPECT_EQ(Listed()[0], Key("HOTEL")) << "largest EXP first";
  EXPECT_EQ(picker->requiredMembersText->text(), "/3");
  EXPECT_FALSE(picker->dispatchButton->interactable());
  // Taps go through the listed portraits, so a name that the picker does not list is silently
  // ignored.
  auto tap = [&](const char* name) {
    for (const auto& b : picker->maidPortraitButtonBehaviours)
      if (b->MaidKey() == Key(name)) picker->SlotClicked(b.Get());
  };
  tap("ALPHA");
  tap("BRAVO");
  // Two of three picked: the count turns red and the button stays off until the number matches
  // exactly.
  EXPECT_EQ(picker->selectedMembersText->text(), "2");
  EXPECT_EQ(picker->selectedMembersText->color(), engine::Color::red());
  EXPECT_FALSE(picker->dispatchButton->interactable());
  tap("CHARLIE");
  EXPECT_EQ(picker->selectedMembersText->color(), engine::Color::white());
  EXPECT_TRUE(picker->dispatchButton->interactable());
  tap("DELTA");
  EXPECT_EQ(picker->dispatchEntry.size(), 3u) << "a fourth tap changes nothing";
  // Removing BRAVO leaves ALPHA and CHARLIE, and ECHO then joins at the end. The keys handed to
  // the view must therefore read ALPHA, CHARLIE, ECHO.
  tap("BRAVO");
  EXPECT_FALSE(picker->dispatchButton->interactable());
  tap("ECHO");
  picker->dispatchButton->Click();
  EXPECT_FALSE(pickerPanel->activeSelf());
  ASSERT_EQ(view->started.size(), 1u);
  EXPECT_EQ(view->started[0],
            (std::vector<std::string>{Key("ALPHA"), Key("CHARLIE"), Key("ECHO")}));

  // Reopening for another mission clears the picks and lists that mission's maids.
  DispatchDataModel other;
  other.requiredLevel = 1;
  other.requiredBirthGrade = 6;
  other.requiredJob = JobEnum::none;
  other.requiredMaidCount = 1;
  view->mission = &other;
  picker->SelectMaidsToDispatch(view);
  // A frame runs before the children are counted, so portraits whose removal waits for the end of
  // the frame are gone. Eight were shown before; only the grade 6 maids ECHO, BRAVO and HOTEL
  // remain.
  engine.Step();
  EXPECT_TRUE(picker->dispatchEntry.empty());
  EXPECT_EQ(Listed().size(), 3u);
  EXPECT_EQ(picker->maidPanel->transform()->childCount(), 3) << "the old portraits are gone";
  EXPECT_FALSE(picker->noMaidText->activeSelf());
  // No maid in the roster is above grade 6, so nobody qualifies. The picker is opened again
  // because the list is rebuilt on opening, and the empty result must show the notice that was
  // hidden a moment ago.
  other.requiredBirthGrade = 7;
  picker->SelectMaidsToDispatch(view);
  EXPECT_TRUE(picker->noMaidText->activeSelf());
  EXPECT_TRUE(Listed().empty());
}

}  // namespace
}  // namespace collectiontest
