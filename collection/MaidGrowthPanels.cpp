/*
 * Runs the panels that raise a maid's experience, skill levels and stars, and the setup of the
 * skill button. Each panel takes the maid from its linked popup, works out cost and outcome
 * locally for display, and sends a request only when none of its own is under way. On success the
 * callback replays the change on the cached inventory, wallet and maid, shows the popup again and
 * closes the panel; on refusal it clears the flag and refreshes the controls. The callbacks deduct
 * the amounts worked out before sending, so those fields must keep their values until the answer
 * arrives.
 */
#include "collection/MaidGrowthPanels.h"

#include <algorithm>
#include <charconv>

#include "client/net/ErrorHandler.h"
#include "client/net/controllers/MaidController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/ui/StarViewBehaviour.h"
#include "client/ui/TabButton.h"
#include "client/ui/TabGroup.h"
#include "collection/ManageMaids.h"
#include "collection/TileHolders.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/MaidVoicePack.h"
#include "data/definitions/MaterialItem.h"
#include "data/definitions/Unit.h"
#include "data/logics/MaidLevelUpCalculator.h"
#include "data/logics/MaidcoreCalculator.h"
#include "data/logics/SkillLevelUpCalculator.h"
#include "data/logics/Utility.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Vestrel {

namespace {

using Client::Controllers::MaidController;
using Client::Utils::ErrorHandler;
using Client::Utils::RequestError;
using Common::Logics::MaidcoreCalculator;
using Common::Logics::MaidLevelUpCalculator;
using Common::Logics::SkillLevelUpCalculator;
using Common::Logics::Utility;

const engine::Color RED{1, 0, 0, 1};
const engine::Color BLACK{0, 0, 0, 1};

// Gives an empty handle when the bundle is not loaded or lacks the clip. Callers test the handle
// before playing, so a missing sound never stops an operation.
engine::Ref<engine::AudioClip> UiClip(const char* name) {
  if (!LoadedData::uiBundle) return {};
  engine::Result<engine::AudioClip*> clip =
      LoadedData::uiBundle->LoadAsset<engine::AudioClip>(name);
  return clip ? engine::Ref<engine::AudioClip>(clip.value()) : engine::Ref<engine::AudioClip>();
}

// Null when the group is missing, has too few children, or the child carries no text.
engine::Text* ChildText(engine::GameObject* group, int index) {
  if (!group || group->transform()->childCount() <= index) return nullptr;
  return group->transform()->GetChild(index)->gameObject()->GetComponent<engine::Text>();
}

// The picture of a material group: its parent's second child.
engine::GameObject* GroupPicture(engine::GameObject* group) {
  // The picture hangs beside the group and not under it, so hiding the group does not hide the
  // picture; ShowMaterials switches both.
  engine::Transform* parent = group ? group->transform()->parent() : nullptr;
  if (!parent || parent->childCount() < 2) return nullptr;
  return parent->GetChild(1)->gameObject();
}

// Shows the required materials in the groups; true when any is short.
bool ShowMaterials(const std::vector<engine::Ref<engine::GameObject>>& groups,
                   const std::vector<std::pair<std::string, uint32_t>>& materials,
                   engine::Color sufficientColor) {
  // Everything is hidden first, so groups left over from a longer list do not linger: with three
  // groups and two materials, the third stays hidden.
  for (const auto& g : groups) {
    if (engine::GameObject* group = g.Get()) {
      group->SetActive(false);
      if (engine::GameObject* picture = GroupPicture(group)) picture->SetActive(false);
    }
  }
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  bool shortOfAny = false;
  for (size_t i = 0; i < materials.size(); ++i) {
    const auto& [key, required] = materials[i];
    const uint32_t owned = inventory ? inventory->GetNonProperItemQuantity(key) : 0;
    // Owning none counts as short even when the required amount is 0.
    const bool isShort = owned == 0 || owned < required;
    shortOfAny = shortOfAny || isShort;
    engine::GameObject* group = i < groups.size() ? groups[i].Get() : nullptr;
    // The shortage was recorded above, so a material that has no group to appear in still blocks
    // the upgrade.
    if (!group) continue;
    group->SetActive(true);
    // Child 0 holds the owned amount and child 2 the required one; the child between them is left
    // alone.
    if (engine::Text* have = ChildText(group, 0)) {
      have->SetText(std::to_string(owned));
      have->SetColor(isShort ? RED : sufficientColor);
    }
    if (engine::Text* need = ChildText(group, 2)) need->SetText(std::to_string(required));
    if (engine::GameObject* picture = GroupPicture(group)) {
      picture->SetActive(true);
      const ItemDataModel* definition = LoadedData::FindItemData(key);
      // A material without a definition is logged and shown with an empty picture; the resize is
      // skipped because there is no sprite to take a size from.
      if (!definition) engine::Log::Error("material " + key + " has no item definition");
      if (auto* image = picture->GetComponent<engine::Image>()) {
        image->SetSprite(definition ? definition->thumbnail.Get() : nullptr);
        if (definition && definition->thumbnail) image->SetNativeSize();
      }
    }
  }
  return shortOfAny;
}

// Callers fetch the maid anew at each step instead of keeping the pointer across a request, since
// the popup may be gone or show nothing by then.
Client::MaidInstantiationData* ShownMaid(const engine::Ref<ManageMaidsPopupBehaviour>& popup) {
  ManageMaidsPopupBehaviour* p = popup.Get();
  return p ? p->maidData() : nullptr;
}

void RefreshText(LocalizeBehaviour* text, const std::string& key) {
  if (!text) return;
  text->SetKey(key);
  text->Refresh();
}

// The sign is checked before the cast, because a balance of -1 would turn into 4294967295 and pass
// for affordable. Without a wallet nothing is affordable.
bool Affordable(uint32_t cost) {
  Client::MyWallet* wallet = Client::MyInfo::Wallet.get();
  return wallet && wallet->Silver >= 0 && static_cast<uint32_t>(wallet->Silver) >= cost;
}

std::string SilverText() {
  Client::MyWallet* wallet = Client::MyInfo::Wallet.get();
  return std::to_string(wallet ? wallet->Silver : 0);
}

}  // namespace

