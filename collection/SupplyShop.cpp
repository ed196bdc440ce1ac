/*
 * Sells shop offers for silver or paid garnets. A tile fills itself in Start, and its price button
 * activates the popup of its currency and hands over the offer. The popup sends the purchase, and
 * its success callback updates wallet and inventory before raising the currency's purchase event,
 * on which the tiles recount what is left. Wallet, inventory and the two events are the shared
 * state, so that order matters. Requests answer later, so their callbacks hold the popup through a
 * Ref and must cope with its being gone.
 */
#include "collection/SupplyShop.h"

#include "client/net/ErrorHandler.h"
#include "client/net/controllers/QuestController.h"
#include "client/net/controllers/StoreController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/state/QuestManager.h"
#include "client/ui/LocalizeBehaviour.h"
#include "client/ui/Localizer.h"
#include "collection/ItemDescriptionPopupBehaviour.h"
#include "collection/SupplySupport.h"
#include "data/definitions/ChipDataModel.h"
#include "data/definitions/PurchaseDataModels.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace Vestrel {

namespace {

using Client::Controllers::QuestController;
using Client::Controllers::StoreController;
using Client::Utils::ErrorHandler;
using Client::Utils::RequestError;

// One instance lives in the engine context, so popups and tiles reach the same events without
// knowing each other. There is one event per currency, so a silver purchase makes only silver
// tiles recount.
struct ShopEvents {
  engine::Event<> silverPurchased;
  engine::Event<> paidGarnetPurchased;
};

// Deactivates the popup instead of destroying it, so the next tap on a tile can show it again.
void Hide(engine::Behaviour& popup) { popup.gameObject()->SetActive(false); }

}  // namespace

// ---- popups

void PurchaseConfirmPopupBase::BindTexts() {
  for (LocalizeBehaviour* text : {localizeBehaviour.Get(), description.Get()})
    if (text) text->reference = engine::Ref<engine::Component>(this);
}

// Sets the fields first and refreshes the texts after, since the texts' formulas read those
// fields. With a null item the name and description keep their earlier content, while price,
// button and picture are still updated.
void PurchaseConfirmPopupBase::Show(const ItemDataModel* item, uint32_t price,
                                    engine::Button* buyButton, bool usable) {
  if (item) {
    // Items of category `proper` get their name from ChipName. For the others the item type serves
    // as the localization key, and the bare type is shown when no term is found.
    itemName = item->itemCategory == ItemCategory::proper
                   ? ChipName(item->itemType)
                   : Localizer::KeyToTerm(item->itemType).value_or(item->itemType);
    // Bound again here so that the refreshes below read this popup's fields whether or not Awake
    // has run.
    BindTexts();
    auto* chip = dynamic_cast<const ChipDataModel*>(item);
    // Reset to 0 for anything but a chip, so that the value of a chip shown earlier doesn't
    // linger.
    chipDescriptionValue = chip ? chip->constant : 0;
    if (LocalizeBehaviour* text = localizeBehaviour.Get()) text->Refresh();
    if (LocalizeBehaviour* text = description.Get()) {
      // The key differs from item to item, so it is replaced before the refresh. The title text
      // keeps its key and changes only through `itemName`.
      text->SetKey(item->description);
      text->Refresh();
    }
  }
  if (engine::Text* text = priceText.Get()) text->SetText(std::to_string(price));
  if (buyButton) buyButton->SetInteractable(usable);
  if (engine::Image* picture = image.Get()) {
    picture->SetSprite(item ? item->thumbnail.Get() : nullptr);
    picture->SetNativeSize();
  }
}

// Works only on the inventory; the wallet and the events are left to the calling callback. Without
// an inventory nothing is recorded, and the caller carries on with its remaining steps.
void PurchaseConfirmPopupBase::ApplyItem(const ItemDataModel* offered,
                                         const std::string& purchaseType,
                                         const Client::Models::Possessions::Item& item) {
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  if (!inventory) return;
  // Must come before the caller raises its purchase event, because the tiles read this history to
  // work out what is left.
  inventory->RecordQuantityLimitedItemsPurchaseHistory(purchaseType);
  // A chip is an owned chip, not a stack: the reply's record is the new chip.
  if (offered && offered->itemCategory == ItemCategory::proper)
    inventory->AddChip(item.type, item.id);
  else
    inventory->SetItem(item.type, item.id, item.count);
}

