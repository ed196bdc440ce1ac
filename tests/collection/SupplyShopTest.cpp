// The supply shop's offer tiles and confirmation popups against a scripted server: limits, the
// balance check, what an accepted purchase writes, the quest report of a silver purchase, a chip
// offer, refusals and a second visit.
#include "client/state/QuestManager.h"
#include "collection/SupplyShop.h"
#include "data/definitions/PurchaseDataModels.h"
#include "tests/collection/SupplyFixture.h"

namespace collectiontest {
namespace {

// Borrowed pointers. BuildShop and Tile put everything under root, so destroying root removes the
// popups and the tiles together.
struct ShopScreen {
  GameObject* root = nullptr;
  PurchaseSilverItemConfirmPopupBehaviour* silverPopup = nullptr;
  PurchasePaidGarnetItemConfirmPopupBehaviour* garnetPopup = nullptr;
  ItemDescriptionPopupBehaviour* description = nullptr;
};

// Adds three offers to the supply fixture: a silver and a paid garnet offer for the same report,
// and a silver offer whose item is a chip. Sharing the report between currencies shows that limits
// belong to the offer and not to the item.
class SupplyShopTest : public SupplyTest {
 protected:
  void SetUp() override {
    SupplyTest::SetUp();
    report =
        AddItemDefinition<MaterialItem>("MATERIAL_ELEMENTARYBATTLEREPORT", ItemCategory::material);
    // The numbers are items per purchase, price and purchases allowed: 5 reports for 300 silver,
    // up to 3 times. The expected values in the tests are worked out from these, so a change here
    // has to be carried over to them.
    silverOffer = Offer<PurchaseSilverItemDataModel>("SUPPLY_SILVER_REPORTS", report, 5, 300, 3);
    garnetOffer =
        Offer<PurchasePaidGarnetItemDataModel>("SUPPLY_GARNET_REPORTS", report, 1, 100, 2);
    // CHIP_CUPS_3 is defined by SupplyTest::SetUp, which has to run first for this lookup to find
    // it.
    chipOffer = Offer<PurchaseSilverItemDataModel>(
        "SUPPLY_SILVER_CHIP", LoadedData::FindChipData("CHIP_CUPS_3"), 1, 200, 2);
  }

  // Works for either currency's model, since both have these five fields. Keep takes the owner and
  // the returned pointer is borrowed. T cannot be deduced and must be named in the call.
  template <typename T>
  T* Offer(const char* key, ItemDataModel* item, uint32_t count, uint32_t price, uint32_t max) {
    auto offer = std::make_unique<T>();
    offer->purchaseType = key;
    offer->itemDataModel = engine::Ref<ItemDataModel>(item);
    offer->itemCount = count;
    offer->price = price;
    offer->maxPurchaseCount = max;
    return Keep(std::move(offer));
  }

  // Swaps in a new inventory with this one silver record and no items, chips or paid garnet
  // records. Call it before adding anything to the inventory and before building the tiles that
  // read it. The count is not checked against the offer's limit.
  void Bought(const std::string& silverKey, uint32_t count) {
    Client::Models::Possessions::TodaySilverItemPurchaseRecord record;
    record.purchaseType = silverKey;
    record.count = count;
    MyInfo::Inventory = std::make_shared<Client::MyInventory>(
        std::vector<Client::MyInventory::Item>{}, std::vector<Vestrel::Chip>{},
        std::vector<Client::Models::Possessions::TodaySilverItemPurchaseRecord>{record},
        std::vector<Client::Models::Possessions::TodayPaidGarnetItemPurchaseRecord>{});
  }

  // The popup is returned inactive with its fields filled, so a test opens it through a tile or by
  // activating it by hand.
  template <typename Popup>
  Popup* BuildPopup(GameObject* parent, const char* name) {
    GameObject* object = UiFactory::CreateElement(parent, name, {0, 0}, {400, 300});
    object->SetActive(false);
    auto* popup = object->AddComponent<Popup>();
    popup->image =
        UiFactory::CreateImage(object, "Picture", {0, 0}, {50, 50}, engine::Color::white());
    popup->localizeBehaviour = Localized(object, "Question");
    popup->description = Localized(object, "Description");
    popup->priceText = UiFactory::CreateText(object, "Price", "", {0, 0}, {100, 20});
    engine::Button* buy = UiFactory::CreateButton(object, "Buy", "", {0, 0}, {80, 30});
    // The two popup classes name their buy button differently. The branch not taken is discarded
    // at compile time, so it may name a member that this Popup lacks.
    if constexpr (std::is_same_v<Popup, PurchaseSilverItemConfirmPopupBehaviour>)
      popup->buyFreeButton = buy;
    else
      popup->buyPaidGarnetItemButton = buy;
    return popup;
  }