// ---- level-up

void MaidLevelUpPanelBehaviour::Awake() {
  // Clips that are already assigned are kept; only empty ones are loaded from the bundle.
  if (!arrowGood) arrowGood = UiClip(ARROW_GOOD);
  if (!arrowBad) arrowBad = UiClip(ARROW_BAD);
  if (engine::Button* b = upgradeButton.Get())
    b->onClick().Add(this, &MaidLevelUpPanelBehaviour::LevelUp);
}

// The label itself is the store of the chosen quantity. Text that does not start with a digit
// leaves n at 0, so whatever is written there must begin with the plain number.
uint32_t MaidLevelUpPanelBehaviour::UsedQuantity() const {
  const engine::Text* t = usedQuantityText.Get();
  if (!t) return 0;
  uint32_t n = 0;
  const std::string& s = t->text();
  std::from_chars(s.data(), s.data() + s.size(), n);
  return n;
}

std::vector<ItemSlotBehaviour*> MaidLevelUpPanelBehaviour::Slots() const {
  return LiveTiles<ItemSlotBehaviour>(reportsScrollViewContent.Get());
}

// Each opening starts from no selection and zero totals, then builds one tile for each battle
// report stack. OnDisable destroys these tiles, which keeps the next opening from adding a second
// set.
void MaidLevelUpPanelBehaviour::OnEnable() {
  Client::MaidInstantiationData* maid = ShownMaid(popup);
  selectedSlot = nullptr;
  increasedEXPuint = 0;
  silverCostuint = 0;
  if (engine::Text* t = totalSilverText.Get()) t->SetText(SilverText());
  currentLevel = maid ? maid->Level() : 0;
  // Serves as a prefix: at level 12 it reads "12 > ", and IncreaseUsedQuantity appends the level
  // that would be reached.
  currentLevelString = std::to_string(currentLevel) + " > ";
  if (engine::Text* t = maidLevel.Get()) t->SetText(currentLevelString);
  if (engine::Text* t = silverCost.Get()) t->SetText("");
  if (engine::Text* t = usedQuantityText.Get()) t->SetText("0");
  if (engine::Text* t = increasedEXP.Get()) t->SetText("0 EXP");
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  engine::GameObject* content = reportsScrollViewContent.Get();
  engine::GameObject* prefab = itemSlot.Get();
  if (inventory && content && prefab) {
    for (const Client::MyInventory::Item& item : inventory->GetItemList()) {
      // The cast is the filter: items of another class, and items without a definition, give null
      // and get no tile.
      auto* report = dynamic_cast<BattleReport*>(LoadedData::FindItemData(item.type));
      if (!report) continue;
      engine::GameObject* copy = engine::Instantiate(*prefab, content->transform());
      // The copy is switched on explicitly, so the template itself may be inactive.
      copy->SetActive(true);
      auto* slot = copy->GetComponent<ItemSlotBehaviour>();
      // A copy without the tile component could not be tapped or filled, so it is removed again.
      if (!slot) {
        engine::Destroy(copy);
        continue;
      }
      slot->SetItemSlot(this, item.type, report->thumbnail.Get(), item.count);
    }
  }
  // Nothing is selected at this point, so this leaves the button disabled until a tile and a
  // quantity are chosen.
  UpdateUpgradeButton();
}

void MaidLevelUpPanelBehaviour::OnDisable() {
  selectedSlot = nullptr;
  DestroyChildren(reportsScrollViewContent.Get());
}

// Ignored during a request: the reset below would zero the experience and silver that
// LevelUpCallback is about to apply.
void MaidLevelUpPanelBehaviour::SlotClicked(ItemSlotBehaviour* slot) {
  if (callUnderWay_ || !slot) return;
  // The old tile is reset before the new one is marked, so tapping the same tile twice leaves it
  // selected, with its quantity back at 0.
  if (ItemSlotBehaviour* previous = selectedSlot.Get())
    previous->SetSelection(ItemSlotBehaviour::ESlotState::normal);
  slot->SetSelection(ItemSlotBehaviour::ESlotState::selected);
  selectedSlot = slot;
  if (engine::Text* used = usedQuantityText.Get()) {
    // Switches on the object two levels above the quantity label, which may still be hidden before
    // the first selection.
    engine::Transform* up = used->transform()->parent();
    if (up && up->parent()) up->parent()->gameObject()->SetActive(true);
    used->SetText("0");
  }
  if (engine::Text* t = increasedEXP.Get()) t->SetText("0 EXP");
  increasedEXPuint = 0;
  if (engine::Text* t = silverCost.Get()) t->SetText("");
  silverCostuint = 0;
  if (engine::Text* t = maidLevel.Get()) t->SetText(currentLevelString);
  UpdateUpgradeButton();
}