engine::Event<>& PurchaseSilverItemConfirmPopupBehaviour::itemPurchased() {
  return engine::EngineContext::Get<ShopEvents>().silverPurchased;
}

void PurchaseSilverItemConfirmPopupBehaviour::Awake() {
  BindTexts();
  if (engine::Button* buy = buyFreeButton.Get())
    buy->onClick().Add(this, &PurchaseSilverItemConfirmPopupBehaviour::BuyFree);
}

// Stores the offer for BuyFree and the later callback, which both read it from here. A null offer
// is stored too: BuyFree then does nothing, but the popup's display stays as it was. The
// const_cast is there only because the Ref holds a non-const type.
void PurchaseSilverItemConfirmPopupBehaviour::Set(const PurchaseSilverItemDataModel* offer) {
  purchaseSilverItemDataModel =
      engine::Ref<PurchaseSilverItemDataModel>(const_cast<PurchaseSilverItemDataModel*>(offer));
  if (!offer) return;
  const Client::MyWallet* wallet = Client::MyInfo::Wallet.get();
  // The sign is tested before the cast: a balance of -1 would become 4294967295 and seem to cover
  // any price. With 300 silver, a price of 300 is affordable and 301 is not. Without a wallet the
  // button is unusable.
  Show(offer->itemDataModel.Get(), offer->price, buyFreeButton.Get(),
       wallet && wallet->Silver >= 0 && static_cast<uint32_t>(wallet->Silver) >= offer->price);
}

void PurchaseSilverItemConfirmPopupBehaviour::BuyFree() {
  const PurchaseSilverItemDataModel* offer = purchaseSilverItemDataModel.Get();
  if (callUnderWay_ || !offer) return;
  callUnderWay_ = true;
  // The callbacks capture this reference, not `this`, because the popup may be destroyed before
  // the reply arrives.
  engine::Ref<PurchaseSilverItemConfirmPopupBehaviour> self(this);
  LoadingCanvasBehaviour::ShowCanvas();
  StartRoutine(StoreController::PurchaseSilverItem(
      offer->purchaseType,
      [self](const Client::Models::Possessions::Item& item) {
        // Either branch hides the overlay shown before the request: the popup's callback does it
        // first thing, and the lambda does it when the popup is gone. In that second case the
        // local wallet and inventory are not touched.
        if (auto* popup = self.Get())
          popup->FreeItemPurchasedCallback(item);
        else
          LoadingCanvasBehaviour::HideCanvas();
      },
      [self](const RequestError& error) {
        // Cleared so that BuyFree accepts another try; left set, it would turn away every later
        // tap on this popup.
        if (auto* popup = self.Get()) popup->callUnderWay_ = false;
        ErrorHandler::FreeItemPurchasedErrorHandler(error);
      }));
}

// Deducts the silver and updates the inventory before raising any event, so listeners read the new
// state. The purchase guard is released at the start, before the quest report goes out.
void PurchaseSilverItemConfirmPopupBehaviour::FreeItemPurchasedCallback(
    const Client::Models::Possessions::Item& item) {
  LoadingCanvasBehaviour::HideCanvas();
  callUnderWay_ = false;
  const PurchaseSilverItemDataModel* offer = purchaseSilverItemDataModel.Get();
  if (!offer) return;
  if (Client::MyWallet* wallet = Client::MyInfo::Wallet.get()) wallet->DeductSilver(offer->price);
  ApplyItem(offer->itemDataModel.Get(), offer->purchaseType, item);
  itemPurchased().Invoke();
  Client::MyWallet::propertyChanged().Invoke();
  // An empty list means there is no quest to report, so the popup closes at once and no second
  // request is sent.
  std::vector<std::string> ids = Supply::QuestIds(QUEST_EVENT);
  if (ids.empty()) {
    Hide(*this);
    return;
  }
  // Listeners get the ids before the report is sent, so they can't take this event as proof that
  // it was accepted.
  Client::QuestEventHandler::questEvent().Invoke(ids);
  // The overlay from the purchase was hidden at the top of this callback, so the report needs its
  // own. QuestDoneCallback, or the lambda if the popup is gone, hides it again.
  LoadingCanvasBehaviour::ShowCanvas();
  engine::Ref<PurchaseSilverItemConfirmPopupBehaviour> self(this);
  StartRoutine(QuestController::Done(
      ids,
      [self](const std::string& result) {
        if (auto* popup = self.Get())
          popup->QuestDoneCallback(result);
        else
          LoadingCanvasBehaviour::HideCanvas();
      },
      ErrorHandler::QuestDoneErrorHandler));
}

