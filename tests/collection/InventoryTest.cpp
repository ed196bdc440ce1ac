// The inventory screen's tiles, the description popup, item use and package credit, and chip
// disassembly, with the server's answers handed in directly (the stand-in test runs the calls).
#include <gtest/gtest.h>

#include "client/state/QuestManager.h"
#include "client/ui/Localizer.h"
#include "client/ui/YouveGotBehaviour.h"
#include "collection/ChipSorter.h"
#include "collection/InventoryManager.h"
#include "collection/ItemDescriptionPopupBehaviour.h"
#include "collection/ItemUse.h"
#include "collection/PanelCloser.h"
#include "collection/SimpleItemUseBehaviour.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/Toggle.h"
#include "tests/collection/CollectionFixture.h"

namespace collectiontest {
namespace {

using Client::Controllers::ItemController;

// Checks the inventory screen and its helpers by calling handlers and server callbacks directly
// and then reading the shared state. A test first fills the MyInfo cache, then builds the screen,
// whose tiles come from that cache; tapping a tile fills the description popup, and a callback on
// the popup or the manager then changes wallet, inventory and tiles. The definitions and the
// starting wallet come from SetUp, so expected totals are that wallet plus the credited amount.
// Tests that need no screen call ItemUse, the quick-use panel or the panel closer on their own.
class InventoryTest : public CollectionTest {
 protected:
  // The base fixture is set up first, then definitions and wallet are added. The inventory and the
  // screen are left to the test, because what the tiles show depends on the cache at the moment
  // the screen is built.
  void SetUp() override {
    CollectionTest::SetUp();
    AddChipDefinition("CHIP_CUPS_3", 3);
    AddChipDefinition("CHIP_WANDS_5", 5);
    AddChipDefinition("CHIP_FOOL", 6);
    AddChipDefinition("CHIP_SWORDS_1", 1);
    cp = AddItemDefinition<ConsumableItem>("CONSUMABLE_CP_BOXOFDONUTS", ItemCategory::consumables);
    cp->increasedCommandPower = 50;
    at = AddItemDefinition<ConsumableItem>("CONSUMABLE_AT_BUNDLE", ItemCategory::consumables);
    // This amount is credited as arena tickets, not command power: the AT fragment of the key
    // decides the currency, while the field only supplies the number 5.
    at->increasedCommandPower = 5;
    garnet = AddItemDefinition<GarnetItem>("CONSUMABLE_GARNET_100", ItemCategory::consumables);
    garnet->quantity = 100;
    silver = AddItemDefinition<SilverItem>("CONSUMABLE_SILVER_1000", ItemCategory::consumables);
    silver->quantity = 1000;
    AddItemDefinition<PackageIAPItemDataModel>("PACKAGEIAP_STARTER", ItemCategory::consumables);
    AddItemDefinition<MaterialItem>("MATERIAL_MAIDCORE", ItemCategory::material);
    AddItemDefinition<MaterialItem>("MAIDCORE_ALPHA", ItemCategory::material);
    AddItemDefinition<MaterialItem>("MATERIAL_ELEMENTARYBATTLEREPORT", ItemCategory::material);
    // The start is 1000 silver and 50 command power. Later totals build on it, for example 50 + 50
    // = 100 after one box of donuts and 1000 + 500 = 1500 after the package.
    MakeWallet(1000, 50);
  }

  // Call this after MakeInventory and before touching popup or notice; those two pointers stay
  // null until it has run.
  InventoryManager* BuildScreen() {
    InventoryScreen screen = BuildInventoryScreen();
    popup = screen.popup;
    notice = screen.notice;
    return screen.manager;
  }

  // The defaults give an unlocked, unequipped chip, which is the kind that gets a tile and may be
  // disassembled; a test sets the flags only when it needs an exception.
  static Vestrel::Chip MakeChip(int64_t id, const char* type, uint32_t upgrades,
                                bool locked = false, bool equipped = false) {
    Vestrel::Chip chip;
    chip.id = id;
    chip.type = type;
    chip.upgradeCount = upgrades;
    chip.isLocked = locked;
    chip.isEquipped = equipped;
    return chip;
  }

