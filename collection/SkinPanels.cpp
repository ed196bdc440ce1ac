/*
 * Sells skins and changes which one a maid wears. A purchase goes from the button through a
 * confirmation to Buy, and its success updates the cached skins and wallet and fires the wallet
 * event, on which the offers recheck themselves. Wearing goes from SlotClicked to Set, which
 * chooses the equip or the unequip call, and both answers end in Worn. In both flows the caches
 * change only after success, callUnderWay_ keeps a second call from starting, and the callbacks
 * hold a Ref because the component may be gone by then.
 */
#include "collection/SkinPanels.h"

#include "client/net/ErrorHandler.h"
#include "client/net/controllers/MaidController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/ui/Localizer.h"
#include "collection/ManageMaids.h"
#include "collection/TileHolders.h"
#include "data/AlertBoxCreator.h"
#include "data/definitions/PurchaseDataModels.h"
#include "data/definitions/SkinPackDataModel.h"
#include "data/definitions/Unit.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Vestrel {

namespace {

using Client::Controllers::MaidController;
using Client::Utils::ErrorHandler;
using Client::Utils::RequestError;

}  // namespace

// ---- the shop offer

void BuySkinButtonBehaviour::Awake() {
  // A button assigned in the scene wins; otherwise the one on the same object is taken.
  if (!button) button = GetComponent<engine::Button>();
  if (engine::Button* b = button.Get())
    b->onClick().Add(this, &BuySkinButtonBehaviour::OnBuyButtonClicked);
  // Any wallet change can move this offer across its price, a purchase at another offer included.
  Client::MyWallet::propertyChanged().Add(this, &BuySkinButtonBehaviour::UpdateInteractivity);
  // The event reports only later changes, so the starting state is set here.
  UpdateInteractivity();
}

void BuySkinButtonBehaviour::UpdateInteractivity() {
  engine::Button* b = button.Get();
  const PurchaseSkinDataModel* offer = purchaseSkinDataModel.Get();
  if (!b) return;
  Client::MySkins* skins = Client::MyInfo::MySkins.get();
  Client::MyWallet* wallet = Client::MyInfo::Wallet.get();
  // A missing offer, skins cache or wallet leaves the button unusable. The price may use up the
  // whole balance: 300 paid garnets enable a price of 300 but not one of 301.
  b->SetInteractable(offer && skins && wallet && !skins->HasSkin(offer->skinType) &&
                     int64_t{wallet->PaidGarnet} >= offer->price && !callUnderWay_);
}

// Sends nothing itself: Buy runs only from the dialog's first callback, and the second is empty,
// so declining changes nothing.
void BuySkinButtonBehaviour::OnBuyButtonClicked() {
  if (callUnderWay_) return;
  engine::Ref<BuySkinButtonBehaviour> self(this);
  AlertBoxCreator::CreateDialogBox(DIALOG,
                                   [self] {
                                     if (BuySkinButtonBehaviour* offer = self.Get()) offer->Buy();
                                   },
                                   {});
}

void BuySkinButtonBehaviour::Buy() {
  const PurchaseSkinDataModel* offer = purchaseSkinDataModel.Get();
  // Checked again because time passes while the dialog is open, and a call may have begun or the
  // offer may be gone.
  if (callUnderWay_ || !offer) return;
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  Client::MySkins* skins = Client::MyInfo::MySkins.get();
  // UpdateInteractivity does not look at maids, so the button can be usable for a skin whose maid
  // the player lacks; that case is stopped here.
  if (!maids || !maids->HasUnit(offer->maidType)) {
    AlertBoxCreator::CreateAlertBox(NO_CHARACTER_ALERT);
    return;
  }
  // A missing skins cache is treated like an owned skin, so no purchase is sent while ownership is
  // unknown.
  if (!skins || skins->HasSkin(offer->skinType)) {
    AlertBoxCreator::CreateAlertBox(ALREADY_HAVE_ALERT);
    return;
  }
  // Raised before UpdateInteractivity, which reads the flag to disable the button.
  callUnderWay_ = true;
  UpdateInteractivity();
  LoadingCanvasBehaviour::ShowCanvas();
  engine::Ref<BuySkinButtonBehaviour> self(this);
  StartRoutine(MaidController::BuySkin(
      offer->skinType,
      [self](const Client::Models::Possessions::Skin& skin) {
        if (BuySkinButtonBehaviour* b = self.Get())
          b->BuyCallback(skin);
        else
          LoadingCanvasBehaviour::HideCanvas();
      },
      [self](const RequestError& error) {
        // The flag is lowered first, so the button becomes usable again if the offer still
        // qualifies. The caches were not touched and need no undoing.
        if (BuySkinButtonBehaviour* b = self.Get()) {
          b->callUnderWay_ = false;
          b->UpdateInteractivity();
        }
        ErrorHandler::BuySkinErrorHandler(error);
      }));
}

