// The scene "ManageMaids" against the stand-in server over loopback HTTP, with the sample
// content's catalogue and the seeded account: a level-up, a skill level, an overclock, a chip
// equipped, upgraded and taken off, a skin worn and taken off, each through the scene's own
// panels, end with caches that equal a fresh snapshot; a refused lock puts the toggle back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <thread>
#include <tuple>

#include "client/net/Request.h"
#include "client/net/controllers/GameController.h"
#include "client/ui/TabButton.h"
#include "client/ui/UISpineViewBehaviour.h"
#include "collection/ChipPanels.h"
#include "collection/ChipSlots.h"
#include "collection/MaidGrowthPanels.h"
#include "collection/ManageMaids.h"
#include "collection/ManageMaidsTools.h"
#include "collection/SkinPanels.h"
#include "data/definitions/PurchaseDataModels.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneFile.h"
#include "tests/collection/StandInFixture.h"

namespace collectiontest {
namespace {

using Client::Controllers::GameController;
using Client::Utils::Request;

class ManageMaidsStandInTest : public SignedInOnStandIn<CollectionTest> {
 protected:
  ManageMaidsStandInTest() : SignedInOnStandIn("guest-manage") {}

  void SetUp() override {
    SignedInOnStandIn::SetUp();
    if (HasFatalFailure()) return;
    engine::SceneFile::Install();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(ManageMaidsManager::SCENE));
    manager = GameObject::Find("Canvas/ManageMaids")->GetComponent<ManageMaidsManager>();
    ASSERT_NE(manager, nullptr);
    popup = manager->manageMaidsPopupBehaviour.Get();
    ASSERT_NE(popup, nullptr);
  }

  // The overlay is shown when a call starts (and again for a quest report): down means done.
  bool Settled() {
    return StepUntil([] { return LoadingCanvasBehaviour::count == 0; });
  }
  template <typename T>
  T* Panel(const char* name) {
    engine::Transform* t = popup->transform()->Find(name);  // finds inactive panels too
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
  }
  void Open(const std::string& maidKey) {
    for (const auto& button : manager->maidPortraitButtonBehaviours)
      if (button->MaidKey() == maidKey) return manager->SlotClicked(button.Get());
    FAIL() << "no portrait of " << maidKey;
  }
  void Press(engine::Component* component, const char* child) {
    engine::Transform* t = component->transform()->Find(child);
    ASSERT_NE(t, nullptr) << child;
    auto* button = t->gameObject()->GetComponent<engine::Button>();
    ASSERT_TRUE(button->interactable()) << child;
    button->Click();
  }
  Client::MaidInstantiationData& Maid(const std::string& key) {
    return *MyInfo::MyMaids->GetMaidInstantiationData(key);
  }