// The content of the reply is ignored; its arrival is enough to close the popup.
void PurchaseSilverItemConfirmPopupBehaviour::QuestDoneCallback(const std::string&) {
  LoadingCanvasBehaviour::HideCanvas();
  Hide(*this);
}

// Same context object as the silver event but a separate member, so each currency's tiles listen
// only to their own purchases.
engine::Event<>& PurchasePaidGarnetItemConfirmPopupBehaviour::itemPurchased() {
  return engine::EngineContext::Get<ShopEvents>().paidGarnetPurchased;
}

void PurchasePaidGarnetItemConfirmPopupBehaviour::Awake() {
  BindTexts();
  if (engine::Button* buy = buyPaidGarnetItemButton.Get())
    buy->onClick().Add(this, &PurchasePaidGarnetItemConfirmPopupBehaviour::BuyPaidGarnetItem);
}

// Works like the silver `Set`, null offer included, but measures the price against PaidGarnet
// alone: with 50 of them a price of 60 leaves the button unusable, whatever else the wallet holds.
void PurchasePaidGarnetItemConfirmPopupBehaviour::Set(
    const PurchasePaidGarnetItemDataModel* offer) {
  purchasePaidGarnetItemDataModel = engine::Ref<PurchasePaidGarnetItemDataModel>(
      const_cast<PurchasePaidGarnetItemDataModel*>(offer));
  if (!offer) return;
  const Client::MyWallet* wallet = Client::MyInfo::Wallet.get();
  Show(offer->itemDataModel.Get(), offer->price, buyPaidGarnetItemButton.Get(),
       wallet && wallet->PaidGarnet >= 0 &&
           static_cast<uint32_t>(wallet->PaidGarnet) >= offer->price);
}

// Same course as BuyFree: guard, overlay, then the request, with the popup held through a Ref
// until the reply. The guard belongs to each popup, so a silver purchase under way doesn't block
// this one.
void PurchasePaidGarnetItemConfirmPopupBehaviour::BuyPaidGarnetItem() {
  const PurchasePaidGarnetItemDataModel* offer = purchasePaidGarnetItemDataModel.Get();
  if (callUnderWay_ || !offer) return;
  callUnderWay_ = true;
  engine::Ref<PurchasePaidGarnetItemConfirmPopupBehaviour> self(this);
  LoadingCanvasBehaviour::ShowCanvas();
  StartRoutine(StoreController::PurchasePaidGarnetItem(
      offer->purchaseType,
      [self](const Client::Models::Possessions::Item& item) {
        if (auto* popup = self.Get())
          popup->PaidGarnetItemPurchasedCallback(item);
        else
          LoadingCanvasBehaviour::HideCanvas();
      },
      [self](const RequestError& error) {
        if (auto* popup = self.Get()) popup->callUnderWay_ = false;
        ErrorHandler::PaidGarnetItemPurchasedErrorHandler(error);
      }));
}

// Keeps the order of the silver callback, with balance and inventory first and events after. No
// quest is reported here, so it hides the popup itself as its last step.
void PurchasePaidGarnetItemConfirmPopupBehaviour::PaidGarnetItemPurchasedCallback(
    const Client::Models::Possessions::Item& item) {
  LoadingCanvasBehaviour::HideCanvas();
  callUnderWay_ = false;
  const PurchasePaidGarnetItemDataModel* offer = purchasePaidGarnetItemDataModel.Get();
  if (!offer) return;
  if (Client::MyWallet* wallet = Client::MyInfo::Wallet.get())
    wallet->DeductPaidGarnet(offer->price);
  ApplyItem(offer->itemDataModel.Get(), offer->purchaseType, item);
  itemPurchased().Invoke();
  Client::MyWallet::propertyChanged().Invoke();
  Hide(*this);
}

