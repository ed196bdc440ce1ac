/*
 * Null-tolerant lookups over the client state and the loaded catalogue, plus two string helpers
 * for server type keys. The lookups read the shared statics of MyInfo and LoadedData on each call
 * and keep nothing themselves, so they give null or an empty list while those are not filled. The
 * helpers can be chained: GetNameOnly turns "MAID_ROVEZOD" into "ROVEZOD", and TitleCase makes
 * "Rovezod" of that.
 */
#include "collection/SupplySupport.h"

#include <cctype>

#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/Unit.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Sprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Vestrel::Supply {

std::vector<std::string> QuestIds(std::string_view eventName) {
  std::vector<std::string> ids;
  if (!Client::MyInfo::QuestManager) return ids;
  for (std::string& id : Client::MyInfo::QuestManager->GetTypesByEventName(eventName))
    if (!id.empty()) ids.push_back(std::move(id));
  return ids;
}

Unit* ExactUnit(std::string_view unitKey) {
  for (const auto& unit : LoadedData::totalMaids)
    if (unit && unit->unitKey == unitKey) return unit.Get();
  return nullptr;
}

std::string TitleCase(std::string_view upper) {
  std::string name(upper);
  for (size_t i = 0; i < name.size(); ++i) {
    // toupper and tolower are undefined for negative values, which a plain char can hold for bytes
    // above 127.
    unsigned char c = static_cast<unsigned char>(name[i]);
    name[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
  }
  return name;
}

std::string GetNameOnly(std::string_view type) {
  size_t first = type.find('_');
  if (first == std::string_view::npos) return {};
  // With a third part the result stops before it: in "MAID_ROVEZOD_NAME" the underscores are at 4
  // and 12, so 7 characters from index 5 are taken.
  size_t second = type.find('_', first + 1);
  return std::string(type.substr(
      first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1));
}

engine::Sprite* UnitBundleSprite(std::string_view name) {
  if (!LoadedData::unitBundle) return nullptr;
  engine::Result<engine::Sprite*> sprite = LoadedData::unitBundle->LoadAsset<engine::Sprite>(name);
  return sprite ? sprite.value() : nullptr;
}

engine::AudioClip* InterfaceClip(std::string_view name) {
  // An unopened interface bundle gives null without a log line; only a failed load is logged.
  if (!LoadedData::uiBundle) return nullptr;
  engine::Result<engine::AudioClip*> clip =
      LoadedData::uiBundle->LoadAsset<engine::AudioClip>(name);
  if (!clip) {
    engine::Log::Warning(engine::Str("the sound \"", name, "\" is missing: ", clip.errorMessage()));
    return nullptr;
  }
  return clip.value();
}

}  // namespace Vestrel::Supply