  ManageMaidsManager* manager = nullptr;
  ManageMaidsPopupBehaviour* popup = nullptr;
};

std::map<std::string, uint32_t> Counts(const std::vector<Client::MyInventory::Item>& items) {
  std::map<std::string, uint32_t> counts;
  for (const auto& item : items) counts[item.type] = item.count;
  return counts;
}

using ChipRow = std::tuple<int64_t, std::string, bool, uint32_t, uint32_t>;
std::set<ChipRow> Chips(const std::vector<Vestrel::Chip>& chips) {
  std::set<ChipRow> rows;
  for (const auto& c : chips) rows.insert({c.id, c.type, c.isLocked, c.upgradeCount, c.exp});
  return rows;
}

using MaidRow = std::tuple<std::string, int64_t, uint32_t, uint32_t, uint32_t, uint32_t,
                           std::array<int64_t, 10>, std::string>;
std::set<MaidRow> Maids(const std::vector<Client::MaidInstantiationData>& maids) {
  std::set<MaidRow> rows;
  for (const auto& m : maids)
    rows.insert({m.unit->unitKey, m.exp, m.upgradeCount, m.passiveLevel(), m.activeLevel(),
                 m.ultimateLevel(), m.chipSlots, m.skinName});
  return rows;
}

TEST_F(ManageMaidsStandInTest, EveryGrowthStepThroughTheSceneEndsEqualToAFreshSnapshot) {
  const std::string key = "MAID_BREE_NAME";  // level 1, no overclock, no chips
  Open(key);
  ASSERT_TRUE(popup->gameObject()->activeSelf());
  EXPECT_EQ(popup->maidKey(), key);
  const int32_t silver0 = MyInfo::Wallet->Silver;

  // Level-up: two advanced reports, 4000 EXP for 4000 silver.
  auto* levelUp = Panel<MaidLevelUpPanelBehaviour>("LevelUpPanel");
  levelUp->GetComponent<PanelOpener>()->Open();
  ItemSlotBehaviour* advanced = nullptr;
  for (ItemSlotBehaviour* slot : levelUp->Slots())
    if (slot->itemType == "MATERIAL_ADVANCEDBATTLEREPORT") advanced = slot;
  ASSERT_NE(advanced, nullptr);
  const std::string report = advanced->itemType;  // the tiles go when the panel closes
  const uint32_t reports = MyInfo::Inventory->GetNonProperItemQuantity(report);
  advanced->OnClick();
  levelUp->IncreaseUsedQuantity(1);
  levelUp->IncreaseUsedQuantity(1);
  Press(levelUp, "Confirm");
  EXPECT_TRUE(levelUp->callUnderWay());
  levelUp->LevelUp();  // a second tap during the call sends nothing
  ASSERT_TRUE(Settled());
  EXPECT_FALSE(levelUp->gameObject()->activeSelf());
  EXPECT_EQ(Maid(key).exp, 4000);
  EXPECT_EQ(MyInfo::Wallet->Silver, silver0 - 4000);
  EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity(report), reports - 2);

