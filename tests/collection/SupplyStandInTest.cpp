// The supply screen against the stand-in server with the sample content and the seeded account:
// an offer bought to its limit (the next purchase refused), ten-pulls of both gacha for tickets
// and then for garnets, and the probability pictures. The caches equal a fresh snapshot after.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "client/net/controllers/GameController.h"
#include "collection/ProbabilityDisplay.h"
#include "collection/SupplyShop.h"
#include "data/definitions/PurchaseDataModels.h"
#include "engine/assets/AssetBundle.h"
#include "tests/collection/StandInFixture.h"
#include "tests/collection/SupplyFixture.h"

namespace collectiontest {
namespace {

using Client::Controllers::GameController;

// Both tests drive the real screen behaviours and step frames until the loading count is back at
// zero, then read what the client holds in MyInfo. The purchases and pulls build on one another
// inside the first test, so their order matters: the counts and the garnet total are checked
// against values read before the pulls start. The second test touches neither the wallet nor the
// inventory and follows one popup through its downloads.
class SupplyStandInTest : public SignedInOnStandIn<SupplyScreens> {
 protected:
  SupplyStandInTest() : SignedInOnStandIn("guest-supply") {}

  // Maps and sets take the order of the lists out of the comparison. Items are compared by type
  // and count, chips by id and type, and maids by id alone, so a difference in a maid's level
  // would not show here.
  void ExpectCachesEqualAFreshSnapshot() {
    GameController::Total fresh = Snapshot();
    std::map<std::string, uint32_t> items, cached;
    for (const auto& item : fresh.items) items[item.type] = item.count;
    for (const auto& item : MyInfo::Inventory->items) cached[item.type] = item.count;
    EXPECT_EQ(items, cached);
    std::set<std::pair<int64_t, std::string>> chips, cachedChips;
    for (const auto& chip : fresh.chips) chips.insert({chip.id, chip.type});
    for (const auto& chip : MyInfo::Inventory->chips) cachedChips.insert({chip.id, chip.type});
    EXPECT_EQ(chips, cachedChips);
    std::set<int64_t> maids, cachedMaids;
    for (const auto& maid : fresh.maids) maids.insert(maid.id);
    for (const auto& maid : MyInfo::MyMaids->TotalPlayerMaids) cachedMaids.insert(maid.id);
    EXPECT_EQ(maids, cachedMaids);
    // The snapshot goes through the client's own wallet and inventory classes, so both sides are
    // derived by the same rules. Free and paid garnets are compared separately, because an equal
    // total could hide a payment taken from the wrong kind.
    Client::MyWallet wallet(fresh.user);
    EXPECT_EQ(wallet.Silver, MyInfo::Wallet->Silver);
    EXPECT_EQ(wallet.FreeGarnet, MyInfo::Wallet->FreeGarnet);
    EXPECT_EQ(wallet.PaidGarnet, MyInfo::Wallet->PaidGarnet);
    Client::MyInventory inventory(fresh.items, fresh.chips, fresh.todaySilverItemPurchaseRecords,
                                  fresh.todayPaidGarnetItemPurchaseRecords);
    for (const char* offer : {"SUPPLY_SILVER_REPORTS", "SUPPLY_SILVER_CHIP_CUPS"})
      EXPECT_EQ(inventory.GetQuantityLimitedItemPurchaseHistory(offer),
                MyInfo::Inventory->GetQuantityLimitedItemPurchaseHistory(offer))
          << offer;
  }
};

template <typename T>
T* Offer(const char* name) {
  // A failed load becomes null, which lets a test assert on the pointer before it reads the
  // offer's price and limit.
  engine::Result<T*> offer = LoadedData::miscBundle->LoadAsset<T>(name);
  return offer ? offer.value() : nullptr;
}

TEST_F(SupplyStandInTest, OffersSellToTheirLimitAndBothGachaPullTenForTicketsThenGarnets) {
  GameObject* popupObject = UiFactory::CreateElement(canvas, "Confirm", {0, 0}, {400, 300});
  auto* popup = popupObject->AddComponent<PurchaseSilverItemConfirmPopupBehaviour>();
  // True means that the popup's call has ended and no loading canvas is counted, not that the
  // server sold anything. The refused purchase further down returns true as well and is recognised
  // by its alert box.
  auto buy = [&](const PurchaseSilverItemDataModel* offer) {
    popupObject->SetActive(true);
    popup->Set(offer);
    popup->BuyFree();
    return StepUntil([&] { return !popup->callUnderWay() && LoadingCanvasBehaviour::count == 0; });
  };
  // Buy to the limit; the stand-in refuses one more and nothing changes.
  auto* reports = Offer<PurchaseSilverItemDataModel>("SUPPLY_SILVER_REPORTS");
  ASSERT_NE(reports, nullptr);
  const int32_t silver = MyInfo::Wallet->Silver;
  for (uint32_t i = 0; i < reports->maxPurchaseCount; ++i) ASSERT_TRUE(buy(reports));
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(MyInfo::Wallet->Silver,
            silver - static_cast<int32_t>(reports->price * reports->maxPurchaseCount));
  ASSERT_TRUE(buy(reports));
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(MyInfo::Inventory->GetQuantityLimitedItemPurchaseHistory("SUPPLY_SILVER_REPORTS"),
            reports->maxPurchaseCount);
  // The chip offer: an owned chip.
  const size_t chips = MyInfo::Inventory->chips.size();
  ASSERT_TRUE(buy(Offer<PurchaseSilverItemDataModel>("SUPPLY_SILVER_CHIP_CUPS")));
  EXPECT_EQ(MyInfo::Inventory->chips.size(), chips + 1);
  EXPECT_EQ(MyInfo::Inventory->chips.back().type, "CHIP_CUPS_10");

  // Twenty tickets of each: two ten-pulls take them, the third takes garnets.
  MaidGachaScreen maid = BuildMaidGacha();
  ChipGachaScreen chip = BuildChipGacha();
  // The pull first waits for the server's reply, then taps through the result show with two frames
  // after each tap. The limit of twenty taps turns a show that does not end into a false return
  // instead of an endless loop.
  auto pullMaids = [&](bool tickets) {
    tickets ? maid.gacha->TicketGacha(10) : maid.gacha->Gacha(10);
    if (!StepUntil([&] { return LoadingCanvasBehaviour::count == 0; })) return false;
    for (int taps = 0; maid.gacha->busy() && taps < 20; ++taps) {
      maid.gacha->OnClick();
      engine.StepFrames(2);
    }
    return !maid.gacha->busy();
  };
  auto pullChips = [&](bool tickets) {
    tickets ? chip.gacha->TicketGacha(10) : chip.gacha->Gacha(10);
    if (!StepUntil([&] { return LoadingCanvasBehaviour::count == 0; })) return false;
    for (int taps = 0; chip.gacha->busy() && taps < 20; ++taps) {
      chip.gacha->OnClick();
      engine.StepFrames(2);
    }
    return !chip.gacha->busy();
  };
  const int64_t garnets = MyInfo::Wallet->TotalGarnet();
  // Calling rfind with position 0 matches at the start of the type and nowhere else. The shared
  // "MATERIAL_MAIDCORE" is therefore left out of the sum and is checked on its own.
  auto ownCores = [] {
    uint64_t sum = 0;
    for (const auto& item : MyInfo::Inventory->items)
      if (item.type.rfind("MAIDCORE_", 0) == 0) sum += item.count;
    return sum;
  };
  const uint64_t cores = ownCores();
  const uint32_t shared = MyInfo::Inventory->GetNonProperItemQuantity("MATERIAL_MAIDCORE");
  ASSERT_TRUE(pullMaids(true));
  ASSERT_TRUE(pullMaids(true));
  EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity(GachaMaidBehaviour::MAID_GACHA_TICKET), 0u);
  ASSERT_TRUE(pullMaids(false));
  // The starting total was read before the two ticket pulls, so this also shows that they cost no
  // garnets: the whole difference of 1600 belongs to the third pull. TotalGarnet is used so that
  // the split between free and paid does not matter here.
  EXPECT_EQ(MyInfo::Wallet->TotalGarnet(), garnets - 1600);
  // The seeded account owns every maid: thirty repeats, each her own cores.
  EXPECT_EQ(maid.gacha->markedImages().size(), 10u);
  EXPECT_GE(ownCores(), cores + 30 * 2) << "at least two cores a repeat";
  EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity("MATERIAL_MAIDCORE"), shared);
  const size_t owned = MyInfo::Inventory->chips.size();
  ASSERT_TRUE(pullChips(true));
  ASSERT_TRUE(pullChips(true));
  ASSERT_TRUE(pullChips(false));
  EXPECT_EQ(MyInfo::Inventory->chips.size(), owned + 30);
  // Both garnet pulls count from the same start: 1600 for the maids and 900 for the chips, 2500
  // together.
  EXPECT_EQ(MyInfo::Wallet->TotalGarnet(), garnets - 1600 - 900);
  EXPECT_EQ(boxes.boxes.size(), 1u) << "only the refused purchase";
  ExpectCachesEqualAFreshSnapshot();
}