// Repeats the finished purchase in the caches, so no reload is needed: the returned skin is added
// and the price taken off the paid balance, for example 1000 less 300 leaves 700.
void BuySkinButtonBehaviour::BuyCallback(const Client::Models::Possessions::Skin& skin) {
  LoadingCanvasBehaviour::HideCanvas();
  callUnderWay_ = false;
  const PurchaseSkinDataModel* offer = purchaseSkinDataModel.Get();
  if (Client::MySkins* skins = Client::MyInfo::MySkins.get()) skins->AddSkin(skin);
  if (Client::MyWallet* wallet = Client::MyInfo::Wallet.get(); wallet && offer)
    wallet->DeductPaidGarnet(static_cast<uint32_t>(offer->price));
  AlertBoxCreator::CreateAlertBox(PURCHASED_ALERT);
  // Fired after the skin, the balance and the flag are settled, because it runs
  // UpdateInteractivity on the listening offers. This one then finds its skin owned and stays
  // unusable, which is why the method does not refresh the button directly.
  Client::MyWallet::propertyChanged().Invoke();
}

// ---- the popup's skin button

void ChangeSkinButtonBehaviour::Awake() {
  if (!button) button = GetComponent<engine::Button>();
  if (ManageMaidsPopupBehaviour* popup = manageMaidsPopupBehaviour.Get())
    popup->shownEvent().Add(this, &ChangeSkinButtonBehaviour::OnShownEvent);
}

// Asks anew at each showing, as the popup serves different maids. Without a popup or a skins cache
// the button is unusable.
void ChangeSkinButtonBehaviour::OnShownEvent() {
  ManageMaidsPopupBehaviour* popup = manageMaidsPopupBehaviour.Get();
  Client::MySkins* skins = Client::MyInfo::MySkins.get();
  if (engine::Button* b = button.Get())
    b->SetInteractable(popup && skins && skins->MaidHasSkin(popup->maidKey()));
}

// ---- the skin panel

void ChangeSkinPanelBehaviour::Awake() {
  if (engine::Button* b = setButton.Get()) b->onClick().Add(this, &ChangeSkinPanelBehaviour::Set);
}

// No separate list of tiles is kept; the scroll content is the one source.
std::vector<ItemSlotBehaviour*> ChangeSkinPanelBehaviour::Slots() const {
  return LiveTiles<ItemSlotBehaviour>(skinsScrollViewContent.Get());
}

