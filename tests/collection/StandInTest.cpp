// The inventory screen against the stand-in server over loopback HTTP, with the sample content's
// catalogue and the seeded account: use, open, lock and a grade disassembly end with caches that
// equal a fresh snapshot; the loading overlay is down after a success, a refusal and an offline
// start, and stays up (one request only) while no reply comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <thread>
#include <tuple>

#include "client/net/Request.h"
#include "client/net/controllers/GameController.h"
#include "client/ui/Localizer.h"
#include "collection/ChipSorter.h"
#include "collection/MaidPortraitsSorter.h"
#include "collection/MaidSelectCanvasBehaviour.h"
#include "collection/SortButton.h"
#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneFile.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "engine/ui/Dropdown.h"
#include "tests/collection/StandInFixture.h"

namespace collectiontest {
namespace {

using Client::Controllers::GameController;
using Client::Utils::Request;

class StandInTest : public SignedInOnStandIn<CollectionTest> {
 protected:
  StandInTest() : SignedInOnStandIn("guest-collection") {}

  void PointAt(const std::string& url) {
    engine::Settings::Global().Set(engine::build::SERVER_URL_SETTING, url);
  }
};

std::map<std::string, uint32_t> ItemCounts(const std::vector<Client::MyInventory::Item>& items) {
  std::map<std::string, uint32_t> counts;
  for (const auto& item : items) counts[item.type] = item.count;
  return counts;
}

using ChipRow = std::tuple<int64_t, std::string, bool, uint32_t>;
std::set<ChipRow> ChipRows(const std::vector<Vestrel::Chip>& chips) {
  std::set<ChipRow> rows;
  for (const auto& chip : chips)
    rows.insert({chip.id, chip.type, chip.isLocked, chip.upgradeCount});
  return rows;
}

TEST_F(StandInTest, UseOpenLockAndDisassembleLeaveTheCachesEqualToAFreshSnapshot) {
  InventoryScreen screen = BuildInventoryScreen();
  auto settled = [&] {
    return !screen.popup->callUnderWay() && !screen.manager->disassemblyUnderWay() &&
           LoadingCanvasBehaviour::count == 0;
  };
  const int32_t commandPower = MyInfo::Wallet->CommandPower;
  const int32_t garnets = MyInfo::Wallet->FreeGarnet;

  // Use a command-power refill.
  Tile(screen.manager->consumablesPanel.Get(), "CONSUMABLE_CP_BOXOFDONUTS")->OnClick();
  screen.popup->useButton->Click();
  EXPECT_EQ(LoadingCanvasBehaviour::count, 1);
  ASSERT_TRUE(StepUntil(settled));
  EXPECT_EQ(MyInfo::Wallet->CommandPower, commandPower + 50);

  // Open the starter package: its garnets, tickets and refills arrive with the server's ids.
  Tile(screen.manager->consumablesPanel.Get(), "PACKAGEIAP_STARTER")->OnClick();
  screen.popup->useButton->Click();
  ASSERT_TRUE(StepUntil(settled));
  EXPECT_EQ(MyInfo::Wallet->FreeGarnet, garnets + 300);
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().message;

  // Lock an unlocked chip.
  ChipItemSlotBehaviour* unlocked = nullptr;
  for (ChipItemSlotBehaviour* tile : screen.manager->ChipTiles())
    if (!tile->chip()->isLocked) unlocked = tile;
  ASSERT_NE(unlocked, nullptr);
  unlocked->OnClick();
  screen.popup->lockToggle->SetIsOn(true);
  ASSERT_TRUE(StepUntil(settled));
  EXPECT_TRUE(unlocked->chip()->isLocked);
  EXPECT_EQ(unlocked->lockImage->sprite(), lockedSprite);

  // Disassemble every unlocked one-star chip.
  const int32_t silver = MyInfo::Wallet->Silver;
  size_t oneStar = 0;
  for (ChipItemSlotBehaviour* tile : screen.manager->ChipTiles()) {
    const Vestrel::Chip* chip = tile->chip();
    if (!chip->isLocked && LoadedData::FindChipData(chip->type)->stars == 1) ++oneStar;
  }
  ASSERT_GT(oneStar, 0u);
  screen.manager->DisassembleChipGroup(1);
  ASSERT_TRUE(StepUntil(settled));
  EXPECT_EQ(MyInfo::Wallet->Silver, silver + static_cast<int32_t>(100 * oneStar));

  GameController::Total fresh = Snapshot();
  EXPECT_EQ(ItemCounts(fresh.items), ItemCounts(MyInfo::Inventory->items));
  EXPECT_EQ(ChipRows(fresh.chips), ChipRows(MyInfo::Inventory->chips));
  Client::MyWallet wallet(fresh.user);
  EXPECT_EQ(wallet.Silver, MyInfo::Wallet->Silver);
  EXPECT_EQ(wallet.FreeGarnet, MyInfo::Wallet->FreeGarnet);
  EXPECT_EQ(wallet.PaidGarnet, MyInfo::Wallet->PaidGarnet);
  EXPECT_EQ(wallet.CommandPower, MyInfo::Wallet->CommandPower);
}

TEST_F(StandInTest, TheOverlayIsDownAfterSuccessRefusalAndOfflineAndUpWhileNoReplyComes) {
  InventoryScreen screen = BuildInventoryScreen();
  auto use = [&](const char* key) {
    Tile(screen.manager->consumablesPanel.Get(), key)->OnClick();
    screen.popup->useButton->Click();
  };
  // Success.
  use("CONSUMABLE_SILVER_1000");
  ASSERT_TRUE(StepUntil([&] { return !screen.popup->callUnderWay(); }));
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);