  // Skill level-up: the passive skill from its level.
  auto* skill = Panel<SkillLevelUpPanelBehaviour>("SkillPanel");
  const uint32_t passive = Maid(key).passiveLevel();
  popup->transform()
      ->Find("Right/StatsPage/Passive")
      ->gameObject()
      ->GetComponent<engine::Button>()
      ->Click();
  ASSERT_TRUE(skill->gameObject()->activeSelf());
  EXPECT_EQ(skill->currentLevel, passive);
  Press(skill, "Confirm");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Maid(key).passiveLevel(), passive + 1);
  EXPECT_EQ(popup->passiveLevel, passive + 1);

  // Overclock: the chip page opens on the new fifth slot.
  auto* overclock = Panel<OverclockPanelBehaviour>("OverclockPanel");
  overclock->GetComponent<PanelOpener>()->Open();
  Press(overclock, "Confirm");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Maid(key).upgradeCount, 1u);
  EXPECT_TRUE(popup->transform()->Find("Right/ChipsPage")->gameObject()->activeSelf());
  EXPECT_EQ(ChipsetSlotBehaviour::lastEffectTrigger, ChipsetSlotBehaviour::UNLOCK_SLOT);
  ASSERT_GE(popup->chipsetSlots.size(), 5u);
  EXPECT_TRUE(popup->chipsetSlots[4]->button->interactable());

  // Equip into slot 4 (the one the overclock opened).
  ChipsetSlotBehaviour* slot = popup->chipsetSlots[4].Get();
  slot->OnClick();
  auto* picker = Panel<SelectChipPanelBehaviour>("SelectChipPanel");
  ASSERT_TRUE(picker->gameObject()->activeSelf());
  ChipItemSlotBehaviour* pick = nullptr;
  for (ChipItemSlotBehaviour* tile : picker->Tiles()) {
    const ChipDataModel* d = LoadedData::FindChipData(tile->itemType);
    if (tile->eSlotState == ItemSlotBehaviour::ESlotState::normal && d &&
        d->arcane == ChipDataModel::Arcane::minor && tile->chip()->upgradeCount < d->stars &&
        !tile->chip()->isLocked)
      pick = tile;
  }
  ASSERT_NE(pick, nullptr);
  const int64_t chipId = pick->chipId;
  pick->OnClick();
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Maid(key).chipSlots[4], chipId);
  EXPECT_TRUE(MyInfo::Inventory->GetChipFromID(chipId)->isEquipped);
  EXPECT_EQ(ChipsetSlotBehaviour::lastEffectTrigger, ChipsetSlotBehaviour::CHIP_EQUIP);
  ASSERT_NE(popup->chipsetSlots[4]->Chip(), nullptr);

  // Upgrade it with the first material offered.
  popup->chipsetSlots[4]->OnClick();
  auto* chipPanel = Panel<ChipPanelBehaviour>("ChipPanel");
  ASSERT_TRUE(chipPanel->gameObject()->activeSelf());
  EXPECT_EQ(chipPanel->chip.id, chipId);
  Press(chipPanel, "Upgrade");
  auto* upgrade = Panel<UpgradeChipPanelBehaviour>("UpgradeChipPanel");
  ASSERT_TRUE(upgrade->gameObject()->activeSelf());
  std::vector<ChipItemSlotBehaviour*> materials = upgrade->Tiles();
  ASSERT_FALSE(materials.empty());
  const int64_t materialId = materials.front()->chipId;
  materials.front()->OnClick();
  const uint32_t expected = upgrade->expectedNumberOfUpgradeCount;
  const uint32_t added = upgrade->expToBeAdded;
  const int32_t silverBefore = MyInfo::Wallet->Silver;
  const uint32_t cost = upgrade->totalSilverCost;
  Press(upgrade, "Confirm");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(MyInfo::Inventory->GetChipFromID(materialId), nullptr);
  EXPECT_EQ(MyInfo::Inventory->GetChipFromID(chipId)->upgradeCount, expected);
  EXPECT_GT(added, 0u);
  EXPECT_EQ(MyInfo::Wallet->Silver, silverBefore - static_cast<int32_t>(cost));
  EXPECT_EQ(ChipsetSlotBehaviour::lastEffectTrigger, ChipsetSlotBehaviour::CHIP_UPGRADE);
  EXPECT_EQ(ChipsetSlotBehaviour::lastEffectSound, ChipsetSlotBehaviour::UPGRADE_SOUND);

  // Take it off again.
  popup->chipsetSlots[4]->OnClick();
  Press(chipPanel, "Unequip");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Maid(key).chipSlots[4], 0);
  EXPECT_FALSE(MyInfo::Inventory->GetChipFromID(chipId)->isEquipped);
  EXPECT_EQ(popup->chipsetSlots[4]->Chip(), nullptr);

  // A skin: Akina wears her winter skin, then her own look again.
  const std::string akina = "MAID_AKINA_NAME";
  popup->BackButton();
  Open(akina);
  auto* skins = Panel<ChangeSkinPanelBehaviour>("SkinPanel");
  EXPECT_TRUE(GameObject::Find("Canvas/Popup/Left/Buttons/Skin")
                  ->GetComponent<engine::Button>()
                  ->interactable());
  skins->GetComponent<PanelOpener>()->Open();
  ASSERT_EQ(skins->Slots().size(), 1u);  // nothing worn: no default slot
  EXPECT_FALSE(skins->setButton->interactable());
  skins->Slots()[0]->OnClick();
  Press(skins, "Confirm");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Maid(akina).skinName, "SKIN_AKINA_WINTER");
  EXPECT_TRUE(MyInfo::MySkins->MaidWearsSkin(akina));
  EXPECT_TRUE(popup->uiSpineViewBehaviour->gameObject()->activeSelf());
  skins->GetComponent<PanelOpener>()->Open();
  ASSERT_EQ(skins->Slots().size(), 1u);  // the default slot; the worn skin is not listed
  EXPECT_EQ(skins->Slots()[0]->itemType, "");
  skins->Slots()[0]->OnClick();
  Press(skins, "Confirm");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Maid(akina).skinName, "");
  EXPECT_FALSE(MyInfo::MySkins->MaidWearsSkin(akina));
  EXPECT_TRUE(popup->maidImage->gameObject()->activeSelf());

  EXPECT_TRUE(boxes.boxes.empty())
      << boxes.boxes.front().errorCode << " " << boxes.boxes.front().message;
  GameController::Total fresh = Snapshot();
  Client::MyMaids freshMaids(fresh.maids);
  EXPECT_EQ(Maids(freshMaids.TotalPlayerMaids), Maids(MyInfo::MyMaids->TotalPlayerMaids));
  EXPECT_EQ(Counts(fresh.items), Counts(MyInfo::Inventory->items));
  EXPECT_EQ(Chips(fresh.chips), Chips(MyInfo::Inventory->chips));
  EXPECT_EQ(Client::MyWallet(fresh.user).Silver, MyInfo::Wallet->Silver);
}