  // Reads the ids back from the tiles rather than from the cache, so it shows what the screen
  // displays and in which order.
  static std::vector<int64_t> ChipOrder(InventoryManager* screen) {
    std::vector<int64_t> ids;
    for (ChipItemSlotBehaviour* tile : screen->ChipTiles()) ids.push_back(tile->chipId);
    return ids;
  }

  ConsumableItem* cp = nullptr;
  ConsumableItem* at = nullptr;
  GarnetItem* garnet = nullptr;
  SilverItem* silver = nullptr;
  ItemDescriptionPopupBehaviour* popup = nullptr;
  YouveGotBehaviour* notice = nullptr;
};

TEST_F(InventoryTest, EachItemGoesToItsPanel) {
  MakeInventory({}, {});
  InventoryManager* screen = BuildScreen();
  struct Case {
    const char* key;
    GameObject* panel;
  };
  // The category alone does not pick the panel: MATERIAL_MAIDCORE and MAIDCORE_ALPHA are both of
  // category material, yet only the second goes to the maid cores. Containing the word MAIDCORE is
  // not enough either. A chip gets null, since its tiles are handled apart from items.
  const Case cases[] = {
      {"CONSUMABLE_CP_BOXOFDONUTS", screen->consumablesPanel.Get()},
      {"PACKAGEIAP_STARTER", screen->consumablesPanel.Get()},
      {"MATERIAL_MAIDCORE", screen->materialsPanel.Get()},
      {"MAIDCORE_ALPHA", screen->maidCoresPanel.Get()},
      {"MATERIAL_ELEMENTARYBATTLEREPORT", screen->materialsPanel.Get()},
      {"CHIP_FOOL", nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(screen->GetTransform(LoadedData::FindItemData(c.key)), c.panel) << c.key;
}

// Chips are sorted by grade, highest first, then by upgrade count, highest first. Chip 12 (grade
// 5, no upgrades) leads, then 13 (grade 3, two upgrades), then 11 (grade 3, one upgrade), although
// 11 was given first. Chip 14 has the highest grade, 6, but is equipped and so gets no tile.
TEST_F(InventoryTest, TheScreenListsItemsAndUnequippedChipsInChipOrder) {
  MakeInventory({{1, 7, "CONSUMABLE_CP_BOXOFDONUTS", 3},
                 {2, 7, "MAIDCORE_ALPHA", 20},
                 {3, 7, "UNKNOWN_THING", 1}},
                {MakeChip(11, "CHIP_CUPS_3", 1), MakeChip(12, "CHIP_WANDS_5", 0),
                 MakeChip(13, "CHIP_CUPS_3", 2), MakeChip(14, "CHIP_FOOL", 6, false, true)});
  InventoryManager* screen = BuildScreen();
  EXPECT_EQ(ChipOrder(screen), (std::vector<int64_t>{12, 13, 11})) << "5/0, 3/2, 3/1; no equipped";
  // Child 0 of the chips panel is the row of grade buttons, so a chip's index in ChipTiles() is
  // not its child index in the panel.
  EXPECT_EQ(screen->chipsPanel->transform()->GetChild(0)->gameObject()->name(), "GradeButtons");
  ItemSlotBehaviour* donuts = Tile(screen->consumablesPanel.Get(), "CONSUMABLE_CP_BOXOFDONUTS");
  ASSERT_NE(donuts, nullptr);
  EXPECT_EQ(donuts->CountChild()->text(), "3");
  EXPECT_FALSE(donuts->isChip);
  ASSERT_NE(Tile(screen->maidCoresPanel.Get(), "MAIDCORE_ALPHA"), nullptr);
  ChipItemSlotBehaviour* wands = screen->ChipTiles()[0];
  EXPECT_TRUE(wands->isChip);
  EXPECT_EQ(wands->countText->text(), "");
  EXPECT_EQ(wands->lockImage->sprite(), unlockedSprite);

  // Count texts: below 1 empty; the package row shows 0.
  donuts->SetItemSlot(screen, "CONSUMABLE_CP_BOXOFDONUTS", nullptr, 0);
  EXPECT_EQ(donuts->countText->text(), "");
  donuts->SetSelection(ItemSlotBehaviour::ESlotState::disabled);
  EXPECT_EQ(donuts->eSlotState, ItemSlotBehaviour::ESlotState::disabled);
}

// ItemQuantityChanged receives only a key and takes the count from the cache, so the cache must be
// changed before the call. A count falling from 3 to 2 rewrites the text, one falling from 1 to 0
// hides the tile but keeps the object, and a new item gets a tile at the end of its panel. A key
// without an item raises an alert.
TEST_F(InventoryTest, CountUpdatesLowerHideAndAddTiles) {
  MakeInventory({{1, 7, "CONSUMABLE_CP_BOXOFDONUTS", 3}, {2, 7, "CONSUMABLE_AT_BUNDLE", 1}}, {});
  InventoryManager* screen = BuildScreen();
  GameObject* consumables = screen->consumablesPanel.Get();
  MyInfo::Inventory->RemoveItem("CONSUMABLE_CP_BOXOFDONUTS", 1);
  screen->ItemQuantityChanged("CONSUMABLE_CP_BOXOFDONUTS");
  EXPECT_EQ(Tile(consumables, "CONSUMABLE_CP_BOXOFDONUTS")->CountChild()->text(), "2");
  MyInfo::Inventory->RemoveItem("CONSUMABLE_AT_BUNDLE", 1);
  screen->ItemQuantityChanged("CONSUMABLE_AT_BUNDLE");
  EXPECT_FALSE(Tile(consumables, "CONSUMABLE_AT_BUNDLE")->gameObject()->activeSelf());
  MyInfo::Inventory->AddNonProperItem("CONSUMABLE_SILVER_1000", 9, 2);
  screen->ItemQuantityChanged("CONSUMABLE_SILVER_1000");
  ItemSlotBehaviour* added = Tile(consumables, "CONSUMABLE_SILVER_1000");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->transform()->GetSiblingIndex(), consumables->transform()->childCount() - 1);
  EXPECT_EQ(added->countText->text(), "2");
  screen->ItemQuantityChanged("NO_SUCH_ITEM");
  EXPECT_EQ(boxes.alerts.back(), InventoryManager::ITEM_NOT_EXIST);
}

// The key's fragment chooses the currency and the definition supplies the amount, provided it is
// of the matching kind. Where the two do not fit, ApplyEffect returns false, leaves the four
// balances alone and raises an alert.
TEST_F(InventoryTest, UseEffectsFollowTheKeyInPrecedence) {
  MakeInventory({}, {});
  struct Case {
    const char* key;
    const ItemDataModel* definition;
    int32_t commandPower, tickets, silver, garnets;
    bool credited;
  };
  // A key holding two fragments takes the first of the table: command power.
  auto* mixed = AddItemDefinition<SilverItem>("CONSUMABLE_CP_SILVER", ItemCategory::consumables);
  // Both amounts are set so that the result shows which one was read: 7 command power is credited
  // and the 300 silver is not.
  mixed->increasedCommandPower = 7;
  mixed->quantity = 300;
  const Case cases[] = {
      {"CONSUMABLE_CP_BOXOFDONUTS", cp, 50, 0, 0, 0, true},
      {"CONSUMABLE_AT_BUNDLE", at, 0, 5, 0, 0, true},
      {"CONSUMABLE_GARNET_100", garnet, 0, 0, 0, 100, true},
      {"CONSUMABLE_SILVER_1000", silver, 0, 0, 1000, 0, true},
      {"CONSUMABLE_CP_SILVER", mixed, 7, 0, 0, 0, true},
      // A definition not of the kind its key promises credits nothing.
      {"CONSUMABLE_SILVER_1000", cp, 0, 0, 0, 0, false},
      {"CONSUMABLE_LOLLIPOP", cp, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    // The balances go back to zero for each row, so the wallet afterwards equals that row's credit
    // alone. The alerts are cleared for the same reason, as the last check of the loop ties an
    // alert to a use that was not credited.
    MakeWallet(0, 0);
    MyInfo::Wallet->ArenaTicket = 0;
    MyInfo::Wallet->FreeGarnet = 0;
    boxes.alerts.clear();
    EXPECT_EQ(ItemUse::ApplyEffect(c.key, c.definition, nullptr), c.credited) << c.key;
    EXPECT_EQ(MyInfo::Wallet->CommandPower, c.commandPower) << c.key;
    EXPECT_EQ(MyInfo::Wallet->ArenaTicket, c.tickets) << c.key;
    EXPECT_EQ(MyInfo::Wallet->Silver, c.silver) << c.key;
    EXPECT_EQ(MyInfo::Wallet->FreeGarnet, c.garnets) << c.key;
    EXPECT_EQ(boxes.alerts.empty(), c.credited) << c.key;
  }
  // No cap: a full command power still takes the whole refill.
  MakeWallet(0, 500);
  ItemUse::ApplyEffect("CONSUMABLE_CP_BOXOFDONUTS", cp, nullptr);
  EXPECT_EQ(MyInfo::Wallet->CommandPower, 550);
}

TEST_F(InventoryTest, UsingTheLastPieceHidesItsTileAndClosesThePopup) {
  MakeInventory({{1, 7, "CONSUMABLE_CP_BOXOFDONUTS", 1}}, {});
  InventoryManager* screen = BuildScreen();
  ItemSlotBehaviour* tile = Tile(screen->consumablesPanel.Get(), "CONSUMABLE_CP_BOXOFDONUTS");
  // The tap must come before the callback, since it fills the popup with the item to be used. A
  // consumable shows the use button and hides the lock toggle, which belongs to chips.
  tile->OnClick();
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  EXPECT_TRUE(popup->useButton->gameObject()->activeSelf());
  EXPECT_FALSE(popup->lockToggle->gameObject()->activeSelf());
  int changes = 0;
  // The listener holds a reference to the local counter while the event outlives the test, so it
  // is removed at the end; otherwise a later wallet change would write to a dead variable.
  auto listener = Client::MyWallet::propertyChanged().Add([&] { ++changes; });
  popup->UseItemCallback("");
  EXPECT_EQ(MyInfo::Wallet->CommandPower, 100);
  EXPECT_FALSE(tile->gameObject()->activeSelf());
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(notice->amountText->text(), YouveGotBehaviour::AmountText(50));

  // A confirmed use the cache cannot take (the piece is gone locally): the server's use holds,
  // the effect is credited and the count stays at 0.
  popup->gameObject()->SetActive(true);
  popup->UseItemCallback("");
  EXPECT_EQ(MyInfo::Wallet->CommandPower, 150);
  EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity("CONSUMABLE_CP_BOXOFDONUTS"), 0u);
  Client::MyWallet::propertyChanged().Remove(listener);
}

// One reward of each outcome is opened: a stack that grows from 4 to 7, an item not owned before,
// a chip, silver, and a category the code does not know. The unknown one raises a single message
// box and does not keep the package from being counted down from 2 to 1.
TEST_F(InventoryTest, APackageCreditsEachRewardAndListsThemInOrder) {
  MakeInventory({{1, 7, "PACKAGEIAP_STARTER", 2}, {2, 7, "MATERIAL_ELEMENTARYBATTLEREPORT", 4}},
                {});
  InventoryManager* screen = BuildScreen();
  Tile(screen->consumablesPanel.Get(), "PACKAGEIAP_STARTER")->OnClick();
  int changes = 0;
  auto listener = Client::MyWallet::propertyChanged().Add([&] { ++changes; });
  auto reward = [](const char* category, const char* type, uint32_t count, int64_t id) {
    ItemController::OpenPackageReward r;
    // An empty category leaves the field at its default instead of assigning an empty string.
    if (*category) r.Category = category;
    r.Type = type;
    r.Count = count;
    r.rewardId = id;
    return r;
  };
  ItemController::OpenPackageResult result;
  result.rewards = {reward("Item", "MATERIAL_ELEMENTARYBATTLEREPORT", 3, 900),
                    reward("Item", "CONSUMABLE_AT_BUNDLE", 2, 901),
                    reward("Chip", "CHIP_WANDS_5", 1, 902), reward("Silver", "SILVER", 500, 0),
                    reward("Furniture", "FURNITURE_BED", 1, 903)};
  popup->OpenPackCallback(result);
  EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity("MATERIAL_ELEMENTARYBATTLEREPORT"), 7u);
  // The reward's id becomes the id of the newly owned item, so the cache can name it without a
  // fresh snapshot.
  EXPECT_EQ(MyInfo::Inventory->GetItemId("CONSUMABLE_AT_BUNDLE"), 901);
  ASSERT_NE(MyInfo::Inventory->GetChipFromID(902), nullptr);
  EXPECT_EQ(MyInfo::Wallet->Silver, 1500);
  EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity("PACKAGEIAP_STARTER"), 1u);
  EXPECT_EQ(changes, 2) << "the silver's own change, then one after all rewards";
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].message, ItemUse::UNKNOWN_REWARD_CATEGORY);
  EXPECT_EQ(
      Tile(screen->materialsPanel.Get(), "MATERIAL_ELEMENTARYBATTLEREPORT")->CountChild()->text(),
      "7");
  EXPECT_NE(Tile(screen->consumablesPanel.Get(), "CONSUMABLE_AT_BUNDLE"), nullptr) << "new tile";
  // Chip 902 is already in the cache at this point, but only the item panels were refreshed.
  EXPECT_EQ(ChipOrder(screen).size(), 0u) << "chips from a package wait for the next visit";
  EXPECT_FALSE(popup->gameObject()->activeSelf());
  Client::MyWallet::propertyChanged().Remove(listener);
}