  // The popups are built before any tile because Tile stores pointers to them. The root stays
  // active throughout.
  ShopScreen BuildShop() {
    ShopScreen s;
    s.root = UiFactory::CreateElement(canvas, "Supply", {0, 0}, {1000, 800});
    s.silverPopup = BuildPopup<PurchaseSilverItemConfirmPopupBehaviour>(s.root, "SilverConfirm");
    s.garnetPopup =
        BuildPopup<PurchasePaidGarnetItemConfirmPopupBehaviour>(s.root, "GarnetConfirm");
    GameObject* describe = UiFactory::CreateElement(s.root, "Description", {0, 0}, {400, 300});
    describe->SetActive(false);
    // Only the title is set here, so a test that reads other parts of the description has to add
    // them.
    s.description = describe->AddComponent<ItemDescriptionPopupBehaviour>();
    s.description->title = UiFactory::CreateText(describe, "Title", "", {0, 0}, {300, 30});
    return s;
  }

  // Opener is named by the caller and OfferType is deduced, and the two must belong to the same
  // currency. The tile is active while its fields are filled, so tests step the engine once before
  // they read its state.
  template <typename Opener, typename OfferType>
  Opener* Tile(ShopScreen& s, OfferType* offer) {
    engine::Image* frame = UiFactory::CreateImage(s.root, offer->purchaseType, {0, 0}, {120, 160},
                                                  engine::Color::white());
    GameObject* root = frame->gameObject();
    // Tests use the opener's button and priceButton, though neither is assigned here. The opener
    // finds them itself, so this Button and the one above the price text must both exist.
    root->AddComponent<engine::Button>();
    auto* tile = root->AddComponent<Opener>();
    tile->itemDescriptionPopupBehaviour = s.description;
    tile->itemImage =
        UiFactory::CreateImage(root, "Picture", {0, 0}, {60, 60}, engine::Color::white());
    // The question mark shows whether the tile wrote the count: an offer of one item must end up
    // with an empty text, not with this one.
    tile->itemCount = UiFactory::CreateText(root, "Count", "?", {0, 0}, {40, 20});
    tile->remainingPurchaseCount = UiFactory::CreateText(root, "Left", "", {0, 0}, {40, 20});
    engine::Button* price = UiFactory::CreateButton(root, "Price", "", {0, 0}, {100, 30});
    tile->price = UiFactory::CreateText(price->gameObject(), "Amount", "", {0, 0}, {90, 20});
    // Any opener other than the silver one is treated as a paid garnet opener.
    if constexpr (std::is_same_v<Opener, PurchaseSilverItemConfirmPopupOpener>) {
      tile->purchaseSilverItemConfirmPopupBehaviour = s.silverPopup;
      tile->purchaseSilverItemDataModel = engine::Ref<PurchaseSilverItemDataModel>(offer);
    } else {
      tile->purchasePaidGarnetItemConfirmPopupBehaviour = s.garnetPopup;
      tile->purchasePaidGarnetItemDataModel = engine::Ref<PurchasePaidGarnetItemDataModel>(offer);
    }
    return tile;
  }

  // The body is the single item object itself, without a list around it. Chip purchases use the
  // same form.
  void ReplyItem(const char* operation, const std::string& item) {
    server.Route("POST", std::string("/api/Store/") + operation,
                 engine::testing::ScriptedReply{.body = item});
  }

