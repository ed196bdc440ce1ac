#pragma once
// The supply shop's item offers, one tile per offer and one confirmation popup per currency.
//
// Tiles (PurchaseSilverItemConfirmPopupOpener, PurchasePaidGarnetItemConfirmPopupOpener): the
// item's picture, the items per purchase (empty for one), the price and the purchases left today
// (the offer's daily limit less today's count). The tile itself opens the item description; its
// child "Price" opens the confirmation. At 0 left the price button turns unusable for the visit.
// Every tile re-checks its count on its currency's `itemPurchased` event; a destroyed tile's
// listener goes with it.
//
// Popups (PurchaseSilverItemConfirmPopupBehaviour, PurchasePaidGarnetItemConfirmPopupBehaviour):
// `Set` shows the offer; the buy button is usable when the balance covers the price (silver, or
// paid garnets only). Buying shows the loading overlay first and sends the offer's key; one
// purchase at a time (a second tap while one is under way sends nothing). The reply is the item's
// new total: the popup deducts the price, counts the purchase, writes the total into the
// inventory (a chip offer's reply becomes an owned chip with the reply's id and type, since no
// screen lists chips held as item stacks), raises `itemPurchased` and the wallet event. A silver
// purchase then reports the quest event "freeItemPurchased" and closes once that report is
// accepted; a paid-garnet purchase closes at once. A refusal keeps everything as it was and the
// popup open.
//
// ChangeShopIllust: cycles the shop's decorative picture.

#include <cstdint>
#include <string>
#include <vector>

#include "client/net/models/Possessions.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class ItemDataModel;
class ItemDescriptionPopupBehaviour;
class LocalizeBehaviour;
class PurchaseSilverItemDataModel;
class PurchasePaidGarnetItemDataModel;

// What the two popups share: showing an offer, the one-call-at-a-time guard and applying a reply.
class PurchaseConfirmPopupBase : public engine::Behaviour {
  VESTREL_OBJECT(PurchaseConfirmPopupBase, engine::Behaviour)
 public:
  std::string itemName;  // read by name by `localizeBehaviour`'s formula
  engine::Ref<engine::Image> image;
  engine::Ref<LocalizeBehaviour> localizeBehaviour;
  engine::Ref<engine::Text> priceText;
  engine::Ref<LocalizeBehaviour> description;
  double chipDescriptionValue = 0;  // a chip offer's effect value, read by its description

  bool callUnderWay() const { return callUnderWay_; }

 protected:
  // Makes the popup the reference of its translated texts (their formulas read its fields).
  void BindTexts();
  // Fills the popup; `usable` says whether the balance covers the price.
  void Show(const ItemDataModel* item, uint32_t price, engine::Button* buyButton, bool usable);
  // The inventory side of an accepted purchase (steps after the wallet).
  static void ApplyItem(const ItemDataModel* offered, const std::string& purchaseType,
                        const Client::Models::Possessions::Item& item);

  bool callUnderWay_ = false;
};

class PurchaseSilverItemConfirmPopupBehaviour : public PurchaseConfirmPopupBase {
  VESTREL_OBJECT(PurchaseSilverItemConfirmPopupBehaviour, PurchaseConfirmPopupBase)
 public:
  static constexpr const char* QUEST_EVENT = "freeItemPurchased";

  engine::Ref<engine::Button> buyFreeButton;
  engine::Ref<PurchaseSilverItemDataModel> purchaseSilverItemDataModel;

  static engine::Event<>& itemPurchased();

  void Awake() override;
  void Set(const PurchaseSilverItemDataModel* offer);
  void BuyFree();
  void FreeItemPurchasedCallback(const Client::Models::Possessions::Item& item);
  void QuestDoneCallback(const std::string& result);
};

class PurchasePaidGarnetItemConfirmPopupBehaviour : public PurchaseConfirmPopupBase {
  VESTREL_OBJECT(PurchasePaidGarnetItemConfirmPopupBehaviour, PurchaseConfirmPopupBase)
 public:
  engine::Ref<engine::Button> buyPaidGarnetItemButton;
  engine::Ref<PurchasePaidGarnetItemDataModel> purchasePaidGarnetItemDataModel;

  static engine::Event<>& itemPurchased();

  void Awake() override;
  void Set(const PurchasePaidGarnetItemDataModel* offer);
  void BuyPaidGarnetItem();
  void PaidGarnetItemPurchasedCallback(const Client::Models::Possessions::Item& item);
};

// What the two tiles share.
class PurchaseItemConfirmPopupOpenerBase : public engine::Behaviour {
  VESTREL_OBJECT(PurchaseItemConfirmPopupOpenerBase, engine::Behaviour)
 public:
  static constexpr const char* PRICE_CHILD = "Price";

  engine::Ref<ItemDescriptionPopupBehaviour> itemDescriptionPopupBehaviour;
  engine::Ref<engine::Image> itemImage;
  engine::Ref<engine::Text> itemCount;
  engine::Ref<engine::Text> price;
  engine::Ref<engine::Text> remainingPurchaseCount;
  int32_t restPurchasableCount = 0;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Button> priceButton;

 protected:
  void Fill(const std::string& purchaseType, const ItemDataModel* item, uint32_t count,
            uint32_t offerPrice, bool nativeSize);
  void Availability(const std::string& purchaseType, uint32_t maxPurchaseCount);
};

class PurchaseSilverItemConfirmPopupOpener : public PurchaseItemConfirmPopupOpenerBase {
  VESTREL_OBJECT(PurchaseSilverItemConfirmPopupOpener, PurchaseItemConfirmPopupOpenerBase)
 public:
  engine::Ref<PurchaseSilverItemConfirmPopupBehaviour> purchaseSilverItemConfirmPopupBehaviour;
  engine::Ref<PurchaseSilverItemDataModel> purchaseSilverItemDataModel;

  void Start() override;
  void OnDestroy() override;
  void UpdateAvailability();
  void OnDescriptionButtonClick();
  void OnPriceButtonClick();
};

class PurchasePaidGarnetItemConfirmPopupOpener : public PurchaseItemConfirmPopupOpenerBase {
  VESTREL_OBJECT(PurchasePaidGarnetItemConfirmPopupOpener, PurchaseItemConfirmPopupOpenerBase)
 public:
  engine::Ref<PurchasePaidGarnetItemConfirmPopupBehaviour>
      purchasePaidGarnetItemConfirmPopupBehaviour;
  engine::Ref<PurchasePaidGarnetItemDataModel> purchasePaidGarnetItemDataModel;

  void Start() override;
  void OnDestroy() override;
  void UpdateAvailability();
  void OnDescriptionButtonClick();
  void OnPriceButtonClick();
};

class ChangeShopIllust : public engine::Behaviour {
  VESTREL_OBJECT(ChangeShopIllust, engine::Behaviour)
 public:
  engine::Ref<engine::Image> Illust;
  std::vector<engine::Ref<engine::Sprite>> sprites;
  int32_t currentIndex = 0;

  void Start() override;
  void ChangeIllust();
};

}  // namespace Vestrel