TEST_F(InventoryTest, TheChipPopupShowsTheValueAndTheLockState) {
  MakeInventory({}, {MakeChip(21, "CHIP_CUPS_3", 3, true), MakeChip(22, "CHIP_FOOL", 0)});
  InventoryManager* screen = BuildScreen();
  std::vector<ChipItemSlotBehaviour*> tiles = screen->ChipTiles();
  ASSERT_EQ(tiles.size(), 2u);
  // The tile is looked up by id, so this test does not depend on the sort order.
  ChipItemSlotBehaviour* cups = tiles[0]->chipId == 21 ? tiles[0] : tiles[1];
  int lockEvents = 0;
  popup->lockToggle->onValueChanged().Add([&](bool) { ++lockEvents; });
  cups->OnClick();
  EXPECT_DOUBLE_EQ(popup->chipDescriptionValue, 5 + 2 * 3);
  EXPECT_EQ(popup->chipId, 21);
  EXPECT_FALSE(popup->useButton->gameObject()->activeSelf());
  EXPECT_TRUE(popup->lockToggle->isOn());
  EXPECT_EQ(lockEvents, 0) << "set without its event";
  EXPECT_FALSE(popup->disassembleButton->interactable()) << "a locked chip";
  EXPECT_EQ(popup->toggleImage->sprite(), lockedSprite);
  // The confirmation of a locked chip only closes the popup.
  popup->OnDisassembleConfirmButtonClicked();
  // The popup checks the lock again on confirmation, so a locked chip is not queued even when the
  // handler is reached without the disabled button.
  EXPECT_TRUE(screen->disassmbledChipIds.empty());
  EXPECT_FALSE(popup->gameObject()->activeSelf());

  // The lock callback mirrors the toggle in the chip and the tile.
  popup->gameObject()->SetActive(true);
  // The toggle is set silently so that LockCallback is the only step that carries the new state
  // into the chip, the tile and the disassemble button.
  popup->lockToggle->SetIsOnWithoutNotify(false);
  popup->LockCallback("");
  EXPECT_FALSE(MyInfo::Inventory->GetChipFromID(21)->isLocked);
  EXPECT_EQ(cups->lockImage->sprite(), unlockedSprite);
  EXPECT_TRUE(popup->disassembleButton->interactable());

  // The label's text directly followed by the third part; a two-part key shows only the label.
  EXPECT_EQ(ChipName("CHIP_FOOL"), Localizer::KeyToTerm("CHIP_FOOL_LABEL").value_or("?"));
  // CHIP_CUPS_3 splits into CHIP, CUPS and 3: the first two parts form the label key
  // CHIP_CUPS_LABEL, and the 3 is appended to its text without a space.
  EXPECT_EQ(ChipName("CHIP_CUPS_3"), Localizer::KeyToTerm("CHIP_CUPS_LABEL").value_or("?") + "3");
  EXPECT_EQ(popup->title->text(), ChipName("CHIP_CUPS_3"));
}