// ---- tiles

void PurchaseItemConfirmPopupOpenerBase::Fill(const std::string&, const ItemDataModel* item,
                                              uint32_t count, uint32_t offerPrice,
                                              bool nativeSize) {
  // A button that is already set is kept; otherwise the tile's own object and its price child are
  // searched. The click listeners are added from these two references, so Fill has to run before
  // them.
  if (!button) button = gameObject()->GetComponent<engine::Button>();
  if (!priceButton)
    if (engine::Transform* child = transform()->Find(PRICE_CHILD))
      priceButton = child->gameObject()->GetComponent<engine::Button>();
  if (engine::Image* picture = itemImage.Get()) {
    picture->SetSprite(item ? item->thumbnail.Get() : nullptr);
    // Resizing to the sprite is the caller's choice: silver tiles keep the size from their layout,
    // paid-garnet tiles take the sprite's.
    if (nativeSize) picture->SetNativeSize();
  }
  if (engine::Text* text = price.Get()) text->SetText(std::to_string(offerPrice));
  if (engine::Text* text = itemCount.Get()) text->SetText(count == 1 ? "" : std::to_string(count));
}

void PurchaseItemConfirmPopupOpenerBase::Availability(const std::string& purchaseType,
                                                      uint32_t maxPurchaseCount) {
  const Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  // With no inventory the count is taken as 0, so the tile shows the full limit.
  const uint32_t today =
      inventory ? inventory->GetQuantityLimitedItemPurchaseHistory(purchaseType) : 0;
  // Subtracts in 64 bits to keep the sign: a limit of 3 with 1 bought leaves 2, and a limit of 3
  // with 5 recorded gives -2. The test below uses <= 0 so that such a negative rest also disables
  // the button.
  restPurchasableCount = static_cast<int32_t>(static_cast<int64_t>(maxPurchaseCount) - today);
  if (engine::Text* text = remainingPurchaseCount.Get())
    text->SetText(std::to_string(restPurchasableCount));
  if (restPurchasableCount <= 0)
    if (engine::Button* buy = priceButton.Get()) buy->SetInteractable(false);
}

// Without an offer the tile stays as laid out and gets no listeners. Otherwise Fill comes first
// because it finds the buttons, and the closing UpdateAvailability sets the starting count, since
// the event fires only after a purchase.
void PurchaseSilverItemConfirmPopupOpener::Start() {
  const PurchaseSilverItemDataModel* offer = purchaseSilverItemDataModel.Get();
  if (!offer) return;
  Fill(offer->purchaseType, offer->itemDataModel.Get(), offer->itemCount, offer->price, false);
  if (engine::Button* b = button.Get())
    b->onClick().Add(this, &PurchaseSilverItemConfirmPopupOpener::OnDescriptionButtonClick);
  if (engine::Button* b = priceButton.Get())
    b->onClick().Add(this, &PurchaseSilverItemConfirmPopupOpener::OnPriceButtonClick);
  PurchaseSilverItemConfirmPopupBehaviour::itemPurchased().Add(
      this, &PurchaseSilverItemConfirmPopupOpener::UpdateAvailability);
  UpdateAvailability();
}

// The event lives in the engine context and can outlast the tile, so the listener has to be taken
// off here.
void PurchaseSilverItemConfirmPopupOpener::OnDestroy() {
  PurchaseSilverItemConfirmPopupBehaviour::itemPurchased().Remove(
      this, &PurchaseSilverItemConfirmPopupOpener::UpdateAvailability);
}

// The event doesn't say which offer was bought, so each silver tile looks up its own purchase type
// again.
void PurchaseSilverItemConfirmPopupOpener::UpdateAvailability() {
  if (const PurchaseSilverItemDataModel* offer = purchaseSilverItemDataModel.Get())
    Availability(offer->purchaseType, offer->maxPurchaseCount);
}

