/*
 * Fills one portrait button from a maid key and passes its taps on to the host. Both Initialize
 * overloads end in the key version, which copies the player's record of the maid and draws the
 * button; InitializeGacha draws from its arguments and the catalogue instead. Awake has to run
 * before the first selection change, because it remembers the unselected back that SetSelection
 * later restores. Hosts mark a pick through Renumber, and OnClick looks the host up again at the
 * tap. Widgets are checked before use, so a layout may leave some out.
 */
#include "collection/MaidPortraitButtonBehaviour.h"

#include "client/state/MyInfo.h"
#include "client/ui/Localizer.h"
#include "client/ui/MaidPortraitButtonStarViewBehaviour.h"
#include "data/catalogue/LoadedData.h"
#include "data/logics/Utility.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Log.h"

namespace Vestrel {

namespace {

using Vestrel::Common::JobEnum;
using Vestrel::Common::Logics::Utility;

// Gives the first half of an icon's asset name, so these strings have to match the assets in the
// image bundle. A job outside the four is still looked up, as "NoneJobIcon".
const char* JobName(JobEnum job) {
  switch (job) {
    case JobEnum::defender: return "Defender";
    case JobEnum::fighter: return "Fighter";
    case JobEnum::sniper: return "Sniper";
    case JobEnum::caster: return "Caster";
    default: return "None";
  }
}

}  // namespace

IMaidSlotHandler* MaidPortraitButtonBehaviour::maidSlotHandler() const {
  return dynamic_cast<IMaidSlotHandler*>(handler_.Get());
}

// Casts across from the interface to the component, since the handle holds components. A handler
// that is not a component is stored as null, and taps then go nowhere.
void MaidPortraitButtonBehaviour::SetHandler(IMaidSlotHandler* handler) {
  handler_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(handler));
}

void MaidPortraitButtonBehaviour::Awake() {
  if (engine::Image* back = backImage.Get()) normalBackSprite = back->sprite();
  if (engine::Button* own = button.Get())
    own->onClick().Add(this, &MaidPortraitButtonBehaviour::OnClick);
}

engine::Sprite* MaidPortraitButtonBehaviour::BasePortrait(std::string_view maidKey) {
  // The table goes by the name taken out of the key, not by the key itself. Using find keeps a
  // missing name from adding an entry.
  auto found = LoadedData::Portraits.find(Utility::ExtractMaidEnglishName(maidKey));
  return found == LoadedData::Portraits.end() ? nullptr : found->second.Get();
}

// A skin portrait needs three lookups to succeed: she wears a skin, its type is known and its pack
// is found. When one fails, control falls through to the base portrait.
engine::Sprite* MaidPortraitButtonBehaviour::WornPortrait(std::string_view maidKey) {
  if (Client::MySkins* skins = Client::MyInfo::MySkins.get();
      skins && skins->MaidWearsSkin(maidKey))
    if (std::optional<std::string> skin = skins->GetSkinTypeMaidIsWearing(maidKey))
      if (SkinPackDataModel* pack = skins->GetSkinPackDataModel(*skin))
        return pack->portraitSprite.Get();
  return BasePortrait(maidKey);
}