// The tiles stand in the order 34, 32, 33, 31. Grade 3 leaves out 34, the lock leaves out 32, and
// so 33 and 31 are taken. The callback credits 1000 silver for each, removes both from cache and
// screen, and reports the quest once for the whole batch, not once per chip.
TEST_F(InventoryTest, DisassemblingAGradeTakesTheUnlockedChipsAndRaisesOneQuest) {
  MakeInventory({}, {MakeChip(31, "CHIP_CUPS_3", 0), MakeChip(32, "CHIP_CUPS_3", 2, true),
                     MakeChip(33, "CHIP_CUPS_3", 1), MakeChip(34, "CHIP_WANDS_5", 0)});
  Client::QuestProgress progress;
  progress.guideQuestprogress["DISASSEMBLE_CHIP_ONCE_GUIDE"] = 0;
  Client::QuestManager::StaticDatas statics;
  statics["DISASSEMBLE_CHIP_ONCE_GUIDE"].QuestId = "DISASSEMBLE_CHIP_ONCE_GUIDE";
  statics["DISASSEMBLE_CHIP_ONCE_GUIDE"].MaxProgress = 1;
  // The quest stands at 0 of 1, so it can still progress. The manager must be in MyInfo before the
  // callback runs, because that is where the progress is raised.
  MyInfo::QuestManager = std::make_shared<Client::QuestManager>(progress, statics);
  int questEvents = 0;
  auto listener =
      Client::QuestEventHandler::questEvent().Add([&](const std::vector<std::string>& ids) {
        ++questEvents;
        EXPECT_EQ(ids, (std::vector<std::string>{"DISASSEMBLE_CHIP_ONCE_GUIDE"}));
      });
  InventoryManager* screen = BuildScreen();
  screen->DisassembleChipGroup(3);
  EXPECT_EQ(screen->disassmbledChipIds, (std::vector<int64_t>{33, 31}))
      << "in tile order, the locked one left out";
  screen->disassmbledChipIds = {33, 31};  // what the call carried (a stand-in-less run refuses it)
  screen->DisassmebleChipsCallback("");
  EXPECT_EQ(MyInfo::Wallet->Silver, 1000 + 2 * 1000);
  EXPECT_EQ(notice->amountText->text(), YouveGotBehaviour::AmountText(2000));
  EXPECT_EQ(ChipOrder(screen), (std::vector<int64_t>{34, 32}));
  EXPECT_EQ(MyInfo::Inventory->chips.size(), 2u);
  EXPECT_EQ(questEvents, 1);
  EXPECT_TRUE(screen->disassmbledChipIds.empty());
  Client::QuestEventHandler::questEvent().Remove(listener);

  // A grade without an eligible chip sends nothing.
  boxes.alerts.clear();
  // Grade 1 has a definition but no owned chip, so the request ends in an alert and no disassembly
  // is left under way. The alerts were cleared first because the whole list is compared.
  screen->DisassembleChipGroup(1);
  EXPECT_EQ(boxes.alerts, (std::vector<std::string>{InventoryManager::NO_CHIP_TO_DISASSEMBLE}));
  EXPECT_FALSE(screen->disassemblyUnderWay());
  // An id the cache lacks is skipped: no silver, no crash.
  screen->disassmbledChipIds = {999};
  screen->DisassmebleChipsCallback("");
  EXPECT_EQ(MyInfo::Wallet->Silver, 3000);
}