// Starts over at each showing. The old pick is dropped before UpdateSetButton, so the set button
// starts unusable. The return on missing references comes after the clearing, so it leaves an
// empty panel and not the tiles of the previous maid.
void ChangeSkinPanelBehaviour::OnEnable() {
  DestroyChildren(skinsScrollViewContent.Get());
  selectedSkinType.clear();
  selectedSlot = nullptr;
  if (engine::Text* t = skinNameText.Get()) t->SetText("");
  UpdateSetButton();
  ManageMaidsPopupBehaviour* popup = manageMaidsPopupBehaviour.Get();
  Client::MySkins* skins = Client::MyInfo::MySkins.get();
  engine::GameObject* content = skinsScrollViewContent.Get();
  engine::GameObject* prefab = itemSlot.Get();
  if (!popup || !skins || !content || !prefab) return;
  const std::string& maidKey = popup->maidKey();
  auto add = [&](const std::string& key, engine::Sprite* picture) {
    engine::GameObject* copy = engine::Instantiate(*prefab, content->transform());
    copy->SetActive(true);
    auto* slot = copy->GetComponent<ItemSlotBehaviour>();
    // A copy that cannot report clicks is of no use as a tile, so it is removed again.
    if (!slot) {
      engine::Destroy(copy);
      return;
    }
    // The key comes back as the tile's itemType, which SlotClicked copies to selectedSkinType. The
    // count of 0 means nothing for a skin, so its text is blanked next.
    slot->SetItemSlot(this, key, picture, 0);
    if (engine::Text* count = slot->CountChild()) count->SetText("");
  };
  // The default look gets an empty key, which Set reads as a request to unequip. A maid who owns A
  // and B and wears A gets the default look and B; wearing neither, she gets A and B.
  std::optional<std::string> worn = skins->GetSkinTypeMaidIsWearing(maidKey);
  if (worn) add("", defaultSkinSprite.Get());
  std::optional<std::vector<std::string>> owned = skins->GetOwnedSkinTypes(maidKey);
  if (!owned) return;
  for (const std::string& key : *owned) {
    SkinPackDataModel* pack = skins->GetSkinPackDataModel(key);
    // A skin without a pack has no thumbnail to show and is left out.
    if (!pack || (worn && *worn == key)) continue;
    add(key, pack->skinThumbnail.Get());
  }
}

void ChangeSkinPanelBehaviour::SlotClicked(ItemSlotBehaviour* slot) {
  // Picks are ignored during a call because Worn records selectedSkinType; a change midway would
  // store a skin other than the one sent.
  if (callUnderWay_ || !slot) return;
  if (ItemSlotBehaviour* previous = selectedSlot.Get())
    previous->SetSelection(ItemSlotBehaviour::ESlotState::normal);
  slot->SetSelection(ItemSlotBehaviour::ESlotState::selected);
  selectedSlot = slot;
  selectedSkinType = slot->itemType;
  if (engine::Text* t = skinNameText.Get()) {
    // The default look has an empty key and so no name; a key unknown to the localizer shows blank
    // text, not the raw key.
    const bool named = !selectedSkinType.empty() && Localizer::HasKey(selectedSkinType);
    t->SetText(named ? Localizer::KeyToTerm(selectedSkinType).value_or("") : "");
  }
  UpdateSetButton();
}

// Goes by selectedSlot and not by selectedSkinType, because an empty type is a valid choice.
void ChangeSkinPanelBehaviour::UpdateSetButton() {
  if (engine::Button* b = setButton.Get())
    b->SetInteractable(selectedSlot.Get() != nullptr && !callUnderWay_);
}

void ChangeSkinPanelBehaviour::Set() {
  if (callUnderWay_) return;
  ManageMaidsPopupBehaviour* popup = manageMaidsPopupBehaviour.Get();
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  Client::MySkins* skins = Client::MyInfo::MySkins.get();
  if (!popup || !maids || !skins || popup->maidKey().empty()) return;
  const int64_t maidId = maids->GetMaidId(popup->maidKey());
  engine::Ref<ChangeSkinPanelBehaviour> self(this);
  // Shared by both calls. The selection is kept, so the set button becomes usable again and the
  // same choice can be retried.
  auto failed = [self](const RequestError& error) {
    if (ChangeSkinPanelBehaviour* panel = self.Get()) {
      panel->callUnderWay_ = false;
      panel->UpdateSetButton();
    }
    ErrorHandler::SetSkinErrorHandler(error);
  };
  // The routine belongs to the host that CallHost picks from the manager and this panel, so the
  // callbacks must not assume that the panel still exists.
  engine::Behaviour& host = ManageMaidsSupport::CallHost(manageMaidsManager.Get(), *this);
  if (selectedSkinType.empty()) {
    // An empty type stands both for the default look and for no pick at all; only selectedSlot
    // tells them apart. Without this check an untouched panel would take the maid's skin off.
    if (!selectedSlot) {
      AlertBoxCreator::CreateErrorAlertBox("", "Item is not selected");
      return;
    }
    callUnderWay_ = true;
    UpdateSetButton();
    LoadingCanvasBehaviour::ShowCanvas();
    host.StartRoutine(MaidController::UnequipSkin(
        maidId,
        [self](const std::string& result) {
          if (ChangeSkinPanelBehaviour* panel = self.Get())
            panel->UnequipSkinCallback(result);
          else
            LoadingCanvasBehaviour::HideCanvas();
        },
        failed));
    return;
  }
  const int64_t skinId = skins->GetSkinId(selectedSkinType);
  // An id of -1 means the cache does not know the skin, so the call is not made.
  if (skinId == -1) {
    AlertBoxCreator::CreateErrorAlertBox("", selectedSkinType + " is not an existing skin.");
    return;
  }
  if (!selectedSlot) {
    AlertBoxCreator::CreateErrorAlertBox("", "Item is not selected");
    return;
  }
  callUnderWay_ = true;
  UpdateSetButton();
  LoadingCanvasBehaviour::ShowCanvas();
  host.StartRoutine(MaidController::EquipSkin(
      maidId, skinId,
      [self](const std::string& result) {
        if (ChangeSkinPanelBehaviour* panel = self.Get())
          panel->SetSkinCallback(result);
        else
          LoadingCanvasBehaviour::HideCanvas();
      },
      failed));
}