// The name of the sound is recorded even when there is no source or clip to play it.
void MaidLevelUpPanelBehaviour::PlayArrow(bool good) {
  lastArrowSound_ = good ? ARROW_GOOD : ARROW_BAD;
  engine::AudioSource* source = arrowSfxAudioSource.Get();
  engine::Ref<engine::AudioClip> clip = good ? arrowGood : arrowBad;
  if (source && clip) source->PlayOneShot(clip);
}

// Changes the quantity by a step, which may be negative, and derives all totals afresh from the
// new quantity, so repeated steps cannot make them drift. With 5 owned and 3 chosen, +1 gives 4
// and the good sound, while +3 would give 6 and only plays the bad one.
void MaidLevelUpPanelBehaviour::IncreaseUsedQuantity(int increment) {
  ItemSlotBehaviour* slot = selectedSlot.Get();
  if (callUnderWay_ || !slot) return;
  int64_t owned = 0;
  // The owned amount is read from the tile's label and not from the inventory. An empty label
  // reads as 0, so any increase is refused.
  if (engine::Text* count = slot->CountChild()) {
    const std::string& s = count->text();
    std::from_chars(s.data(), s.data() + s.size(), owned);
  }
  // Computed in 64 bits so that a step of -1 from 0 becomes -1 and is refused, where unsigned
  // arithmetic would wrap round to a huge quantity.
  const int64_t n = int64_t{UsedQuantity()} + increment;
  if (n > owned || n < 0) {
    PlayArrow(false);
  } else {
    if (engine::Text* t = usedQuantityText.Get()) t->SetText(std::to_string(n));
    // Trailing blanks are cut from a local copy only, for the lookups below; the tile's own key
    // stays as it was.
    std::string key = slot->itemType;
    while (!key.empty() && std::isspace(static_cast<unsigned char>(key.back()))) key.pop_back();
    const auto count = static_cast<uint32_t>(n);
    increasedEXPuint = MaidLevelUpCalculator::GetEXP(key, count);
    if (engine::Text* t = increasedEXP.Get()) t->SetText(std::to_string(increasedEXPuint) + " EXP");
    Client::MaidInstantiationData* maid = ShownMaid(popup);
    // The level shown comes from total experience, what the maid has plus what the reports add, so
    // one larger quantity can jump several levels. Without a maid the count starts from 0.
    const int64_t exp = maid ? maid->exp : 0;
    if (engine::Text* t = maidLevel.Get())
      t->SetText(currentLevelString + std::to_string(Utility::GetLevel(exp + increasedEXPuint)));
    auto* report = dynamic_cast<BattleReport*>(LoadedData::FindItemData(key));
    // Each report costs as much silver as its gainedExp: 3 reports of 1000 cost 3000. A key
    // without a report definition costs 0.
    silverCostuint = (report ? report->gainedExp : 0u) * count;
    if (engine::Text* t = silverCost.Get()) t->SetText("-" + std::to_string(silverCostuint));
    PlayArrow(true);
  }
  UpdateUpgradeButton();
}

void MaidLevelUpPanelBehaviour::UpdateUpgradeButton() {
  engine::Button* button = upgradeButton.Get();
  Client::MaidInstantiationData* maid = ShownMaid(popup);
  // The total after the upgrade must stay strictly below MAX_EXP, so a quantity that would land
  // exactly on it is refused too. The sum is made in 64 bits.
  const bool chosen = selectedSlot.Get() && UsedQuantity() != 0 && maid &&
                      maid->exp + int64_t{increasedEXPuint} < MAX_EXP;
  if (!chosen) {
    if (button) button->SetInteractable(false);
    return;
  }
  const bool affordable = Affordable(silverCostuint);
  // The cost is coloured only once a valid quantity is chosen; before that the label is empty or
  // keeps its last colour.
  if (engine::Text* t = silverCost.Get()) t->SetColor(affordable ? BLACK : RED);
  if (button) button->SetInteractable(affordable && !callUnderWay_);
}

