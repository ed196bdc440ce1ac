#pragma once
// MySkins: the skins the player owns and which skin each maid wears, built from the snapshot's
// skin records after MyMaids (a maid's record names the skin she wears). The skin catalogue is
// LoadedData::SkinPackDataModels. Frame loop only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/models/Possessions.h"
#include "data/definitions/SkinPackDataModel.h"

namespace engine {
class Sprite;
}

namespace Vestrel::Client {

class MySkins {
 public:
  using Skin = Models::Possessions::Skin;

  // Reads MyInfo::MyMaids for the skins the maids wear.
  explicit MySkins(const std::vector<Skin>& skins);

  std::vector<Skin> skins;
  // Unit key -> the skin she wears; a maid without an entry wears her default look.
  std::map<std::string, Skin, std::less<>> usingSkins;

  void AddSkin(const Skin& skin) { skins.push_back(skin); }
  // An empty skinType takes the maid's skin off. The caller also sets the maid's skinName.
  void SetUsingSkin(std::string_view maidType, std::string_view skinType);

  const Skin* GetSkin(std::string_view skinType) const;
  bool HasSkin(std::string_view skinType) const { return GetSkin(skinType) != nullptr; }
  int64_t GetSkinId(std::string_view skinType) const;  // -1 when not owned
  std::optional<std::string> GetSkinType(int64_t skinId) const;

  bool MaidWearsSkin(std::string_view maidType) const;
  std::optional<std::string> GetSkinTypeMaidIsWearing(std::string_view maidType) const;

  // The catalogue's skin keys of the maid, in catalogue order.
  std::vector<std::string> GetSkinTypes(std::string_view maidType) const;
  // The owned ones; nothing when the catalogue has no skin of the maid.
  std::optional<std::vector<std::string>> GetOwnedSkinTypes(std::string_view maidType) const;
  bool MaidHasSkin(std::string_view maidType) const;

  std::optional<std::string> GetMaidType(std::string_view skinType) const;
  SkinPackDataModel* GetSkinPackDataModel(std::string_view skinType) const;
  engine::Sprite* GetMaidSkinPortrait(std::string_view skinType) const;
};

}  // namespace Vestrel::Client