  MaterialItem* report = nullptr;
  PurchaseSilverItemDataModel* silverOffer = nullptr;
  PurchasePaidGarnetItemDataModel* garnetOffer = nullptr;
  PurchaseSilverItemDataModel* chipOffer = nullptr;
};

// Each case sets the record first and then builds a new shop, because the tile works out its limit
// when it starts.
TEST_F(SupplyShopTest, TilesShowTheOfferAndTheirLimitFromTheStart) {
  struct Case {
    uint32_t boughtToday;
    int32_t left;
    bool usable;
  };
  // The remainder is the limit of 3 minus the purchases made, and it is not clamped: 2 bought
  // leaves 1, and 5 bought leaves -2, which is also the text shown. The button is usable only
  // above 0.
  for (const Case& c :
       {Case{0, 3, true}, Case{2, 1, true}, Case{3, 0, false}, Case{5, -2, false}}) {
    SCOPED_TRACE(c.boughtToday);
    Bought("SUPPLY_SILVER_REPORTS", c.boughtToday);
    ShopScreen shop = BuildShop();
    auto* tile = Tile<PurchaseSilverItemConfirmPopupOpener>(shop, silverOffer);
    engine.Step();
    EXPECT_EQ(tile->restPurchasableCount, c.left);
    EXPECT_EQ(tile->remainingPurchaseCount->text(), std::to_string(c.left));
    EXPECT_EQ(tile->priceButton->interactable(), c.usable);
    EXPECT_EQ(tile->price->text(), "300");
    EXPECT_EQ(tile->itemCount->text(), "5");
    // The step after Destroy lets the removal take effect, so the next case starts without the old
    // tiles.
    engine::Destroy(shop.root);
    engine.Step();
  }
  ShopScreen shop = BuildShop();
  auto* one = Tile<PurchasePaidGarnetItemConfirmPopupOpener>(shop, garnetOffer);
  engine.Step();
  EXPECT_EQ(one->itemCount->text(), "") << "one item per purchase shows no count";
  // The tile opens the description, its price button the confirmation.
  one->button->onClick().Invoke();
  EXPECT_TRUE(shop.description->gameObject()->activeSelf());
  one->priceButton->onClick().Invoke();
  EXPECT_TRUE(shop.garnetPopup->gameObject()->activeSelf());
  EXPECT_EQ(shop.garnetPopup->priceText->text(), "100");
}

// Both popups are set again for each case because Set decides whether the buy button is usable.
TEST_F(SupplyShopTest, TheBuyButtonNeedsTheBalanceOfItsOwnCurrency) {
  ShopScreen shop = BuildShop();
  struct Case {
    int32_t silver, free, paid;
    bool silverUsable, garnetUsable;
  };
  // The first row holds exactly the prices, 300 and 100, and that is enough. The second is one
  // short of each, and its 5000 free garnets do not help the paid offer. The third checks negative
  // balances.
  for (const Case& c : {Case{300, 0, 100, true, true}, Case{299, 5000, 99, false, false},
                        Case{-5, 0, -1, false, false}}) {
    MyInfo::Wallet->Silver = c.silver;
    Garnets(c.free, c.paid);
    shop.silverPopup->Set(silverOffer);
    shop.garnetPopup->Set(garnetOffer);
    EXPECT_EQ(shop.silverPopup->buyFreeButton->interactable(), c.silverUsable) << c.silver;
    EXPECT_EQ(shop.garnetPopup->buyPaidGarnetItemButton->interactable(), c.garnetUsable) << c.paid;
  }
  // A chip offer is named by its label and denomination, and its description reads its value.
  shop.silverPopup->Set(chipOffer);
  EXPECT_EQ(shop.silverPopup->itemName, ChipName("CHIP_CUPS_3"));
  EXPECT_EQ(shop.silverPopup->chipDescriptionValue, 5);
}

// Follows one purchase through both of its requests, the purchase itself and then the quest
// report, and checks the state between them.
TEST_F(SupplyShopTest, TheLastAllowedPurchaseTurnsItsTileOffAndReportsTheQuestBeforeClosing) {
  // Two of three purchases are used and the silver equals the price, so this purchase takes both
  // the remainder and the balance to 0.
  Bought("SUPPLY_SILVER_REPORTS", 2);
  MyInfo::Wallet->Silver = 300;
  Client::QuestProgress progress;
  // The quest stands at 0 of 1, so a single purchase completes it and leads to the report.
  progress.guideQuestprogress["BuyFreeItemInSupply"] = 0;
  Client::QuestManager::StaticDatas statics;
  statics["BuyFreeItemInSupply"].QuestId = "BuyFreeItemInSupply";
  statics["BuyFreeItemInSupply"].MaxProgress = 1;
  MyInfo::QuestManager = std::make_shared<Client::QuestManager>(progress, statics);
  std::vector<std::string> quests;
  // The listeners capture local variables by reference, so both are removed before the test
  // returns.
  auto listener = Client::QuestEventHandler::questEvent().Add(
      [&](const std::vector<std::string>& ids) { quests = ids; });
  int wallet = 0;
  auto walletListener = Client::MyWallet::propertyChanged().Add([&] { ++wallet; });
  // The reply says 17 while the offer holds 5, so the quantity checked below shows that the cache
  // follows the reply and not the offer.
  ReplyItem("PurchaseSilverItem", ItemJson(55, "MATERIAL_ELEMENTARYBATTLEREPORT", 17));
  // The delay leaves a stretch of time in which the purchase is already written but the report is
  // still unanswered.
  server.Route("POST", "/api/Quest/Done",
               engine::testing::ScriptedReply{.body = "", .delaySeconds = 0.3});

  ShopScreen shop = BuildShop();
  auto* tile = Tile<PurchaseSilverItemConfirmPopupOpener>(shop, silverOffer);
  auto* garnetTile = Tile<PurchasePaidGarnetItemConfirmPopupOpener>(shop, garnetOffer);
  engine.Step();
  tile->OnPriceButtonClick();
  shop.silverPopup->buyFreeButton->Click();
  shop.silverPopup->buyFreeButton->Click();  // a double tap buys once
  EXPECT_EQ(LoadingCanvasBehaviour::count, 1);
  // The quest event arrives before the delayed report is answered, so the checks that follow see
  // the new balances with the popup still open.
  ASSERT_TRUE(StepUntil([&] { return !quests.empty(); }));
  EXPECT_EQ(MyInfo::Wallet->Silver, 0);
  EXPECT_EQ(MyInfo::Inventory->GetQuantityLimitedItemPurchaseHistory("SUPPLY_SILVER_REPORTS"), 3u);
  EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity("MATERIAL_ELEMENTARYBATTLEREPORT"), 17u);
  EXPECT_EQ(MyInfo::Inventory->GetItemId("MATERIAL_ELEMENTARYBATTLEREPORT"), 55);
  EXPECT_EQ(tile->restPurchasableCount, 0);
  EXPECT_FALSE(tile->priceButton->interactable()) << "at once, without leaving the scene";
  EXPECT_EQ(garnetTile->restPurchasableCount, 2) << "the other currency's tiles are left alone";
  // At least one notification is required; the exact number is left open.
  EXPECT_GE(wallet, 1);
  EXPECT_EQ(quests, (std::vector<std::string>{"BuyFreeItemInSupply"}));
  EXPECT_TRUE(shop.silverPopup->gameObject()->activeSelf()) << "open until the report is in";
  ASSERT_TRUE(StepUntil([&] { return LoadingCanvasBehaviour::count == 0; }));
  EXPECT_FALSE(shop.silverPopup->gameObject()->activeSelf());
  // One purchase and one quest report. A second purchase from the double tap would make it three.
  EXPECT_EQ(server.RequestCount(), 2u);
  Client::QuestEventHandler::questEvent().Remove(listener);
  Client::MyWallet::propertyChanged().Remove(walletListener);
}

TEST_F(SupplyShopTest, APaidGarnetPurchaseClosesAtOnceAndAChipOfferBecomesAnOwnedChip) {
  // The paid balance equals the price and plenty of free garnets lie beside it, so the unchanged
  // 5000 below proves that only paid garnets were spent.
  Garnets(5000, 100);
  std::vector<std::string> quests;
  auto listener = Client::QuestEventHandler::questEvent().Add(
      [&](const std::vector<std::string>& ids) { quests = ids; });
  int silverEvents = 0;
  auto silverListener =
      PurchaseSilverItemConfirmPopupBehaviour::itemPurchased().Add([&] { ++silverEvents; });
  ReplyItem("PurchasePaidGarnetItem", ItemJson(56, "MATERIAL_ELEMENTARYBATTLEREPORT", 1));
  ShopScreen shop = BuildShop();
  // The popup is opened by hand because this test goes past the tiles. Without this, the check
  // that it closes would pass on a popup that was never open.
  shop.garnetPopup->gameObject()->SetActive(true);
  shop.garnetPopup->Set(garnetOffer);
  shop.garnetPopup->BuyPaidGarnetItem();
  ASSERT_TRUE(StepUntil([&] { return !shop.garnetPopup->callUnderWay(); }));
  EXPECT_EQ(MyInfo::Wallet->PaidGarnet, 0);
  EXPECT_EQ(MyInfo::Wallet->FreeGarnet, 5000);
  EXPECT_FALSE(shop.garnetPopup->gameObject()->activeSelf());
  EXPECT_TRUE(quests.empty());
  EXPECT_EQ(silverEvents, 0) << "the supply clerk is not woken";

  // The chip offer's reply names the new chip.
  MyInfo::Wallet->Silver = 1000;
  // The reply has the form of an item, but its type names a chip. It must become a chip with id
  // 901 in the inventory and not a stack of one.
  ReplyItem("PurchaseSilverItem", ItemJson(901, "CHIP_CUPS_3", 1));
  shop.silverPopup->gameObject()->SetActive(true);
  shop.silverPopup->Set(chipOffer);
  shop.silverPopup->BuyFree();
  ASSERT_TRUE(StepUntil([&] { return !shop.silverPopup->callUnderWay(); }));
  ASSERT_NE(MyInfo::Inventory->GetChipFromID(901), nullptr);
  EXPECT_EQ(MyInfo::Inventory->GetChipFromID(901)->type, "CHIP_CUPS_3");
  EXPECT_EQ(MyInfo::Inventory->GetNonProperItemQuantity("CHIP_CUPS_3"), 0u) << "no item stack";
  // 1000 silver minus the chip offer's price of 200.
  EXPECT_EQ(MyInfo::Wallet->Silver, 800);
  EXPECT_EQ(silverEvents, 1);
  Client::QuestEventHandler::questEvent().Remove(listener);
  PurchaseSilverItemConfirmPopupBehaviour::itemPurchased().Remove(silverListener);
}

// The silver is exactly enough, so the balance alone does not rule the purchase out and the
// refusal comes from the server. Balance, purchase record and popup must stay as they were, with
// one message box shown and the overlay down.
TEST_F(SupplyShopTest, ARefusalChangesNothingAndKeepsThePopupOpen) {
  Refuse("POST", "/api/Store/PurchaseSilverItem");
  MyInfo::Wallet->Silver = 300;
  ShopScreen shop = BuildShop();
  shop.silverPopup->gameObject()->SetActive(true);
  shop.silverPopup->Set(silverOffer);
  shop.silverPopup->BuyFree();
  ASSERT_TRUE(StepUntil([&] { return !shop.silverPopup->callUnderWay(); }));
  EXPECT_EQ(MyInfo::Wallet->Silver, 300);
  EXPECT_EQ(MyInfo::Inventory->GetQuantityLimitedItemPurchaseHistory("SUPPLY_SILVER_REPORTS"), 0u);
  EXPECT_TRUE(shop.silverPopup->gameObject()->activeSelf());
  EXPECT_EQ(LoadingCanvasBehaviour::count, 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
}

// Two visits are needed to see a leftover: if the first visit's two tiles stayed registered, the
// second would count before + 4 instead of before + 2.
TEST_F(SupplyShopTest, ASecondVisitLeavesNoListenersOfTheFirst) {
  // The starting size is measured because listeners from elsewhere may already be registered.
  const size_t before = PurchaseSilverItemConfirmPopupBehaviour::itemPurchased().rawSize();
  for (int visit = 0; visit < 2; ++visit) {
    ShopScreen shop = BuildShop();
    Tile<PurchaseSilverItemConfirmPopupOpener>(shop, silverOffer);
    Tile<PurchaseSilverItemConfirmPopupOpener>(shop, chipOffer);
    engine.Step();
    EXPECT_EQ(PurchaseSilverItemConfirmPopupBehaviour::itemPurchased().rawSize(), before + 2);
    // Destroying the root takes both tiles with it, and their listeners must be gone after the
    // following step.
    engine::Destroy(shop.root);
    engine.Step();
  }
  EXPECT_EQ(PurchaseSilverItemConfirmPopupBehaviour::itemPurchased().rawSize(), before);
  PurchaseSilverItemConfirmPopupBehaviour::itemPurchased().Invoke();  // nothing left to call
}

}  // namespace
}  // namespace collectiontest