// Only the two AT items get tiles; the donuts are owned too but are of another kind. The use
// button stays disabled until a tile is picked, and picking a second tile returns the first to
// normal, so one selection at most is held.
TEST_F(InventoryTest, QuickUseListsOneKindAndPicksOneTile) {
  MakeInventory({{1, 7, "CONSUMABLE_CP_BOXOFDONUTS", 2},
                 {2, 7, "CONSUMABLE_AT_BUNDLE", 1},
                 {3, 7, "CONSUMABLE_AT_PACKAGE", 4}},
                {});
  AddItemDefinition<ConsumableItem>("CONSUMABLE_AT_PACKAGE", ItemCategory::consumables);
  SimpleItemUseBehaviour::itemSlot = ItemSlotTemplate();
  GameObject* object = UiFactory::CreateElement(canvas, "QuickUse", {0, 0}, {400, 300});
  // The object is inactive while the component is added and its fields are filled, so that the
  // panel builds its list only once the type, the items panel and the button are set.
  object->SetActive(false);
  auto* quick = object->AddComponent<SimpleItemUseBehaviour>();
  quick->consumableType = "AT";
  quick->itemsPanel = UiFactory::CreateElement(object, "Items", {0, 0}, {400, 200});
  quick->useButton = UiFactory::CreateButton(object, "Use", "", {0, 0}, {50, 20});
  object->SetActive(true);
  std::vector<ItemSlotBehaviour*> tiles = InventoryManager::Tiles(quick->itemsPanel.Get());
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0]->itemType, "CONSUMABLE_AT_BUNDLE");
  EXPECT_FALSE(quick->useButton->interactable());
  tiles[0]->OnClick();
  tiles[1]->OnClick();
  EXPECT_EQ(tiles[0]->eSlotState, ItemSlotBehaviour::ESlotState::normal);
  EXPECT_EQ(tiles[1]->eSlotState, ItemSlotBehaviour::ESlotState::selected);
  EXPECT_TRUE(quick->useButton->interactable());

  quick->consumableType = "";
  // Hiding and showing the object makes the panel list its items anew for the changed type, and
  // one engine step is run before the tiles are counted.
  object->SetActive(false);
  object->SetActive(true);
  engine.Step();
  EXPECT_TRUE(InventoryManager::Tiles(quick->itemsPanel.Get()).empty());
  // The tile template is a static member shared by all instances, so it is reset to keep this
  // test's object from reaching later tests.
  SimpleItemUseBehaviour::itemSlot = nullptr;
}

TEST_F(InventoryTest, APanelCloserHidesOrDestroysItsPanel) {
  // This local hides the fixture's popup member, which is null here because no screen is built.
  GameObject* popup = UiFactory::CreateElement(canvas, "Popup", {0, 0}, {10, 10});
  popup->AddComponent<PanelCloser>()->Close();
  EXPECT_FALSE(popup->activeSelf());
  // A Ref tests false once its object is destroyed, whereas a raw pointer would dangle and could
  // not be checked after the engine step.
  engine::Ref<GameObject> copy =
      UiFactory::CreateElement(canvas, "OpenPackagePanel", {0, 0}, {10, 10});
  auto* closer = copy->AddComponent<PanelCloser>();
  closer->destroy = true;
  closer->Close();
  engine.Step();
  EXPECT_FALSE(copy);
}

}  // namespace
}  // namespace collectiontest
