#pragma once
// Skins: a maid's other looks, bought in the supply shop with paid garnets and worn or taken off
// in the maid detail popup.
//
// BuySkinButtonBehaviour (a skin offer of "Supply"): usable while the skin is not owned and the
// paid garnets cover the price (free garnets never pay for skins); asks first, then BuySkin.
// ChangeSkinButtonBehaviour: the popup's skin button, usable while the shown maid has a skin.
// ChangeSkinPanelBehaviour: lists the maid's owned skins but the worn one, and the default look
// first while she wears one; Set wears the chosen skin (EquipSkin) or takes hers off (UnequipSkin)
// and then updates MySkins and her record's skinName, which the battle reads.

#include <cstdint>
#include <string>

#include "client/net/models/Possessions.h"
#include "client/ui/PopupsPopupBehaviour.h"
#include "collection/ItemSlotBehaviour.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class ManageMaidsManager;
class ManageMaidsPopupBehaviour;
class PurchaseSkinDataModel;

class BuySkinButtonBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(BuySkinButtonBehaviour, engine::Behaviour)
 public:
  static constexpr const char* DIALOG = "SUPPLY_BUY_SKIN_DIALOG_BOX";
  static constexpr const char* NO_CHARACTER_ALERT = "SUPPLY_BUY_SKIN_NO_CHARACTER_ALERT_BOX";
  static constexpr const char* ALREADY_HAVE_ALERT = "SUPPLY_BUY_SKIN_ALREADY_HAVE_ALERT_BOX";
  static constexpr const char* PURCHASED_ALERT = "PURCHASE_SUCCESSFUL_ALERT_BOX";

  engine::Ref<PurchaseSkinDataModel> purchaseSkinDataModel;
  engine::Ref<engine::Button> button;

  void Awake() override;
  void UpdateInteractivity();
  void OnBuyButtonClicked();
  void Buy();
  void BuyCallback(const Client::Models::Possessions::Skin& skin);
  bool callUnderWay() const { return callUnderWay_; }

 private:
  bool callUnderWay_ = false;
};

class ChangeSkinButtonBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(ChangeSkinButtonBehaviour, engine::Behaviour)
 public:
  engine::Ref<ManageMaidsPopupBehaviour> manageMaidsPopupBehaviour;
  engine::Ref<engine::Button> button;

  void Awake() override;
  void OnShownEvent();
};

class ChangeSkinPanelBehaviour : public PopupsPopupBehaviour, public ISlotHandler {
  VESTREL_OBJECT(ChangeSkinPanelBehaviour, PopupsPopupBehaviour)
 public:
  engine::Ref<ManageMaidsManager> manageMaidsManager;
  engine::Ref<ManageMaidsPopupBehaviour> manageMaidsPopupBehaviour;
  engine::Ref<engine::Button> setButton;
  engine::Ref<engine::GameObject> itemSlot;  // template
  engine::Ref<engine::GameObject> skinsScrollViewContent;
  engine::Ref<engine::Text> skinNameText;
  engine::Ref<engine::Sprite> defaultSkinSprite;
  std::string selectedSkinType;  // empty: the default look
  engine::Ref<ItemSlotBehaviour> selectedSlot;

  void Awake() override;
  void OnEnable() override;
  void SlotClicked(ItemSlotBehaviour* itemSlotBehaviour) override;
  void UpdateSetButton();
  void Set();
  void SetSkinCallback(const std::string& result);
  void UnequipSkinCallback(const std::string& result);
  std::vector<ItemSlotBehaviour*> Slots() const;
  bool callUnderWay() const { return callUnderWay_; }

 private:
  void Worn();
  bool callUnderWay_ = false;
};

}  // namespace Vestrel