  // Refusal: the cache's id is not the server's; nothing changes and the popup stays.
  Client::MyInventory::Item* item = nullptr;
  for (auto& owned : MyInfo::Inventory->items)
    if (owned.type == "CONSUMABLE_GARNET_50") item = &owned;
  ASSERT_NE(item, nullptr);
  const int64_t id = item->id;
  item->id = 987654321;
  const uint32_t before = item->count;
  const int32_t garnets = MyInfo::Wallet->FreeGarnet;
  use("CONSUMABLE_GARNET_50");
  ASSERT_TRUE(StepUntil([&] { return !screen.popup->callUnderWay(); }));
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity("CONSUMABLE_GARNET_50"), before);
  EXPECT_EQ(MyInfo::Wallet->FreeGarnet, garnets);
  EXPECT_TRUE(screen.popup->gameObject()->activeSelf());
  item->id = id;

  // Offline: the handler runs at the start; the overlay shown before it is taken down.
  client->SetReachability([](const std::string&) { return false; });
  use("CONSUMABLE_GARNET_50");
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);
  EXPECT_FALSE(screen.popup->callUnderWay());
  client->SetReachability(nullptr);

  // No reply: the overlay stays while the call waits, and a second tap sends nothing.
  engine::testing::LoopbackHttpServer silent;
  silent.Route("POST", "/api/Item/Use", {.status = 200, .body = "", .delaySeconds = 30});
  PointAt(silent.Url(""));
  use("CONSUMABLE_GARNET_50");
  screen.popup->useButton->Click();
  ASSERT_TRUE(StepUntil([&] { return silent.RequestCount() >= 1; }));
  for (int i = 0; i < 20; ++i) engine.Step();
  EXPECT_EQ(silent.RequestCount(), 1u);
  EXPECT_EQ(LoadingCanvasBehaviour::count, 1);
  engine::Destroy(screen.popup->gameObject());  // leaving the screen cancels the call
  engine.Step();
}