// Common end of both calls. After an unequip selectedSkinType is empty, so the same two writes
// either record the new skin or clear the old one.
void ChangeSkinPanelBehaviour::Worn() {
  LoadingCanvasBehaviour::HideCanvas();
  callUnderWay_ = false;
  ManageMaidsPopupBehaviour* popup = manageMaidsPopupBehaviour.Get();
  if (!popup) return;
  // A copy, so that the key handed to Show does not refer to the popup's own string.
  const std::string key = popup->maidKey();
  if (Client::MySkins* skins = Client::MyInfo::MySkins.get())
    skins->SetUsingSkin(key, selectedSkinType);
  // The maid's record holds the skin name apart from MySkins, so both must be written or they
  // would disagree.
  if (Client::MaidInstantiationData* maid = popup->maidData()) maid->skinName = selectedSkinType;
  // The popup and the slots are redrawn only after both writes, so that they show the new look;
  // closing the panel comes last.
  popup->Show(key);
  if (ManageMaidsManager* manager = manageMaidsManager.Get()) manager->UpdateSlots();
  ManageMaidsSupport::ClosePanel(*this, animator.Get(), triggerText);
}

void ChangeSkinPanelBehaviour::SetSkinCallback(const std::string&) { Worn(); }

void ChangeSkinPanelBehaviour::UnequipSkinCallback(const std::string&) { Worn(); }

// Only the asking step is registered, not Buy, so a control bound by name still passes through the
// confirmation.
VESTREL_TYPE(BuySkinButtonBehaviour) {
  type.Field("purchaseSkinDataModel", &BuySkinButtonBehaviour::purchaseSkinDataModel);
  type.Field("button", &BuySkinButtonBehaviour::button);
  type.Method("OnBuyButtonClicked", &BuySkinButtonBehaviour::OnBuyButtonClicked);
}

VESTREL_TYPE(ChangeSkinButtonBehaviour) {
  type.Field("manageMaidsPopupBehaviour", &ChangeSkinButtonBehaviour::manageMaidsPopupBehaviour);
  type.Field("button", &ChangeSkinButtonBehaviour::button);
}

// selectedSlot is not registered: clicks fill it and OnEnable resets it.
VESTREL_TYPE(ChangeSkinPanelBehaviour) {
  type.Field("manageMaidsManager", &ChangeSkinPanelBehaviour::manageMaidsManager);
  type.Field("manageMaidsPopupBehaviour", &ChangeSkinPanelBehaviour::manageMaidsPopupBehaviour);
  type.Field("setButton", &ChangeSkinPanelBehaviour::setButton);
  type.Field("itemSlot", &ChangeSkinPanelBehaviour::itemSlot);
  type.Field("skinsScrollViewContent", &ChangeSkinPanelBehaviour::skinsScrollViewContent);
  type.Field("skinNameText", &ChangeSkinPanelBehaviour::skinNameText);
  type.Field("defaultSkinSprite", &ChangeSkinPanelBehaviour::defaultSkinSprite);
  type.Field("selectedSkinType", &ChangeSkinPanelBehaviour::selectedSkinType);
  type.Method("Set", &ChangeSkinPanelBehaviour::Set);
}

}  // namespace Vestrel