// The description popup is activated before it is given the offer, and nothing happens if none is
// assigned.
void PurchaseSilverItemConfirmPopupOpener::OnDescriptionButtonClick() {
  ItemDescriptionPopupBehaviour* popup = itemDescriptionPopupBehaviour.Get();
  if (!popup) return;
  popup->gameObject()->SetActive(true);
  popup->Set(purchaseSilverItemDataModel.Get());
}

// Activation is needed each time because the popup deactivates itself after a purchase. `Set`
// follows on every opening, so the affordability check uses the current balance.
// SupplyScreenshotTap calls this directly to stage the confirmation.
void PurchaseSilverItemConfirmPopupOpener::OnPriceButtonClick() {
  PurchaseSilverItemConfirmPopupBehaviour* popup = purchaseSilverItemConfirmPopupBehaviour.Get();
  if (!popup) return;
  popup->gameObject()->SetActive(true);
  popup->Set(purchaseSilverItemDataModel.Get());
}

// Differs from the silver tile in its offer type, its event and the native-size picture; the order
// of steps is the same and matters for the same reasons.
void PurchasePaidGarnetItemConfirmPopupOpener::Start() {
  const PurchasePaidGarnetItemDataModel* offer = purchasePaidGarnetItemDataModel.Get();
  if (!offer) return;
  Fill(offer->purchaseType, offer->itemDataModel.Get(), offer->itemCount, offer->price, true);
  if (engine::Button* b = button.Get())
    b->onClick().Add(this, &PurchasePaidGarnetItemConfirmPopupOpener::OnDescriptionButtonClick);
  if (engine::Button* b = priceButton.Get())
    b->onClick().Add(this, &PurchasePaidGarnetItemConfirmPopupOpener::OnPriceButtonClick);
  PurchasePaidGarnetItemConfirmPopupBehaviour::itemPurchased().Add(
      this, &PurchasePaidGarnetItemConfirmPopupOpener::UpdateAvailability);
  UpdateAvailability();
}

// Counterpart of the Add in Start; object and method must match those given there.
void PurchasePaidGarnetItemConfirmPopupOpener::OnDestroy() {
  PurchasePaidGarnetItemConfirmPopupBehaviour::itemPurchased().Remove(
      this, &PurchasePaidGarnetItemConfirmPopupOpener::UpdateAvailability);
}

// Runs once from Start and again after each paid-garnet purchase, reading the count that ApplyItem
// has just recorded.
void PurchasePaidGarnetItemConfirmPopupOpener::UpdateAvailability() {
  if (const PurchasePaidGarnetItemDataModel* offer = purchasePaidGarnetItemDataModel.Get())
    Availability(offer->purchaseType, offer->maxPurchaseCount);
}

void PurchasePaidGarnetItemConfirmPopupOpener::OnDescriptionButtonClick() {
  ItemDescriptionPopupBehaviour* popup = itemDescriptionPopupBehaviour.Get();
  if (!popup) return;
  popup->gameObject()->SetActive(true);
  popup->Set(purchasePaidGarnetItemDataModel.Get());
}

// Hands over this tile's offer on each tap, so one popup can serve several tiles and shows the one
// tapped last.
void PurchasePaidGarnetItemConfirmPopupOpener::OnPriceButtonClick() {
  PurchasePaidGarnetItemConfirmPopupBehaviour* popup =
      purchasePaidGarnetItemConfirmPopupBehaviour.Get();
  if (!popup) return;
  popup->gameObject()->SetActive(true);
  popup->Set(purchasePaidGarnetItemDataModel.Get());
}

// ---- illustration

void ChangeShopIllust::Start() {
  // Picks only the starting index and leaves the picture alone, so the one from the layout stays
  // until the first ChangeIllust. That call moves on from this index before showing anything.
  if (!sprites.empty()) currentIndex = engine::Random::Range(0, static_cast<int>(sprites.size()));
}

void ChangeShopIllust::ChangeIllust() {
  if (sprites.empty()) return;
  // Steps forward and wraps at the end: with three sprites the index goes 0, 1, 2, 0. It advances
  // even when no image is assigned.
  currentIndex = currentIndex + 1 >= static_cast<int32_t>(sprites.size()) ? 0 : currentIndex + 1;
  if (engine::Image* image = Illust.Get()) {
    image->SetSprite(sprites[static_cast<size_t>(currentIndex)].Get());
    image->SetNativeSize();
  }
}