// Sends the chosen reports for the shown maid. Every check comes before the flag is set, so an
// early return never leaves the panel locked.
void MaidLevelUpPanelBehaviour::LevelUp() {
  if (callUnderWay_) return;
  Client::MaidInstantiationData* maid = ShownMaid(popup);
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  if (!maid || !maids) return;
  // The lookup gives -1 for a maid the player does not own; nothing is sent then.
  const int64_t maidId = maids->GetMaidId(maid->unit->unitKey);
  if (maidId == -1) {
    AlertBoxCreator::CreateErrorAlertBox("", maid->unit->unitKey + " is not an existing maid.");
    return;
  }
  ItemSlotBehaviour* slot = selectedSlot.Get();
  if (!slot) {
    AlertBoxCreator::CreateErrorAlertBox("", "Item is not selected");
    return;
  }
  // Item and count are copied because the callback must remove what was sent, and the selection
  // may be cleared meanwhile, as OnDisable does.
  sentItem_ = slot->itemType;
  sentCount_ = UsedQuantity();
  // The flag has to be set before the button is updated, since UpdateUpgradeButton reads it to
  // disable the button.
  callUnderWay_ = true;
  UpdateUpgradeButton();
  LoadingCanvasBehaviour::ShowCanvas();
  // The callbacks hold a handle and not the bare pointer, because the answer can arrive after the
  // panel is destroyed. In that case a success only takes down the overlay.
  engine::Ref<MaidLevelUpPanelBehaviour> self(this);
  engine::Behaviour& host = ManageMaidsSupport::CallHost(manageMaidsManager.Get(), *this);
  host.StartRoutine(MaidController::LevelUp(
      maidId, sentItem_, sentCount_,
      [self](const std::string& result) {
        if (MaidLevelUpPanelBehaviour* panel = self.Get())
          panel->LevelUpCallback(result);
        else
          LoadingCanvasBehaviour::HideCanvas();
      },
      [self](const RequestError& error) {
        // The flag is cleared before the button is refreshed, or the button would stay disabled.
        // Selection and quantity are kept for another try, and the error is reported even when the
        // panel is gone.
        if (MaidLevelUpPanelBehaviour* panel = self.Get()) {
          panel->callUnderWay_ = false;
          panel->UpdateUpgradeButton();
        }
        ErrorHandler::LevelUpErrorHandler(error);
      }));
}

// Replays the accepted level-up on the local caches. The text of the answer is not read; the
// amounts come from the fields set before sending.
void MaidLevelUpPanelBehaviour::LevelUpCallback(const std::string&) {
  LoadingCanvasBehaviour::HideCanvas();
  callUnderWay_ = false;
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  if (inventory && inventory->RemoveItem(sentItem_, sentCount_) < 0) {
    // The server took the reports: the local count was stale. Mirror the accepted level-up
    // anyway, the stack clamped at 0, so that the panel cannot send a second one.
    AlertBoxCreator::CreateAlertBox(NOT_ENOUGH_ITEM_ALERT);
    const uint32_t owned = inventory->GetNonProperItemQuantity(sentItem_);
    if (owned > 0) inventory->RemoveItem(sentItem_, owned);
  }
  // The cost still belongs to the request because SlotClicked and IncreaseUsedQuantity do nothing
  // while a call is under way.
  if (Client::MyWallet* wallet = Client::MyInfo::Wallet.get()) wallet->DeductSilver(silverCostuint);
  Client::MaidInstantiationData* maid = ShownMaid(popup);
  // Reports and silver are already deducted here, so with no maid shown there is nothing left to
  // do but close.
  if (!maid) {
    ManageMaidsSupport::ClosePanel(*this, animator.Get(), triggerText);
    return;
  }
  // Key and level are copied before the experience is raised: the key finds the maid again
  // afterwards, and the old level tells whether one was gained.
  const std::string key = maid->unit->unitKey;
  const uint32_t before = maid->Level();
  if (Client::MyMaids* maids = Client::MyInfo::MyMaids.get())
    maids->IncreaseMaidEXP(key, increasedEXPuint);
  maid = ShownMaid(popup);
  // Animation and voice play only when a level boundary was crossed; experience gained within the
  // same level passes silently.
  if (maid && maid->Level() > before) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(LEVEL_UP_TRIGGER);
    MaidVoicePack* voice = maid->unit->voicePack.Get();
    if (voice && voice->upgrade)
      if (engine::AudioSource* source = levelUpVoiceAudioSource.Get())
        source->PlayOneShot(voice->upgrade);
  }
  if (engine::Text* t = totalSilverText.Get()) t->SetText(SilverText());
  // Shows the maid again so that the popup picks up the raised values, before this panel closes.
  if (ManageMaidsPopupBehaviour* p = popup.Get()) p->Show(key);
  ManageMaidsSupport::ClosePanel(*this, animator.Get(), triggerText);
  if (ManageMaidsManager* manager = manageMaidsManager.Get()) manager->UpdateSlots();
}

// ---- skill level-up

void SkillLevelUpPanelBehaviour::Awake() {
  // The links are made here and again in SetSkillData, so either may run first.
  LinkTexts();
  if (engine::Button* b = upgradeButton.Get())
    b->onClick().Add(this, &SkillLevelUpPanelBehaviour::LevelUp);
}

// The current texts read the popup's levels, the next texts this panel's (levels + 1). Also done
// when the data is set: the popup fills a panel that has not been shown (nor woken) yet.
void SkillLevelUpPanelBehaviour::LinkTexts() {
  if (ManageMaidsPopupBehaviour* p = popup.Get()) {
    ManageMaidsSupport::ReadsFrom(currentSkillName.Get(), *p);
    ManageMaidsSupport::ReadsFrom(currentSkillDescription.Get(), *p);
  }
  ManageMaidsSupport::ReadsFrom(nextSkillName.Get(), *this);
  ManageMaidsSupport::ReadsFrom(nextSkillDescription.Get(), *this);
}

// Sets the levels that the "next" texts read, one above the maid's own. Without a maid the earlier
// values stay.
void SkillLevelUpPanelBehaviour::OnEnable() {
  if (Client::MaidInstantiationData* maid = ShownMaid(popup)) {
    passiveLevel = maid->passiveLevel() + 1;
    activeLevel = maid->activeLevel() + 1;
    ultimateLevel = maid->ultimateLevel() + 1;
  }
}

