/*
 * Fills tiles with a picture and a count or chip details, and passes taps on to the screen behind
 * them. The fillers work alike: they store what the tile stands for, then write to whichever
 * widgets it has, so a template without a label or icon is filled as far as it goes. A tap runs
 * from OnClick through the stored handle to the handler's SlotClicked, with the tile itself as the
 * argument. Chip tiles hold only an id, and the record is looked up in the inventory at each use.
 */
#include "collection/ItemSlotBehaviour.h"

#include "client/state/MyInfo.h"
#include "client/ui/Localizer.h"
#include "client/ui/MaidPortraitButtonStarViewBehaviour.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Vestrel {

namespace {

// The sprite goes in before the resize, because the native size is that of the sprite the image
// holds.
void ShowPicture(engine::Image* image, engine::Sprite* sprite) {
  if (!image) return;
  image->SetSprite(sprite);
  image->SetNativeSize();
}

// Null for a missing parent, an index past the last child, or a child without a T. Only the upper
// bound is checked, so the index must not be negative.
template <typename T>
T* ChildComponent(const engine::Transform* parent, int index) {
  if (!parent || index >= parent->childCount()) return nullptr;
  return parent->GetChild(index)->gameObject()->GetComponent<T>();
}

}  // namespace

// The handle stores a plain component, so the interface is recovered by a cross-cast; a null
// component simply casts to null.
ISlotHandler* ItemSlotBehaviour::iSlotHandler() const {
  return dynamic_cast<ISlotHandler*>(handler_.Get());
}

// A handler that is not an engine component casts to null here, and taps on the tile then go
// nowhere.
void ItemSlotBehaviour::SetHandler(ISlotHandler* handler) {
  handler_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(handler));
}

void ItemSlotBehaviour::SetItemSlot(ISlotHandler* handler, std::string_view type,
                                    engine::Sprite* thumbnail, int64_t count) {
  SetHandler(handler);
  itemType = std::string(type);
  ShowPicture(itemImage.Get(), thumbnail);
  // MaidLevelUpPanelBehaviour parses the count label back into a number, so this must stay plain
  // digits: "1,200" would be read as 1.
  if (engine::Text* text = countText.Get()) text->SetText(count < 1 ? "" : std::to_string(count));
}

void ItemSlotBehaviour::SetSelection(ESlotState state) {
  eSlotState = state;
  engine::Sprite* sprite = nullptr;
  switch (state) {
    case ESlotState::normal: sprite = defaultSprite.Get(); break;
    case ESlotState::selected: sprite = selectedSprite.Get(); break;
    case ESlotState::disabled: sprite = disabledSprite.Get(); break;
    default: return;
  }
  if (engine::Image* image = selectionImage.Get()) image->SetSprite(sprite);
}

void ItemSlotBehaviour::OnClick() {
  if (ISlotHandler* handler = iSlotHandler()) handler->SlotClicked(this);
}

engine::Image* ItemSlotBehaviour::PictureChild() const {
  return ChildComponent<engine::Image>(transform(), 0);
}

engine::Text* ItemSlotBehaviour::CountChild() const {
  return ChildComponent<engine::Text>(transform(), 1);
}

Vestrel::Chip* ChipItemSlotBehaviour::chip() const {
  Client::MyInventory* inventory = Client::MyInfo::Inventory.get();
  return inventory ? inventory->GetChipFromID(chipId) : nullptr;
}

void ChipItemSlotBehaviour::SetChipSlot(const Vestrel::Chip& owned, ISlotHandler* handler,
                                        engine::Sprite* thumbnail) {
  SetChipSlot(owned, handler, thumbnail, LoadedData::FindChipData(owned.type));
}

void ChipItemSlotBehaviour::SetChipSlot(const Vestrel::Chip& owned, ISlotHandler* handler,
                                        engine::Sprite* thumbnail,
                                        const ChipDataModel* definition) {
  SetHandler(handler);
  chipId = owned.id;
  itemType = owned.type;
  ShowPicture(itemImage.Get(), thumbnail);
  // The tile stands for one single chip, so a count left from an earlier use is cleared.
  if (engine::Text* text = countText.Get()) text->SetText("");
  SetLockImage(owned.isLocked);
  // Without a definition the number of stars is unknown, and the row is left as it is.
  if (MaidPortraitButtonStarViewBehaviour* stars = starsBehaviour.Get(); stars && definition)
    stars->ShowStars(definition->stars, owned.upgradeCount);
}

void ChipItemSlotBehaviour::SetLockImage(bool isLocked) {
  if (engine::Image* image = lockImage.Get())
    image->SetSprite(isLocked ? lockedSprite.Get() : unlockedSprite.Get());
}

void SubItemSlotBehaviour::Set(std::string_view itemType, engine::Sprite* thumbnail,
                               uint32_t count) {
  // A key without a translation shows an empty name rather than the raw key.
  if (engine::Text* text = itemTypeText.Get())
    text->SetText(Localizer::KeyToTerm(itemType).value_or(""));
  ShowPicture(itemImage.Get(), thumbnail);
  if (engine::Text* text = itemCountText.Get()) text->SetText(std::to_string(count));
}

// The selection state and the handler are not registered; SetSelection and SetHandler supply them
// at run time.
VESTREL_TYPE(ItemSlotBehaviour) {
  type.Field("defaultSprite", &ItemSlotBehaviour::defaultSprite);
  type.Field("selectedSprite", &ItemSlotBehaviour::selectedSprite);
  type.Field("disabledSprite", &ItemSlotBehaviour::disabledSprite);
  type.Field("itemType", &ItemSlotBehaviour::itemType);
  type.Field("selectionImage", &ItemSlotBehaviour::selectionImage);
  type.Field("itemImage", &ItemSlotBehaviour::itemImage);
  type.Field("countText", &ItemSlotBehaviour::countText);
  type.Field("isChip", &ItemSlotBehaviour::isChip);
  type.Method("OnClick", &ItemSlotBehaviour::OnClick);
}

VESTREL_TYPE(ChipItemSlotBehaviour) {
  type.Field("lockImage", &ChipItemSlotBehaviour::lockImage);
  type.Field("lockedSprite", &ChipItemSlotBehaviour::lockedSprite);
  type.Field("unlockedSprite", &ChipItemSlotBehaviour::unlockedSprite);
  type.Field("starsBehaviour", &ChipItemSlotBehaviour::starsBehaviour);
}

VESTREL_TYPE(SubItemSlotBehaviour) {
  type.Field("itemTypeText", &SubItemSlotBehaviour::itemTypeText);
  type.Field("itemImage", &SubItemSlotBehaviour::itemImage);
  type.Field("itemCountText", &SubItemSlotBehaviour::itemCountText);
}

}  // namespace Vestrel