TEST_F(SupplyStandInTest, TheProbabilityPicturesComeFromTheStorageHost) {
  GameObject* root = UiFactory::CreateElement(canvas, "Probability", {0, 0}, {10, 10});
  // The root stays inactive while the fields are filled in, and is switched on after that. The
  // display then has its panel and picture at hand when it starts, and the two checks after
  // activation expect both to be hidden.
  root->SetActive(false);
  auto* display = root->AddComponent<ProbabilityDisplay>();
  display->panel = UiFactory::CreateElement(canvas, "Panel", {0, 0}, {500, 400});
  display->blockImage = UiFactory::CreateElement(canvas, "Block", {0, 0}, {1280, 720});
  display->popupTitleLocalizeBehaviour = Localized(display->panel.Get(), "Title");
  display->probabilitiesImage = UiFactory::CreateImage(display->panel.Get(), "Picture", {0, 0},
                                                       {10, 10}, engine::Color::white());
  display->closeButton =
      UiFactory::CreateButton(display->panel.Get(), "Close", "", {0, 0}, {50, 20});
  root->SetActive(true);
  EXPECT_FALSE(display->panel->activeSelf());
  EXPECT_FALSE(display->probabilitiesImage->enabled());

  display->Show("maid");
  EXPECT_EQ(display->popupTitleLocalizeBehaviour->key, "MAID_PROBABILITIES_POPUP_TITLE");
  display->closeButton->Click();  // closing does not stop the download
  EXPECT_FALSE(display->panel->activeSelf());
  ASSERT_TRUE(StepUntil([&] { return display->probabilitiesImage->enabled(); }));
  engine::Sprite* maid = display->probabilitiesImage->sprite();
  ASSERT_NE(maid, nullptr);
  EXPECT_EQ(maid->pixelsPerUnit, 35);
  display->Show("chip");
  EXPECT_EQ(display->popupTitleLocalizeBehaviour->key, "CHIP_PROBABILITIES_POPUP_TITLE");
  // The picture is already enabled from the maid download, so enabled() could not tell when the
  // second one arrives. A changed sprite pointer does.
  ASSERT_TRUE(StepUntil([&] { return display->probabilitiesImage->sprite() != maid; }));
  EXPECT_TRUE(boxes.boxes.empty());

  display->Show("pickup");
  // No frame is stepped between the call and this check: an unknown type is refused at once,
  // without a download. The title keeps the key of the chip popup.
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].message, "Cannot find probability type");
  EXPECT_EQ(display->popupTitleLocalizeBehaviour->key, "CHIP_PROBABILITIES_POPUP_TITLE");
  // A failed download: the transport's text, the popup stays open.
  server->Stop();
  display->Show("maid");
  // The first box is still the one from the unknown type, so the failed download is awaited as the
  // second and read at index 1.
  ASSERT_TRUE(StepUntil([&] { return boxes.boxes.size() == 2; }));
  EXPECT_FALSE(boxes.boxes[1].errorCode.empty());
  EXPECT_TRUE(display->panel->activeSelf());
}

}  // namespace
}  // namespace collectiontest