// Fills the whole panel for one skill and decides the button; it must run before LevelUp, which
// sends the skillType stored here. The type is matched with its case, so "passive" is not
// "Passive". Does nothing without a shown maid.
void SkillLevelUpPanelBehaviour::SetSkillData(const std::string& type) {
  Client::MaidInstantiationData* maid = ShownMaid(popup);
  if (!maid) return;
  LinkTexts();
  skillType = type;
  if (engine::Text* t = totalSilverText.Get()) t->SetText(SilverText());
  if (type == "Passive")
    currentLevel = maid->passiveLevel();
  else if (type == "Active")
    currentLevel = maid->activeLevel();
  else if (type == "Ultimate")
    currentLevel = maid->ultimateLevel();
  else
    engine::Log::Error("skill level-up: no skill type " + type);
  // All three levels are set whatever the type, because the "next" texts read them from this
  // panel. This has to happen before the texts are refreshed below.
  passiveLevel = maid->passiveLevel() + 1;
  activeLevel = maid->activeLevel() + 1;
  ultimateLevel = maid->ultimateLevel() + 1;
  if (engine::Text* t = currentSkillLabel.Get())
    t->SetText(engine::Str(type, " Lv.", currentLevel));
  if (engine::Text* t = nextSkillLabel.Get())
    t->SetText(engine::Str(type, " Lv.", currentLevel + 1));
  // Builds the translation keys from the unit's name part and the type in capitals: "Active" gives
  // keys ending in "_ACTIVE_NAME" and "_ACTIVE_DESCRIPTION".
  std::string name = Utility::ExtractUnitName(maid->unit->unitKey);
  std::string upperType = type;
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  for (char& c : upperType) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string nameKey = name + "_" + upperType + "_NAME";
  const std::string descriptionKey = name + "_" + upperType + "_DESCRIPTION";
  // Current and next texts share the same keys; they differ only in the object they read their
  // levels from, as set up in LinkTexts.
  RefreshText(currentSkillName.Get(), nameKey);
  RefreshText(currentSkillDescription.Get(), descriptionKey);
  RefreshText(nextSkillName.Get(), nameKey);
  RefreshText(nextSkillDescription.Get(), descriptionKey);
  // The cost is the square of level * (level + 21). Level 1 gives 22 and costs 484; level 2 gives
  // 46 and costs 2116; level 5 gives 130 and costs 16900.
  const uint32_t root = currentLevel * (currentLevel + 21);
  silverCostuint = root * root;
  if (engine::Text* t = silverCost.Get()) t->SetText(std::to_string(silverCostuint));
  // Materials are looked up by the level to be reached, whereas the silver above is computed from
  // the current level.
  requiredMaterials = SkillLevelUpCalculator::GetRequiredMaterials(currentLevel + 1);
  UpdateUpgradeButton(ShowMaterials(slotNumbers, requiredMaterials, requiredMaterialTextColor));
}

// Missing materials or a skill already at maxLevel disable the button at once, before the cost is
// coloured. Otherwise silver and the call flag decide.
void SkillLevelUpPanelBehaviour::UpdateUpgradeButton(bool notEnoughMaterial) {
  engine::Button* button = upgradeButton.Get();
  if (notEnoughMaterial || currentLevel > maxLevel - 1) {
    if (button) button->SetInteractable(false);
    return;
  }
  const bool affordable = Affordable(silverCostuint);
  if (engine::Text* t = silverCost.Get()) t->SetColor(affordable ? BLACK : RED);
  if (button) button->SetInteractable(affordable && !callUnderWay_);
}

void SkillLevelUpPanelBehaviour::LevelUp() {
  // The level is checked again here because LevelUp is also registered as a method and may be
  // called without the button.
  if (callUnderWay_ || currentLevel >= maxLevel) return;
  Client::MaidInstantiationData* maid = ShownMaid(popup);
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  if (!maid || !maids) return;
  callUnderWay_ = true;
  // Disabled directly, since UpdateUpgradeButton would need the material shortage passed in again.
  if (engine::Button* b = upgradeButton.Get()) b->SetInteractable(false);
  LoadingCanvasBehaviour::ShowCanvas();
  engine::Ref<SkillLevelUpPanelBehaviour> self(this);
  engine::Behaviour& host = ManageMaidsSupport::CallHost(manageMaidsManager.Get(), *this);
  host.StartRoutine(MaidController::SkillLevelUp(
      maids->GetMaidId(maid->unit->unitKey), skillType,
      [self](const std::string& result) {
        if (SkillLevelUpPanelBehaviour* panel = self.Get())
          panel->SkillLevelUpCallback(result);
        else
          LoadingCanvasBehaviour::HideCanvas();
      },
      [self](const RequestError& error) {
        // A refusal is shown (the shared handler: common checks, then the server's message or
        // the level-up box), not only logged.
        if (SkillLevelUpPanelBehaviour* panel = self.Get()) {
          // Cleared first, because SetSkillData ends by setting the button from this flag. The
          // refill also compares materials and silver with the caches again.
          panel->callUnderWay_ = false;
          panel->SetSkillData(panel->skillType);
        }
        ErrorHandler::LevelUpErrorHandler(error);
      }));
}