// `itemName` and `chipDescriptionValue` are read by name from the texts' formulas, so renaming
// them here would break those formulas.
VESTREL_TYPE(PurchaseConfirmPopupBase) {
  type.Field("itemName", &PurchaseConfirmPopupBase::itemName);
  type.Field("image", &PurchaseConfirmPopupBase::image);
  type.Field("localizeBehaviour", &PurchaseConfirmPopupBase::localizeBehaviour);
  type.Field("priceText", &PurchaseConfirmPopupBase::priceText);
  type.Field("description", &PurchaseConfirmPopupBase::description);
  type.Field("chipDescriptionValue", &PurchaseConfirmPopupBase::chipDescriptionValue);
}

VESTREL_TYPE(PurchaseSilverItemConfirmPopupBehaviour) {
  type.Field("buyFreeButton", &PurchaseSilverItemConfirmPopupBehaviour::buyFreeButton);
  type.Method("BuyFree", &PurchaseSilverItemConfirmPopupBehaviour::BuyFree);
}

VESTREL_TYPE(PurchasePaidGarnetItemConfirmPopupBehaviour) {
  type.Field("buyPaidGarnetItemButton",
             &PurchasePaidGarnetItemConfirmPopupBehaviour::buyPaidGarnetItemButton);
  type.Method("BuyPaidGarnetItem", &PurchasePaidGarnetItemConfirmPopupBehaviour::BuyPaidGarnetItem);
}

// `button` and `priceButton` are not registered, which is why Fill looks them up on the tile at
// run time.
VESTREL_TYPE(PurchaseItemConfirmPopupOpenerBase) {
  type.Field("itemDescriptionPopupBehaviour",
             &PurchaseItemConfirmPopupOpenerBase::itemDescriptionPopupBehaviour);
  type.Field("itemImage", &PurchaseItemConfirmPopupOpenerBase::itemImage);
  type.Field("itemCount", &PurchaseItemConfirmPopupOpenerBase::itemCount);
  type.Field("price", &PurchaseItemConfirmPopupOpenerBase::price);
  type.Field("remainingPurchaseCount", &PurchaseItemConfirmPopupOpenerBase::remainingPurchaseCount);
  type.Field("restPurchasableCount", &PurchaseItemConfirmPopupOpenerBase::restPurchasableCount);
}

VESTREL_TYPE(PurchaseSilverItemConfirmPopupOpener) {
  type.Field("purchaseSilverItemConfirmPopupBehaviour",
             &PurchaseSilverItemConfirmPopupOpener::purchaseSilverItemConfirmPopupBehaviour);
  type.Field("purchaseSilverItemDataModel",
             &PurchaseSilverItemConfirmPopupOpener::purchaseSilverItemDataModel);
  type.Method("OnDescriptionButtonClick",
              &PurchaseSilverItemConfirmPopupOpener::OnDescriptionButtonClick);
  type.Method("OnPriceButtonClick", &PurchaseSilverItemConfirmPopupOpener::OnPriceButtonClick);
}

VESTREL_TYPE(PurchasePaidGarnetItemConfirmPopupOpener) {
  type.Field(
      "purchasePaidGarnetItemConfirmPopupBehaviour",
      &PurchasePaidGarnetItemConfirmPopupOpener::purchasePaidGarnetItemConfirmPopupBehaviour);
  type.Field("purchasePaidGarnetItemDataModel",
             &PurchasePaidGarnetItemConfirmPopupOpener::purchasePaidGarnetItemDataModel);
  type.Method("OnDescriptionButtonClick",
              &PurchasePaidGarnetItemConfirmPopupOpener::OnDescriptionButtonClick);
  type.Method("OnPriceButtonClick", &PurchasePaidGarnetItemConfirmPopupOpener::OnPriceButtonClick);
}

VESTREL_TYPE(ChangeShopIllust) {
  type.Field("Illust", &ChangeShopIllust::Illust);
  type.Field("sprites", &ChangeShopIllust::sprites);
  type.Field("currentIndex", &ChangeShopIllust::currentIndex);
  type.Method("ChangeIllust", &ChangeShopIllust::ChangeIllust);
}

}  // namespace Vestrel
