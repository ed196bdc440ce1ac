/*
 * Tracks which skins the player owns and which one each maid wears, and answers questions that
 * join these with the skin packs of the catalogue. The worn skins are rebuilt at construction from
 * the skin names on the maid records, so MyInfo::MyMaids must already hold the new maids. After
 * that they change through SetUsingSkin, which does not write back to the maid records. Ownership
 * answers come from the owned list; which maid a skin belongs to comes from the packs.
 */
#include "client/state/MySkins.h"

#include <algorithm>

#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/Log.h"

namespace Vestrel::Client {

MySkins::MySkins(const std::vector<Skin>& ownedSkins) : skins(ownedSkins) {
  // Without a maid cache the owned skins are still kept, but no maid starts out wearing one.
  if (!MyInfo::MyMaids) return;
  for (const MaidInstantiationData& maid : MyInfo::MyMaids->TotalPlayerMaids) {
    if (maid.skinName.empty() || !maid.unit) continue;
    // A worn skin must also be owned; otherwise the maid is left without an entry and counts as
    // wearing none.
    if (const Skin* skin = GetSkin(maid.skinName)) {
      usingSkins.insert_or_assign(maid.unit->unitKey, *skin);
    } else {
      engine::Log::Error(engine::Str(maid.unit->unitKey, " wears the skin ", maid.skinName,
                                     ", which is not among the owned skins"));
    }
  }
}

// An empty skinType takes off what the maid wears. A skin that is not owned, or an empty maidType,
// puts nothing on, and with an unowned skin the one already worn stays.
void MySkins::SetUsingSkin(std::string_view maidType, std::string_view skinType) {
  engine::Log::Debug(engine::Str("끼려는 것 : ", skinType));
  if (skinType.empty()) {
    if (auto entry = usingSkins.find(maidType); entry != usingSkins.end()) {
      // Logged before the erase, which destroys the entry the text is read from.
      engine::Log::Debug(engine::Str(entry->second.type, "빠짐"));
      usingSkins.erase(entry);
    }
  }
  const Skin* skin = GetSkin(skinType);
  if (!skin || maidType.empty()) return;
  // Replaces a skin already worn, so a maid has at most one. The record is copied, so it does not
  // depend on the owned list staying in place.
  usingSkins.insert_or_assign(std::string(maidType), *skin);
  engine::Log::Debug(engine::Str(skin->type, "낌"));
}

const MySkins::Skin* MySkins::GetSkin(std::string_view skinType) const {
  for (const Skin& skin : skins) {
    if (skin.type == skinType) return &skin;
  }
  return nullptr;
}

int64_t MySkins::GetSkinId(std::string_view skinType) const {
  const Skin* skin = GetSkin(skinType);
  return skin ? skin->id : -1;
}

std::optional<std::string> MySkins::GetSkinType(int64_t skinId) const {
  for (const Skin& skin : skins) {
    if (skin.id == skinId) return skin.type;
  }
  return std::nullopt;
}

bool MySkins::MaidWearsSkin(std::string_view maidType) const {
  return usingSkins.find(maidType) != usingSkins.end();
}

std::optional<std::string> MySkins::GetSkinTypeMaidIsWearing(std::string_view maidType) const {
  auto entry = usingSkins.find(maidType);
  if (entry == usingSkins.end()) return std::nullopt;
  return entry->second.type;
}

std::vector<std::string> MySkins::GetSkinTypes(std::string_view maidType) const {
  std::vector<std::string> types;
  for (const engine::Ref<SkinPackDataModel>& pack : LoadedData::SkinPackDataModels) {
    if (pack && pack->maidType == maidType) types.push_back(pack->skinType);
  }
  return types;
}

// Nothing means the catalogue has no skins for this maid; an empty list means it has some but the
// player owns none. The order follows the owned list, not the catalogue.
std::optional<std::vector<std::string>> MySkins::GetOwnedSkinTypes(
    std::string_view maidType) const {
  const std::vector<std::string> catalogue = GetSkinTypes(maidType);
  if (catalogue.empty()) return std::nullopt;
  std::vector<std::string> owned;
  for (const Skin& skin : skins) {
    for (const std::string& type : catalogue) {
      if (type == skin.type) owned.push_back(type);
    }
  }
  return owned;
}

// A maid without catalogue skins gives false, as any_of does over an empty range.
bool MySkins::MaidHasSkin(std::string_view maidType) const {
  const std::vector<std::string> catalogue = GetSkinTypes(maidType);
  return std::any_of(catalogue.begin(), catalogue.end(),
                     [&](const std::string& type) { return HasSkin(type); });
}

// Answers from the catalogue, so it also works for skins the player does not own.
std::optional<std::string> MySkins::GetMaidType(std::string_view skinType) const {
  if (const SkinPackDataModel* pack = GetSkinPackDataModel(skinType)) return pack->maidType;
  return std::nullopt;
}

// Null references in the catalogue list are skipped; the first pack with the key wins.
SkinPackDataModel* MySkins::GetSkinPackDataModel(std::string_view skinType) const {
  for (const engine::Ref<SkinPackDataModel>& pack : LoadedData::SkinPackDataModels) {
    if (pack && pack->skinType == skinType) return pack.Get();
  }
  return nullptr;
}

// Null can mean either that no pack has this key or that the pack's portrait reference is empty.
engine::Sprite* MySkins::GetMaidSkinPortrait(std::string_view skinType) const {
  const SkinPackDataModel* pack = GetSkinPackDataModel(skinType);
  return pack ? pack->portraitSprite.Get() : nullptr;
}

}  // namespace Vestrel::Client