// Replays the accepted upgrade: materials and silver come off first, then the maid's skill is
// raised, and only then are the popup and tiles refreshed, so that they show the new state.
void SkillLevelUpPanelBehaviour::SkillLevelUpCallback(const std::string&) {
  LoadingCanvasBehaviour::HideCanvas();
  callUnderWay_ = false;
  // The material list, the cost and the skill type are those of the last SetSkillData call.
  // Filling the panel for another skill during a request would make this deduct the wrong amounts.
  if (Client::MyInventory* inventory = Client::MyInfo::Inventory.get())
    for (const auto& [key, count] : requiredMaterials) inventory->RemoveItem(key, count);
  if (Client::MyWallet* wallet = Client::MyInfo::Wallet.get()) wallet->DeductSilver(silverCostuint);
  Client::MaidInstantiationData* maid = ShownMaid(popup);
  ManageMaidsManager* manager = manageMaidsManager.Get();
  if (maid) {
    // Copied because the key is used again after the maid's record has been changed.
    const std::string key = maid->unit->unitKey;
    if (Client::MyMaids* maids = Client::MyInfo::MyMaids.get())
      maids->MaidSkillLevelUp(key, skillType);
    if (engine::Text* t = totalSilverText.Get()) t->SetText(SilverText());
    // The sound comes from an audio source on the manager's parent, so it does not depend on this
    // panel, which closes below. Any missing link just means silence.
    if (manager)
      if (engine::Transform* above = manager->transform()->parent())
        if (auto* source = above->gameObject()->GetComponent<engine::AudioSource>())
          if (engine::Ref<engine::AudioClip> clip = UiClip(SOUND)) source->PlayOneShot(clip);
    if (ManageMaidsPopupBehaviour* p = popup.Get()) {
      p->Show(key);
      if (engine::Animator* a = p->animator.Get()) a->SetTrigger(POPUP_TRIGGER);
    }
    if (manager) manager->UpdateSlots();
  }
  ManageMaidsSupport::ClosePanel(*this, animator.Get(), triggerText);
  // The quest event is reported even when no maid is shown any more, unlike in the overclock
  // panel.
  ManageMaidsSupport::ReportQuestEvent(ManageMaidsSupport::CallHost(manager, *this), QUEST_EVENT);
}

void SkillLevelUpPanelBehaviour::QuestDoneCallback(const std::string&) {
  LoadingCanvasBehaviour::HideCanvas();
}

// ---- overclock

void OverclockPanelBehaviour::Awake() {
  // Both slot texts take their numbers from this panel's fields, so Fill must set the counts
  // before refreshing them.
  ManageMaidsSupport::ReadsFrom(currentSlotsLocalizeBehaviour.Get(), *this);
  ManageMaidsSupport::ReadsFrom(nextSlotsLocalizeBehaviour.Get(), *this);
  if (engine::Button* b = overclockButton.Get())
    b->onClick().Add(this, &OverclockPanelBehaviour::Overclock);
}

void OverclockPanelBehaviour::OnEnable() { Fill(); }

// Derives everything shown from the maid's upgrades u and their limit g; used on opening and after
// a refusal. With u = 2 and g = 5 it shows 2 and 3 full stars of 5, and 6 and 7 slots. At u = 5
// both sides show 5 stars and 9 slots.
void OverclockPanelBehaviour::Fill() {
  Client::MaidInstantiationData* maid = ShownMaid(popup);
  if (!maid) return;
  const uint32_t u = maid->upgradeCount;
  const uint32_t g = maid->MaxUpgradeCount();
  auto stars = [](StarViewBehaviour* view, uint32_t max, uint32_t full) {
    if (!view) return;
    engine::Transform* row = view->transform();
    // Old stars are removed first so that a second fill does not add to them. Counting down keeps
    // the remaining indexes valid whether children vanish at once or later.
    for (int i = row->childCount(); i-- > 0;) engine::Destroy(row->GetChild(i)->gameObject());
    view->ShowStars(max, std::min(full, max));
  };
  stars(currentStarView.Get(), g, u);
  stars(nextStarView.Get(), g, u + 1 <= g ? u + 1 : u);
  // Four slots come without any upgrade and each upgrade adds one; at the limit the next count
  // equals the current one.
  currentSlotCount = u + 4;
  nextSlotCount = u < g ? u + 5 : currentSlotCount;
  for (LocalizeBehaviour* text :
       {currentSlotsLocalizeBehaviour.Get(), nextSlotsLocalizeBehaviour.Get()})
    if (text) text->Refresh();
  // Cores are priced for the upgrade to be reached, u + 1. At the limit this still asks for a
  // number, but UpdateUpgradeButton keeps the button off.
  requiredMaterials = {
      {maidCoreName, MaidcoreCalculator::GetRequiredMaidCores(static_cast<int32_t>(g), u + 1)}};
  UpdateUpgradeButton(ShowMaterials(slotNumbers, requiredMaterials, requiredMaterialTextColor));
}

// No silver is involved here: enough cores, an upgrade left below the limit and no call under way
// are all it takes.
void OverclockPanelBehaviour::UpdateUpgradeButton(bool notEnoughMaterial) {
  Client::MaidInstantiationData* maid = ShownMaid(popup);
  const bool usable = !notEnoughMaterial && maid && maid->upgradeCount < maid->MaxUpgradeCount();
  if (engine::Button* b = overclockButton.Get()) b->SetInteractable(usable && !callUnderWay_);
}

