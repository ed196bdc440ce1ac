/*
 * Runs the furniture shop from listing the offers to booking a purchase. Pages filter the loaded
 * definitions by category and create slots, a slot click opens the shop's one popup, and the popup
 * fills itself from the slot's definition and sends the purchase. The wallet and the owned pieces
 * live in MyInfo and change here only in the purchase reply, after which an event makes the
 * counter read them again. A page's Awake has to run before its OnEnable, because it gathers the
 * template and definitions the slots are built from.
 */
#include "mansion/MansionShop.h"

#include <algorithm>
#include <cctype>

#include "client/net/ErrorHandler.h"
#include "client/net/controllers/MansionController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/state/MyWallet.h"
#include "client/ui/Localizer.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/FurnitureDataModel.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "mansion/Mansion.h"
#include "mansion/RoomMaidBehaviour.h"
#include "mansion/RoomManager.h"

namespace Vestrel {

namespace {

using Client::MyInfo;
using Client::Controllers::MansionController;

constexpr std::string_view MAX_REACHED = TranslationKey("MANSION_MAX_FURNITURE_REACHED_ALERT_BOX");
constexpr std::string_view BUY_SUCCESS = TranslationKey("MANSION_FURNITURE_BUY_SUCCESS_ALERT_BOX");
constexpr std::string_view MAIDS_LABEL = TranslationKey("MANSION_INTERACTABLE_MAIDS_LABEL");
constexpr std::string_view GRIDS_LABEL = TranslationKey("MANSION_OCCUPYING_GRIDS_LABEL");

// Falls back to the key itself, so a text without a term shows its raw key instead of nothing.
std::string Term(std::string_view key) {
  return Localizer::KeyToTerm(key).value_or(std::string(key));
}

}  // namespace

void MansionShopBehaviour::Awake() {
  // BuyCallback raises this event once the new piece is in the mansion, so the counter follows
  // while the shop stays open.
  RoomManager::FurnitureCountRefreshEvent().Add(this, &MansionShopBehaviour::ShowFurnitureCount);
}

void MansionShopBehaviour::OnEnable() { ShowFurnitureCount(); }

void MansionShopBehaviour::ShowFurnitureCount() {
  engine::Text* text = maxFurnitureCountText.Get();
  if (!text) return;
  // Without a mansion the count is 0 and the text reads "0/999".
  const size_t owned = MyInfo::MyMansion ? MyInfo::MyMansion->furniturePieces.size() : 0;
  text->SetText(std::to_string(owned) + MAX_FURNITURE_COUNT_TEXT);
}

void FurnitureShopPageUIBehaviour::Awake() {
  // A shop that is already assigned wins; otherwise the search starts at the parent object.
  if (!mansionShopBehaviour)
    if (engine::Transform* parent = transform()->parent())
      mansionShopBehaviour = engine::Ref<MansionShopBehaviour>(
          parent->gameObject()->GetComponentInParent<MansionShopBehaviour>());
  slotTemplate_ = engine::Ref<engine::GameObject>(LoadedData::FindUIPrefab(SLOT_TEMPLATE));
  if (!slotTemplate_) engine::Log::Error("FurnitureShop: no UI template \"FurnitureShopSlot\"");
  furnitureDataModelsToShow.clear();
  // A page without a category offers nothing, instead of matching definitions whose category is
  // empty as well.
  if (category.empty()) return;
  for (const engine::Ref<FurnitureDataModel>& definition : LoadedData::FurnitureDataModels)
    if (definition && definition->category == category)
      furnitureDataModelsToShow.push_back(definition);
}

void FurnitureShopPageUIBehaviour::OnEnable() {
  // built_ keeps later showings from adding the slots again. It stays false while the template is
  // missing, but a page with no definitions still counts as built.
  if (!built_ && slotTemplate_) {
    built_ = true;
    for (const engine::Ref<FurnitureDataModel>& definition : furnitureDataModelsToShow) {
      engine::GameObject* slot = engine::Instantiate(*slotTemplate_, transform());
      if (auto* offer = slot->GetComponent<FurnitureShopSlotBehaviour>())
        offer->Set(mansionShopBehaviour.Get(), definition.Get());
    }
  }
  engine::Transform* up = transform()->parent();
  // Two steps up from the parent, so the scroll view is expected exactly three levels above the
  // page; a shallower hierarchy ends in null and is skipped.
  for (int i = 0; up && i < 2; ++i) up = up->parent();
  if (up)
    if (auto* scroll = up->gameObject()->GetComponent<engine::ScrollRect>())
      scroll->SetContent(dynamic_cast<engine::RectTransform*>(transform()));
}

void FurnitureShopPageUIBehaviour::SlotClicked(FurnitureShopSlotBehaviour& slot) { slot.OnClick(); }

void FurnitureShopSlotBehaviour::Set(MansionShopBehaviour* shop, FurnitureDataModel* definition) {
  mansionShopBehaviour = engine::Ref<MansionShopBehaviour>(shop);
  furniture = engine::Ref<FurnitureDataModel>(definition);
  // The references are stored even for a null definition, but the picture, currency and price then
  // keep what they showed before.
  if (!definition) return;
  if (engine::Image* picture = image.Get()) {
    picture->SetSprite(definition->sprite.Get());
    // Has to follow SetSprite, since the native size is taken from the sprite.
    picture->SetNativeSize();
    // Floor decorations share the wallpaper scale here, while the details popup shrinks only
    // wallpapers. With the default sizes a picture 500 units wide shows 100 wide at 0.2 and 175 at
    // 0.35.
    const bool wide = definition->category == "WALLPAPER" || definition->category == "FLOOR_DECO";
    picture->transform()->SetLocalScale(wide ? wallSize : restSize);
  }
  SetCurrencyImage(definition->currency);
  if (engine::Text* price = priceText.Get()) price->SetText(std::to_string(definition->price));
}

// An empty currency hides the icon; an unknown one is only logged and leaves the icon as it was.
// Neither stops Set from writing the price.
void FurnitureShopSlotBehaviour::SetCurrencyImage(const std::string& currency) {
  engine::Image* icon = currencyImage.Get();
  if (currency.empty()) {
    engine::Log::Error("가구의 화폐는 Null이 될 수 없습니다. : ");
    if (icon) icon->SetEnabled(false);
    return;
  }
  if (currency == "Silver") {
    if (icon) icon->SetSprite(silverSprite.Get());
  } else if (currency == "Garnet") {
    if (icon) icon->SetSprite(garnetSprite.Get());
  } else {
    engine::Log::Error("가구의 화폐는 " + currency + "가 될 수 없습니다.");
  }
}

void FurnitureShopSlotBehaviour::OnClick() {
  MansionShopBehaviour* shop = mansionShopBehaviour.Get();
  ShopFurnitureDetailsPopupBehaviour* popup =
      shop ? shop->furnitureDetailsPopupBehaviour.Get() : nullptr;
  if (!popup) return;
  // Activated before Set, so that a popup starting out inactive can run its Awake, which wires the
  // buy button, before it is filled.
  popup->gameObject()->SetActive(true);
  popup->Set(*this);
}

void FurnitureDetailsPopupBehaviour::Awake() { GatherRoomMaids(); }

// Starts from an empty list, so gathering again cannot duplicate maids. Without the bundle the
// list stays empty, and the next Set tries again.
void FurnitureDetailsPopupBehaviour::GatherRoomMaids() {
  roomMaidBehaviours.clear();
  engine::AssetBundle* bundle = LoadedData::mansionBundle;
  if (!bundle) return;
  for (const std::string& name : bundle->GetAllAssetNames()) {
    // rfind with position 0 matches only at the start of the name, and the match is
    // case-sensitive.
    if (name.rfind("mansion", 0) != 0) continue;
    engine::Result<engine::GameObject*> found = bundle->LoadAsset<engine::GameObject>(name);
    // Assets that do not load as game objects are passed over, as are those without a
    // RoomMaidBehaviour.
    if (!found) continue;
    if (auto* maid = found.value()->GetComponent<RoomMaidBehaviour>())
      roomMaidBehaviours.emplace_back(maid);
  }
}

std::vector<std::string> FurnitureDetailsPopupBehaviour::GetInteractableMaids(
    std::string_view interactivity) const {
  std::vector<std::string> names;
  for (const engine::Ref<RoomMaidBehaviour>& ref : roomMaidBehaviours) {
    const RoomMaidBehaviour* maid = ref.Get();
    if (!maid) continue;
    for (const RoomSpecialty& specialty : maid->roomSpecialties)
      if (specialty.type == interactivity) names.push_back(maid->gameObject()->name());
  }
  return names;
}

std::string FurnitureDetailsPopupBehaviour::MansionMaidToLocalizedName(
    std::string_view templateName) {
  std::string name(templateName);
  // Removes the first "Mansion", seven characters, wherever it stands; a name without it is used
  // whole.
  if (size_t at = name.find("Mansion"); at != std::string::npos) name.erase(at, 7);
  // The lambda takes unsigned char because toupper is undefined for negative char values other
  // than EOF.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return Term("MAID_" + name + "_NAME");
}

std::string FurnitureDetailsPopupBehaviour::Description(
    const FurnitureDataModel& definition) const {
  std::string text;
  for (const std::string& key : definition.properties) text += Term(key) + "\n";
  text += Term(MAIDS_LABEL) + "\n";
  std::vector<std::string> listed;
  for (const std::string& activity : definition.interactivities) {
    for (const std::string& maid : GetInteractableMaids(activity)) {
      // Drops repeats by template name, which also covers a maid returned twice for one activity.
      // If one activity gives A, A, B and the next B, C, the text lists A, B, C.
      if (std::find(listed.begin(), listed.end(), maid) != listed.end()) continue;
      listed.push_back(maid);
      text += MansionMaidToLocalizedName(maid) + "\n";
    }
  }
  return text;
}

void FurnitureDetailsPopupBehaviour::Set(FurnitureDataModel* definition) {
  if (roomMaidBehaviours.empty()) GatherRoomMaids();  // the bundle opened after the scene
  // A null definition is stored too, so the buy button goes off afterwards, while the old picture
  // and texts remain.
  furnitureDataModel = engine::Ref<FurnitureDataModel>(definition);
  if (!definition) return;
  if (engine::Image* picture = furnitureImage.Get()) {
    picture->SetSprite(definition->sprite.Get());
    picture->SetNativeSize();
    picture->transform()->SetLocalScale(definition->category == "WALLPAPER" ? wallImageSize
                                                                            : normalImageSize);
  }
  if (engine::Text* description = descriptionText.Get())
    description->SetText(Description(*definition));
  // Shows the unmirrored size right after the label, such as "2X3" for two cells by three.
  if (engine::Text* grids = occupyingGridsText.Get())
    grids->SetText(Term(GRIDS_LABEL) + std::to_string(definition->occupyingGridsX) + "X" +
                   std::to_string(definition->occupyingGridsY));
}

void ShopFurnitureDetailsPopupBehaviour::Awake() {
  FurnitureDetailsPopupBehaviour::Awake();
  if (engine::Button* button = buyButton.Get())
    button->onClick().Add(this, &ShopFurnitureDetailsPopupBehaviour::Buy);
}

void ShopFurnitureDetailsPopupBehaviour::Set(FurnitureShopSlotBehaviour& slot) {
  // Comes first because UpdateBuyButton reads the definition the base stores here.
  FurnitureDetailsPopupBehaviour::Set(slot.furniture.Get());
  UpdateBuyButton();
}

bool ShopFurnitureDetailsPopupBehaviour::CanPay(const std::string& currency, uint32_t price) {
  if (!MyInfo::Wallet) return false;
  // Widening the price to 64 bits keeps the comparison exact over the whole uint32_t range.
  if (currency == "Silver") return int64_t{MyInfo::Wallet->Silver} >= int64_t{price};
  if (currency == "Garnet") return MyInfo::Wallet->TotalGarnet() >= int64_t{price};
  return false;
}

void ShopFurnitureDetailsPopupBehaviour::UpdateBuyButton() {
  engine::Button* button = buyButton.Get();
  const FurnitureDataModel* definition = furnitureDataModel.Get();
  if (!button) return;
  // With no definition the button is off, and CanPay is not reached.
  button->SetInteractable(definition && CanPay(definition->currency, definition->price));
}

void ShopFurnitureDetailsPopupBehaviour::Buy() {
  const FurnitureDataModel* definition = furnitureDataModel.Get();
  if (!definition || !MyInfo::MyMansion || inFlight_) return;
  // Refuses from 999 pieces on: with 998 owned the purchase still goes out and makes 999.
  if (MyInfo::MyMansion->furniturePieces.size() > MAX_FURNITURE_COUNT - 1) {
    AlertBoxCreator::CreateAlertBox(MAX_REACHED);
    return;
  }
  // Set before the request starts, so another press returns at the check above until a reply
  // arrives.
  inFlight_ = true;
  LoadingCanvasBehaviour::ShowCanvas();
  // The callbacks hold a Ref rather than this, because the popup may be destroyed before the
  // reply; Get() then yields null.
  engine::Ref<ShopFurnitureDetailsPopupBehaviour> self(this);
  StartRoutine(MansionController::PurchaseFurniture(
      definition->type,
      [self](const Client::Models::Mansion::Furniture& piece) {
        if (ShopFurnitureDetailsPopupBehaviour* popup = self.Get()) {
          popup->BuyCallback(piece);
        } else {
          // BuyCallback normally hides the loading canvas, so without a popup it has to be hidden
          // here.
          LoadingCanvasBehaviour::HideCanvas();
        }
      },
      [self](const Client::Utils::RequestError& error) {
        // Without this reset each later Buy on the popup would return at once. The error handler
        // runs whether or not the popup still exists.
        if (ShopFurnitureDetailsPopupBehaviour* popup = self.Get()) popup->inFlight_ = false;
        Client::Utils::ErrorHandler::BuyFurnitureErrorHandler(error);
      }));
}

void ShopFurnitureDetailsPopupBehaviour::BuyCallback(
    const Client::Models::Mansion::Furniture& furniture) {
  inFlight_ = false;
  LoadingCanvasBehaviour::HideCanvas();
  const FurnitureDataModel* definition = furnitureDataModel.Get();
  if (definition && MyInfo::Wallet) {
    // These currency names must match those in CanPay and SetCurrencyImage; another currency would
    // have to be added in all three.
    if (definition->currency == "Silver") {
      MyInfo::Wallet->DeductSilver(definition->price);
    } else if (definition->currency == "Garnet") {
      MyInfo::Wallet->DeductGarnet(definition->price);
    }
  }
  // Raised after the deduction, so listeners read the new balance.
  Client::MyWallet::propertyChanged().Invoke();
  if (MyInfo::MyMansion) MyInfo::MyMansion->AddFurniturePiece(furniture);
  AlertBoxCreator::CreateAlertBox(BUY_SUCCESS);
  gameObject()->SetActive(false);
  // Has to follow AddFurniturePiece, as the counter reads the list's size: buying with 41 owned
  // then shows "42/999".
  RoomManager::FurnitureCountRefreshEvent().Invoke();
}

VESTREL_TYPE(MansionShopBehaviour) {
  type.Field("furnitureDetailsPopupBehaviour",
             &MansionShopBehaviour::furnitureDetailsPopupBehaviour);
  type.Field("maxFurnitureCountText", &MansionShopBehaviour::maxFurnitureCountText);
}

// The definition list is not registered, since Awake rebuilds it from the category.
VESTREL_TYPE(FurnitureShopPageUIBehaviour) {
  type.Field("category", &FurnitureShopPageUIBehaviour::category);
  type.Field("mansionShopBehaviour", &FurnitureShopPageUIBehaviour::mansionShopBehaviour);
}

// furniture and mansionShopBehaviour are not registered; Set fills them for each created slot.
VESTREL_TYPE(FurnitureShopSlotBehaviour) {
  type.Field("image", &FurnitureShopSlotBehaviour::image);
  type.Field("currencyImage", &FurnitureShopSlotBehaviour::currencyImage);
  type.Field("priceText", &FurnitureShopSlotBehaviour::priceText);
  type.Field("silverSprite", &FurnitureShopSlotBehaviour::silverSprite);
  type.Field("garnetSprite", &FurnitureShopSlotBehaviour::garnetSprite);
  type.Field("wallSize", &FurnitureShopSlotBehaviour::wallSize);
  type.Field("restSize", &FurnitureShopSlotBehaviour::restSize);
  type.Method("OnClick", &FurnitureShopSlotBehaviour::OnClick);
}

// The shown definition and the maid list are left out, as Set and GatherRoomMaids fill them at run
// time.
VESTREL_TYPE(FurnitureDetailsPopupBehaviour) {
  type.Field("furnitureImage", &FurnitureDetailsPopupBehaviour::furnitureImage);
  type.Field("occupyingGridsText", &FurnitureDetailsPopupBehaviour::occupyingGridsText);
  type.Field("descriptionText", &FurnitureDetailsPopupBehaviour::descriptionText);
  type.Field("normalImageSize", &FurnitureDetailsPopupBehaviour::normalImageSize);
  type.Field("wallImageSize", &FurnitureDetailsPopupBehaviour::wallImageSize);
}

VESTREL_TYPE(ShopFurnitureDetailsPopupBehaviour) {
  type.Field("buyButton", &ShopFurnitureDetailsPopupBehaviour::buyButton);
  type.Method("Buy", &ShopFurnitureDetailsPopupBehaviour::Buy);
}

}  // namespace Vestrel