TEST_F(ManageMaidsStandInTest, ARefusedLockPutsTheToggleBackAndOfflineTakesTheOverlayDown) {
  Open("MAID_YIRGACHEFFE_NAME");
  GameObject::Find("Canvas/Popup/Tabs/ChipsTab")->GetComponent<Client::UI::TabButton>()->Click();
  ChipsetSlotBehaviour* filled = nullptr;
  for (const auto& slot : popup->chipsetSlots)
    if (slot->Chip() && !slot->Chip()->isLocked) filled = slot.Get();
  ASSERT_NE(filled, nullptr);
  filled->OnClick();
  auto* chipPanel = Panel<ChipPanelBehaviour>("ChipPanel");
  ASSERT_TRUE(chipPanel->gameObject()->activeSelf());
  EXPECT_FALSE(chipPanel->lockToggle->isOn());

  // Refused (an id the server does not know): the toggle shows the chip's flag again.
  const int64_t id = chipPanel->chip.id;
  chipPanel->chip.id = 987654321;
  chipPanel->lockToggle->SetIsOn(true);
  EXPECT_EQ(LoadingCanvasBehaviour::count, 1);
  ASSERT_TRUE(Settled());
  EXPECT_FALSE(chipPanel->lockToggle->isOn());
  EXPECT_EQ(chipPanel->toggleImage->sprite(), chipPanel->unlockedSprite.Get());
  EXPECT_EQ(boxes.boxes.size(), 1u);
  EXPECT_FALSE(MyInfo::Inventory->GetChipFromID(id)->isLocked);

  // Offline: the failure comes at the start; the overlay shown before it is down again.
  chipPanel->chip.id = id;
  client->SetReachability([](const std::string&) { return false; });
  chipPanel->lockToggle->SetIsOn(true);
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);
  EXPECT_FALSE(chipPanel->callUnderWay());
  EXPECT_FALSE(chipPanel->lockToggle->isOn());
  client->SetReachability(nullptr);

  // Accepted.
  chipPanel->lockToggle->SetIsOn(true);
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(MyInfo::Inventory->GetChipFromID(id)->isLocked);
  EXPECT_TRUE(chipPanel->chip.isLocked);
}

// Two faults mended: a refused skill level shows its box (it was only logged), and a level-up
// the server accepted is mirrored even when the local report count ran short meanwhile (the
// stack clamped at 0 and the panel closed, so no second level-up can be sent).
TEST_F(ManageMaidsStandInTest, ARefusedSkillLevelShowsItsBoxAndAShortReportCountIsStillMirrored) {
  const std::string ellan = "MAID_ELLAN_NAME";  // passive level 10 on the server
  Open(ellan);
  Maid(ellan).SetPassiveLevel(3);  // a stale cache: the panel lets the step through
  popup->Show(ellan);
  auto* skill = Panel<SkillLevelUpPanelBehaviour>("SkillPanel");
  const int32_t silver = MyInfo::Wallet->Silver;
  popup->transform()
      ->Find("Right/StatsPage/Passive")
      ->gameObject()
      ->GetComponent<engine::Button>()
      ->Click();
  Press(skill, "Confirm");
  ASSERT_TRUE(Settled());
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_NE(boxes.boxes[0].message.find("MAX_LEVEL"), std::string::npos) << boxes.boxes[0].message;
  EXPECT_EQ(Maid(ellan).passiveLevel(), 3u);
  EXPECT_EQ(MyInfo::Wallet->Silver, silver);
  EXPECT_TRUE(skill->gameObject()->activeSelf());
  EXPECT_TRUE(skill->upgradeButton->interactable());

  const std::string bree = "MAID_BREE_NAME";
  popup->BackButton();
  Open(bree);
  auto* levelUp = Panel<MaidLevelUpPanelBehaviour>("LevelUpPanel");
  levelUp->GetComponent<PanelOpener>()->Open();
  ItemSlotBehaviour* elementary = nullptr;
  for (ItemSlotBehaviour* slot : levelUp->Slots())
    if (slot->itemType == "MATERIAL_ELEMENTARYBATTLEREPORT") elementary = slot;
  ASSERT_NE(elementary, nullptr);
  elementary->OnClick();
  for (int i = 0; i < 3; ++i) levelUp->IncreaseUsedQuantity(1);
  Press(levelUp, "Confirm");
  // Meanwhile the local stack shrinks to one.
  const uint32_t owned =
      MyInfo::Inventory->GetNonProperItemQuantity("MATERIAL_ELEMENTARYBATTLEREPORT");
  MyInfo::Inventory->RemoveItem("MATERIAL_ELEMENTARYBATTLEREPORT", owned - 1);
  ASSERT_TRUE(Settled());
  EXPECT_EQ(boxes.alerts.back(), MaidLevelUpPanelBehaviour::NOT_ENOUGH_ITEM_ALERT);
  EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity("MATERIAL_ELEMENTARYBATTLEREPORT"), 0u);
  EXPECT_EQ(Maid(bree).exp, 300);
  EXPECT_FALSE(levelUp->gameObject()->activeSelf());
}