void OverclockPanelBehaviour::Overclock() {
  if (callUnderWay_) return;
  Client::MaidInstantiationData* maid = ShownMaid(popup);
  // Repeats the limit check of the button, as this method can also be reached by its registered
  // name.
  if (!maid || maid->upgradeCount >= maid->MaxUpgradeCount()) return;
  callUnderWay_ = true;
  if (engine::Button* b = overclockButton.Get()) b->SetInteractable(false);
  LoadingCanvasBehaviour::ShowCanvas();
  engine::Ref<OverclockPanelBehaviour> self(this);
  engine::Behaviour& host = ManageMaidsSupport::CallHost(manageMaidsManager.Get(), *this);
  host.StartRoutine(MaidController::UpgradeStar(
      maid->id,
      [self](const std::string& result) {
        if (OverclockPanelBehaviour* panel = self.Get())
          panel->UpgradeStarCallback(result);
        else
          LoadingCanvasBehaviour::HideCanvas();
      },
      [self](const RequestError& error) {
        // Fill ends by setting the button from the flag, so the flag is cleared before it.
        if (OverclockPanelBehaviour* panel = self.Get()) {
          panel->callUnderWay_ = false;
          panel->Fill();
        }
        ErrorHandler::UpgradeStarErrorHandler(error);
      }));
}

// Replays the accepted overclock: the cores come off the inventory, the maid's upgrade is counted,
// and the popup is shown again with the new slot marked.
void OverclockPanelBehaviour::UpgradeStarCallback(const std::string&) {
  LoadingCanvasBehaviour::HideCanvas();
  callUnderWay_ = false;
  // Kept off although the call is over, since the panel closes below and Fill decides afresh when
  // it opens again.
  if (engine::Button* b = overclockButton.Get()) b->SetInteractable(false);
  // Takes off the list that Fill last worked out, so it has to run before any new Fill, which
  // would price the following upgrade.
  if (Client::MyInventory* inventory = Client::MyInfo::Inventory.get())
    for (const auto& [key, count] : requiredMaterials) inventory->RemoveItem(key, count);
  Client::MaidInstantiationData* maid = ShownMaid(popup);
  ManageMaidsManager* manager = manageMaidsManager.Get();
  if (maid) {
    const std::string key = maid->unit->unitKey;
    if (Client::MyMaids* maids = Client::MyInfo::MyMaids.get()) maids->MaidOverclock(key);
    // Reported only when a maid is still shown, that is, when the upgrade could be replayed
    // locally.
    ManageMaidsSupport::ReportQuestEvent(ManageMaidsSupport::CallHost(manager, *this), QUEST_EVENT);
    if (ManageMaidsPopupBehaviour* p = popup.Get()) {
      p->Show(key);
      // The tab with the chip slots is selected before the effect is started on one of them.
      if (Client::UI::TabButton* tab = chipSlotsTabButton.Get())
        if (Client::UI::TabGroup* group = tab->tapGroup.Get()) group->OnTabSelected(tab);
      // nextSlotCount still dates from before the upgrade, so it is the new total, and one less is
      // the zero-based index of the new slot: going from 6 to 7 slots marks index 6. A Fill in
      // between would shift it.
      p->ViewEffectOnOverclockedChipSetSlot(static_cast<int32_t>(nextSlotCount) - 1);
    }
    if (manager) manager->UpdateSlots();
  }
  ManageMaidsSupport::ClosePanel(*this, animator.Get(), triggerText);
}

void OverclockPanelBehaviour::QuestDoneCallback(const std::string&) {
  LoadingCanvasBehaviour::HideCanvas();
}

// ---- skill button

void UpgradeSkillButtonBehaviour::Awake() {
  // An assigned button is kept; otherwise the first one found among the children is taken.
  if (!button)
    for (engine::Button* b : gameObject()->GetComponentsInChildren<engine::Button>(true)) {
      button = b;
      break;
    }
  // The button starts disabled, and nothing in this class enables it again.
  if (engine::Button* b = button.Get()) b->SetInteractable(false);
  engine::Transform* parent = transform()->parent();
  if (!parent) return;
  // Reads the starting level from the text of the sibling named "Level". Only the first sibling of
  // that name is considered, even if it has no text.
  for (int i = 0; i < parent->childCount(); ++i) {
    engine::GameObject* sibling = parent->GetChild(i)->gameObject();
    if (sibling->name() != "Level") continue;
    if (auto* text = sibling->GetComponent<engine::Text>()) {
      const std::string& s = text->text();
      uint32_t level = 0;
      // Parsing stops at the first character that is not a digit, so "7/10" gives 7, while "Lv.3"
      // fails and leaves currentLevel unchanged.
      if (std::from_chars(s.data(), s.data() + s.size(), level).ec == std::errc())
        currentLevel = level;
    }
    break;
  }
}