void MaidPortraitButtonBehaviour::Initialize(IMaidSlotHandler* handler, std::string_view maidKey,
                                             int32_t) {
  maidKey_ = std::string(maidKey);
  SetHandler(handler);
  // Cleared first, so that a button used again for a maid the player does not own keeps no record
  // of the previous one; the sorter reads this field.
  maidInstantiationData.reset();
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  if (maids && maids->HasUnit(maidKey))
    if (Client::MaidInstantiationData* record = maids->GetMaidInstantiationData(maidKey))
      maidInstantiationData = *record;
  if (engine::Image* image = portrait.Get()) image->SetSprite(WornPortrait(maidKey));
  if (engine::Text* name = maidName.Get())
    name->SetText(Localizer::KeyToTerm(maidKey).value_or(maidKey_));
  // Level, stars and job icon come from the record, so without one those widgets stay as they are.
  if (!maidInstantiationData) return;
  const Client::MaidInstantiationData& record = *maidInstantiationData;
  if (engine::Text* level = levelText.Get())
    level->SetText("Lv. " + std::to_string(record.Level()));
  const Unit* unit = record.unit.Get();
  // Cast to unsigned, a negative grade would wrap, -1 becoming 4294967295, so it is raised to 0
  // first.
  if (MaidPortraitButtonStarViewBehaviour* stars = starView.Get(); stars && unit)
    stars->ShowStars(static_cast<uint32_t>(std::max(unit->birthGrade, 0)), record.upgradeCount);
  // Joins job and suffix into the asset name: "Sniper" and "JobIcon" give "SniperJobIcon". A
  // failed load sets a null sprite rather than keeping the previous job's icon.
  if (engine::Image* icon = jobImage.Get(); icon && unit && LoadedData::imageBundle) {
    engine::Result<engine::Sprite*> sprite = LoadedData::imageBundle->LoadAsset<engine::Sprite>(
        std::string(JobName(unit->job)) + JOB_ICON_SUFFIX);
    icon->SetSprite(sprite ? sprite.value() : nullptr);
    icon->SetNativeSize();
  }
}

// Takes just the key from `data`. The other overload looks the record up again, so the button
// shows the player's stored record and not the values passed here.
void MaidPortraitButtonBehaviour::Initialize(IMaidSlotHandler* handler,
                                             const Client::MaidInstantiationData& data,
                                             int32_t stars) {
  Initialize(handler, data.unit ? std::string_view(data.unit->unitKey) : std::string_view(), stars);
}

void MaidPortraitButtonBehaviour::InitializeGacha(IMaidSlotHandler* handler,
                                                  std::string_view maidKey, uint32_t stars) {
  maidKey_ = std::string(maidKey);
  SetHandler(handler);
  if (engine::Image* image = portrait.Get()) image->SetSprite(BasePortrait(maidKey));
  if (engine::Text* name = maidName.Get())
    name->SetText(Localizer::KeyToTerm(maidKey).value_or(maidKey_));
  if (engine::Text* level = levelText.Get()) level->SetText("");
  if (MaidPortraitButtonStarViewBehaviour* view = starView.Get()) view->ShowStars(stars, stars);
}

// Keeps the number as well as drawing it, because SelectedFirst in the sorter reads it later.
// Renumber(3) shows "3" on the selected back; Renumber(0) empties the text and restores the normal
// back.
void MaidPortraitButtonBehaviour::Renumber(int32_t number) {
  selectionNumber_ = number;
  if (engine::Text* text = selectionNumberText.Get())
    text->SetText(number > 0 ? std::to_string(number) : "");
  SetSelection(selectionNumber_ != 0);
}

void MaidPortraitButtonBehaviour::SetSelection(bool isSelected) {
  if (engine::Image* back = backImage.Get())
    back->SetSprite(isSelected ? selectedBackSprite.Get() : normalBackSprite.Get());
}

void MaidPortraitButtonBehaviour::OnClick() {
  if (IMaidSlotHandler* handler = maidSlotHandler()) handler->SlotClicked(this);
}

// normalBackSprite is not registered, as Awake takes it from backImage.
VESTREL_TYPE(MaidPortraitButtonBehaviour) {
  type.Field("button", &MaidPortraitButtonBehaviour::button);
  type.Field("backImage", &MaidPortraitButtonBehaviour::backImage);
  type.Field("portrait", &MaidPortraitButtonBehaviour::portrait);
  type.Field("maidName", &MaidPortraitButtonBehaviour::maidName);
  type.Field("starView", &MaidPortraitButtonBehaviour::starView);
  type.Field("selectionNumberText", &MaidPortraitButtonBehaviour::selectionNumberText);
  type.Field("selectedBackSprite", &MaidPortraitButtonBehaviour::selectedBackSprite);
  type.Field("jobImage", &MaidPortraitButtonBehaviour::jobImage);
  type.Field("levelText", &MaidPortraitButtonBehaviour::levelText);
}

}  // namespace Vestrel