// The scene file "Inventory" with the ui bundle's templates: every owned item and unequipped chip
// gets its tile, the chips after the fixed first child in chip order, and a tap opens the popup.
TEST_F(StandInTest, TheInventorySceneListsThePossessionsAndOpensThePopup) {
  engine::SceneFile::Install();
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow(InventoryManager::SCENE));
  auto* screen = GameObject::Find("Inventory")->GetComponent<InventoryManager>();
  ASSERT_NE(screen, nullptr);
  size_t unequipped = 0;
  for (const Vestrel::Chip& chip : MyInfo::Inventory->chips) unequipped += chip.isEquipped ? 0 : 1;
  std::vector<ChipItemSlotBehaviour*> chips = screen->ChipTiles();
  EXPECT_EQ(chips.size(), unequipped);
  for (size_t i = 0; i + 1 < chips.size(); ++i)
    EXPECT_LE(ChipSorter::Compare(*chips[i], *chips[i + 1]), 0) << i;
  size_t tiles = InventoryManager::Tiles(screen->consumablesPanel.Get()).size() +
                 InventoryManager::Tiles(screen->materialsPanel.Get()).size() +
                 InventoryManager::Tiles(screen->maidCoresPanel.Get()).size();
  EXPECT_EQ(tiles, MyInfo::Inventory->items.size());
  ASSERT_FALSE(chips.empty());
  // Every tile shows its item's or chip's picture.
  for (ChipItemSlotBehaviour* chip : chips) {
    ASSERT_NE(chip->itemImage->sprite(), nullptr) << chip->itemType;
    EXPECT_EQ(chip->itemImage->sprite(), LoadedData::FindChipData(chip->itemType)->thumbnail.Get());
  }
  for (engine::GameObject* panel :
       {screen->consumablesPanel.Get(), screen->materialsPanel.Get(), screen->maidCoresPanel.Get()})
    for (ItemSlotBehaviour* tile : InventoryManager::Tiles(panel))
      EXPECT_NE(tile->PictureChild()->sprite(), nullptr) << tile->itemType;
  // Opening a package plays "packageOpen" on the screen's own sound source.
  ItemDescriptionPopupBehaviour* opener = screen->itemDescriptionPopupBehaviour.Get();
  ASSERT_NE(opener, nullptr);
  EXPECT_NE(opener->transform()->parent()->gameObject()->GetComponent<engine::AudioSource>(),
            nullptr);
  EXPECT_TRUE(LoadedData::uiBundle->LoadAsset<engine::AudioClip>(
      ItemDescriptionPopupBehaviour::PACKAGE_OPEN_SOUND));
  chips.front()->OnClick();
  ItemDescriptionPopupBehaviour* popup = screen->itemDescriptionPopupBehaviour.Get();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  EXPECT_EQ(popup->title->text(), ChipName(chips.front()->itemType));
  EXPECT_TRUE(popup->lockToggle->gameObject()->activeSelf());
  popup->transform()->Find("Close")->gameObject()->GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(popup->gameObject()->activeSelf());

  // A grade button opens the confirmation with its grade; confirming closes it.
  GameObject::Find("Canvas/Grades/Grade1")->GetComponent<engine::Button>()->Click();
  auto* confirm = GameObject::Find("Canvas/GradeConfirm")
                      ->GetComponent<ChipGroupDisassemblyConfirmPopupBehaviour>();
  EXPECT_EQ(confirm->stars, 1u);
  ASSERT_TRUE(confirm->confirmationPanel->activeSelf());
  confirm->confirmButton->Click();
  EXPECT_FALSE(confirm->confirmationPanel->activeSelf());
  EXPECT_TRUE(screen->disassemblyUnderWay());
  ASSERT_TRUE(StepUntil([&] { return !screen->disassemblyUnderWay(); }));
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().message;
}

// The developer scene of the stage picker: the portrait template from the ui bundle, the squad
// remembered for the run restored as picks 1 to 3 on the first frame and shown first.
TEST_F(StandInTest, TheSquadPickerSceneRestoresThreePicksAndShowsThemFirst) {
  engine::SceneFile::Install();
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("SquadPickerThreePicks"));
  engine.StepFrames(2);
  auto* picker =
      GameObject::Find("Canvas/Picker")->GetComponent<StageSelectSceneMaidSelectCanvas>();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->maidPortraitButtonBehaviours.size(), MyInfo::MyMaids->TotalPlayerMaids.size());
  const std::vector<std::string> picked = picker->PickedKeys();
  ASSERT_EQ(picked.size(), 3u);
  EXPECT_EQ(picked, MyInfo::MyMaids->LastSquad);
  engine::Transform* panel = picker->maidPanel->transform();
  for (int i = 0; i < 3; ++i) {
    auto* button = panel->GetChild(i)->gameObject()->GetComponent<MaidPortraitButtonBehaviour>();
    EXPECT_EQ(button->MaidKey(), picked[static_cast<size_t>(i)]);
    EXPECT_EQ(button->selectionNumberText->text(), std::to_string(i + 1));
  }

  // The sort dropdown: its four choices translated, each passed on to the picker's sorter.
  auto* dropdown = GameObject::Find("Canvas/Picker/Sort")->GetComponent<engine::Dropdown>();
  ASSERT_NE(dropdown, nullptr);
  ASSERT_EQ(dropdown->options().size(), 4u);
  for (const auto& option : dropdown->options())
    EXPECT_TRUE(!option.text.empty() && !option.text.starts_with("MAID_SORT_")) << option.text;
  auto* sorter = GameObject::Find("Canvas/Picker")->GetComponent<MaidPortraitsSorter>();
  dropdown->SetValue(3);
  EXPECT_EQ(sorter->maidSortCriteria(), MaidSortCriteria::abc);
  std::vector<std::string> names;
  for (const auto& button : sorter->maidPortraitButtonBehaviours())
    names.push_back(Localizer::KeyToTerm(button->MaidKey()).value_or(button->MaidKey()));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), MaidPortraitsSorter::NameBefore));
  dropdown->SetValue(1);
  EXPECT_EQ(sorter->maidSortCriteria(), MaidSortCriteria::birthGrade);
  EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().message;
}

}  // namespace
}  // namespace collectiontest
