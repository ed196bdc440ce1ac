#pragma once
// The furniture shop of the mansion scene: one page per category (FurnitureShopPageUIBehaviour,
// offers from the UI template "FurnitureShopSlot", the mansion bundle's definitions of that
// category in bundle order, made once on the first showing), a details popup per offer and the
// owned-piece counter ("<owned>/999", refreshed on FurnitureCountRefreshEvent and when shown).
//
// Buying (ShopFurnitureDetailsPopupBehaviour): the buy button is usable when the wallet covers the
// price (silver, or free plus paid garnets; another currency never); with 999 pieces owned the
// alert "MANSION_MAX_FURNITURE_REACHED_ALERT_BOX" shows and nothing is sent. The reply's piece is
// added to the mansion unplaced, the price deducted (garnets: free first), the wallet event raised,
// "MANSION_FURNITURE_BUY_SUCCESS_ALERT_BOX" shown, the popup hidden and FurnitureCountRefreshEvent
// raised. A failure changes nothing and leaves the popup open. One purchase at a time.
//
// The details popup (FurnitureDetailsPopupBehaviour, also opened from a room piece's info bar)
// shows the picture, the translated properties, "MANSION_INTERACTABLE_MAIDS_LABEL" with the maids
// whose room activities use the piece, and "MANSION_OCCUPYING_GRIDS_LABEL" X "X" Y.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/models/Mansion.h"
#include "data/definitions/FurnitureDataModel.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Vestrel {

class FurnitureDataModel;
class FurnitureShopSlotBehaviour;
class ShopFurnitureDetailsPopupBehaviour;

class MansionShopBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(MansionShopBehaviour, engine::Behaviour)
 public:
  static constexpr const char* MAX_FURNITURE_COUNT_TEXT = "/999";

  engine::Ref<ShopFurnitureDetailsPopupBehaviour> furnitureDetailsPopupBehaviour;
  engine::Ref<engine::Text> maxFurnitureCountText;

  void Awake() override;
  void OnEnable() override;
  void ShowFurnitureCount();
};

class FurnitureShopPageUIBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(FurnitureShopPageUIBehaviour, engine::Behaviour)
 public:
  static constexpr const char* SLOT_TEMPLATE = "FurnitureShopSlot";

  std::string category;
  engine::Ref<MansionShopBehaviour> mansionShopBehaviour;
  std::vector<engine::Ref<FurnitureDataModel>> furnitureDataModelsToShow;

  void Awake() override;
  void OnEnable() override;
  void SlotClicked(FurnitureShopSlotBehaviour& slot);

 private:
  engine::Ref<engine::GameObject> slotTemplate_;
  bool built_ = false;
};

class FurnitureShopSlotBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(FurnitureShopSlotBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Image> currencyImage;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Sprite> silverSprite;
  engine::Ref<engine::Sprite> garnetSprite;
  engine::Ref<FurnitureDataModel> furniture;
  engine::Ref<MansionShopBehaviour> mansionShopBehaviour;
  engine::Vector3 wallSize{0.2f, 0.2f, 1};
  engine::Vector3 restSize{0.35f, 0.35f, 1};

  void Set(MansionShopBehaviour* shop, FurnitureDataModel* definition);
  void SetCurrencyImage(const std::string& currency);
  void OnClick();
};

class RoomMaidBehaviour;

class FurnitureDetailsPopupBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(FurnitureDetailsPopupBehaviour, engine::Behaviour)
 public:
  static constexpr uint32_t MAX_FURNITURE_COUNT = 999;

  engine::Ref<engine::Image> furnitureImage;
  engine::Ref<engine::Text> occupyingGridsText;
  engine::Ref<engine::Text> descriptionText;
  engine::Ref<FurnitureDataModel> furnitureDataModel;
  engine::Vector3 normalImageSize{0.8f, 0.8f, 1};
  engine::Vector3 wallImageSize{0.4f, 0.4f, 1};
  // The mansion bundle's room maid templates ("Mansion<Name>"), in bundle order, gathered when
  // the popup is made.
  std::vector<engine::Ref<RoomMaidBehaviour>> roomMaidBehaviours;

  void Awake() override;
  void GatherRoomMaids();
  void Set(FurnitureDataModel* definition);
  // The room maid templates with a specialty of that type, by template name, once per specialty
  // (a maid with two such specialties is listed twice).
  std::vector<std::string> GetInteractableMaids(std::string_view interactivity) const;
  // "MansionRovezod" -> the translation of "MAID_ROVEZOD_NAME".
  static std::string MansionMaidToLocalizedName(std::string_view templateName);
  // The description text of a definition, as Set writes it.
  std::string Description(const FurnitureDataModel& definition) const;
};

class ShopFurnitureDetailsPopupBehaviour : public FurnitureDetailsPopupBehaviour {
  VESTREL_OBJECT(ShopFurnitureDetailsPopupBehaviour, FurnitureDetailsPopupBehaviour)
 public:
  engine::Ref<engine::Button> buyButton;

  void Awake() override;
  void Set(FurnitureShopSlotBehaviour& slot);
  void UpdateBuyButton();
  // The wallet covers `price` in `currency`.
  static bool CanPay(const std::string& currency, uint32_t price);
  void Buy();
  void BuyCallback(const Client::Models::Mansion::Furniture& furniture);

 private:
  bool inFlight_ = false;
};

}  // namespace Vestrel