// A skin offer: usable while not owned and the paid garnets cover the price (free ones never
// count); the checks after the dialog; buying with exactly the price leaves 0.
TEST_F(ManageMaidsStandInTest, ASkinOfferIsPaidWithPaidGarnetsOnly) {
  PurchaseSkinDataModel offer;
  offer.skinType = "SKIN_YUKI_FESTIVAL";
  offer.maidType = "MAID_YUKI_NAME";
  offer.price = 1500;  // the sample skin offer's price, which the stand-in charges
  ASSERT_TRUE(MyInfo::MyMaids->HasUnit(offer.maidType));
  ASSERT_FALSE(MyInfo::MySkins->HasSkin(offer.skinType));
  MyInfo::Wallet->PaidGarnet = 1499;
  MyInfo::Wallet->FreeGarnet = 100000;
  ASSERT_TRUE(server->service()
                  .database()
                  .Exec("UPDATE users SET paid_garnet = 1500, free_garnet = 100000")
                  .ok());
  GameObject* o = UiFactory::CreateElement(GameObject::Find("Canvas"), "Offer", {0, 0}, {100, 40});
  o->SetActive(false);
  auto* button = o->AddComponent<engine::Button>();
  auto* buy = o->AddComponent<BuySkinButtonBehaviour>();
  buy->purchaseSkinDataModel = &offer;
  o->SetActive(true);
  EXPECT_FALSE(button->interactable());
  MyInfo::Wallet->PaidGarnet = 1500;
  Client::MyWallet::propertyChanged().Invoke();
  EXPECT_TRUE(button->interactable());
  button->Click();
  EXPECT_EQ(boxes.dialogs.back(), BuySkinButtonBehaviour::DIALOG);
  buy->Buy();  // "yes"
  ASSERT_TRUE(Settled());
  EXPECT_TRUE(MyInfo::MySkins->HasSkin(offer.skinType));
  EXPECT_EQ(MyInfo::Wallet->PaidGarnet, 0);
  EXPECT_EQ(MyInfo::Wallet->FreeGarnet, 100000);
  const Client::MyWallet charged(Snapshot().user);  // the stand-in took the same price
  EXPECT_EQ(charged.PaidGarnet, 0);
  EXPECT_EQ(charged.FreeGarnet, 100000);
  EXPECT_EQ(boxes.alerts.back(), BuySkinButtonBehaviour::PURCHASED_ALERT);
  EXPECT_FALSE(button->interactable());
  buy->Buy();
  EXPECT_EQ(boxes.alerts.back(), BuySkinButtonBehaviour::ALREADY_HAVE_ALERT);
  offer.maidType = "MAID_NOBODY_NAME";
  offer.skinType = "SKIN_NOBODY";
  buy->Buy();
  EXPECT_EQ(boxes.alerts.back(), BuySkinButtonBehaviour::NO_CHARACTER_ALERT);
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);
}

}  // namespace
}  // namespace collectiontest