// Awake binds only LevelUp to a button; IncreaseUsedQuantity is made reachable by name here, so
// its registered name must match whatever refers to it.
VESTREL_TYPE(MaidLevelUpPanelBehaviour) {
  type.Field("manageMaidsManager", &MaidLevelUpPanelBehaviour::manageMaidsManager);
  type.Field("popup", &MaidLevelUpPanelBehaviour::popup);
  type.Field("totalSilverText", &MaidLevelUpPanelBehaviour::totalSilverText);
  type.Field("increasedEXP", &MaidLevelUpPanelBehaviour::increasedEXP);
  type.Field("maidLevel", &MaidLevelUpPanelBehaviour::maidLevel);
  type.Field("usedQuantityText", &MaidLevelUpPanelBehaviour::usedQuantityText);
  type.Field("silverCost", &MaidLevelUpPanelBehaviour::silverCost);
  type.Field("reportsScrollViewContent", &MaidLevelUpPanelBehaviour::reportsScrollViewContent);
  type.Field("itemSlot", &MaidLevelUpPanelBehaviour::itemSlot);
  type.Field("upgradeButton", &MaidLevelUpPanelBehaviour::upgradeButton);
  type.Field("closeButton", &MaidLevelUpPanelBehaviour::closeButton);
  type.Field("levelUpVoiceAudioSource", &MaidLevelUpPanelBehaviour::levelUpVoiceAudioSource);
  type.Field("arrowSfxAudioSource", &MaidLevelUpPanelBehaviour::arrowSfxAudioSource);
  type.Field("currentLevel", &MaidLevelUpPanelBehaviour::currentLevel);
  type.Field("increasedEXPuint", &MaidLevelUpPanelBehaviour::increasedEXPuint);
  type.Field("silverCostuint", &MaidLevelUpPanelBehaviour::silverCostuint);
  type.Method("IncreaseUsedQuantity", &MaidLevelUpPanelBehaviour::IncreaseUsedQuantity);
  type.Method("LevelUp", &MaidLevelUpPanelBehaviour::LevelUp);
}

// SetSkillData is registered as well as LevelUp, so the panel can be filled by name with the skill
// type as its argument.
VESTREL_TYPE(SkillLevelUpPanelBehaviour) {
  type.Field("manageMaidsManager", &SkillLevelUpPanelBehaviour::manageMaidsManager);
  type.Field("popup", &SkillLevelUpPanelBehaviour::popup);
  type.Field("totalSilverText", &SkillLevelUpPanelBehaviour::totalSilverText);
  type.Field("silverCost", &SkillLevelUpPanelBehaviour::silverCost);
  type.Field("upgradeButton", &SkillLevelUpPanelBehaviour::upgradeButton);
  type.Field("currentSkillLabel", &SkillLevelUpPanelBehaviour::currentSkillLabel);
  type.Field("nextSkillLabel", &SkillLevelUpPanelBehaviour::nextSkillLabel);
  type.Field("currentSkillName", &SkillLevelUpPanelBehaviour::currentSkillName);
  type.Field("currentSkillDescription", &SkillLevelUpPanelBehaviour::currentSkillDescription);
  type.Field("nextSkillName", &SkillLevelUpPanelBehaviour::nextSkillName);
  type.Field("nextSkillDescription", &SkillLevelUpPanelBehaviour::nextSkillDescription);
  type.Field("slotNumbers", &SkillLevelUpPanelBehaviour::slotNumbers);
  type.Field("requiredMaterialTextColor", &SkillLevelUpPanelBehaviour::requiredMaterialTextColor);
  type.Field("currentLevel", &SkillLevelUpPanelBehaviour::currentLevel);
  type.Field("silverCostuint", &SkillLevelUpPanelBehaviour::silverCostuint);
  type.Field("skillType", &SkillLevelUpPanelBehaviour::skillType);
  type.Field("passiveLevel", &SkillLevelUpPanelBehaviour::passiveLevel);
  type.Field("activeLevel", &SkillLevelUpPanelBehaviour::activeLevel);
  type.Field("ultimateLevel", &SkillLevelUpPanelBehaviour::ultimateLevel);
  type.Method("SetSkillData", &SkillLevelUpPanelBehaviour::SetSkillData);
  type.Method("LevelUp", &SkillLevelUpPanelBehaviour::LevelUp);
}

// The two slot counts are registered because the linked texts take their numbers from this panel;
// renaming them can break those texts.
VESTREL_TYPE(OverclockPanelBehaviour) {
  type.Field("manageMaidsManager", &OverclockPanelBehaviour::manageMaidsManager);
  type.Field("popup", &OverclockPanelBehaviour::popup);
  type.Field("currentStarView", &OverclockPanelBehaviour::currentStarView);
  type.Field("nextStarView", &OverclockPanelBehaviour::nextStarView);
  type.Field("slotNumbers", &OverclockPanelBehaviour::slotNumbers);
  type.Field("requiredMaterialTextColor", &OverclockPanelBehaviour::requiredMaterialTextColor);
  type.Field("overclockButton", &OverclockPanelBehaviour::overclockButton);
  type.Field("currentSlotsLocalizeBehaviour",
             &OverclockPanelBehaviour::currentSlotsLocalizeBehaviour);
  type.Field("nextSlotsLocalizeBehaviour", &OverclockPanelBehaviour::nextSlotsLocalizeBehaviour);
  type.Field("chipSlotsTabButton", &OverclockPanelBehaviour::chipSlotsTabButton);
  type.Field("currentSlotCount", &OverclockPanelBehaviour::currentSlotCount);
  type.Field("nextSlotCount", &OverclockPanelBehaviour::nextSlotCount);
  type.Method("Overclock", &OverclockPanelBehaviour::Overclock);
}

VESTREL_TYPE(UpgradeSkillButtonBehaviour) {
  type.Field("currentLevel", &UpgradeSkillButtonBehaviour::currentLevel);
  type.Field("button", &UpgradeSkillButtonBehaviour::button);
}

}  // namespace Vestrel
