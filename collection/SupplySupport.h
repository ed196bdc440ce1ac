#pragma once
// Small lookups the supply screen, the gacha and the catalog share.

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class Sprite;
}  // namespace engine

namespace Vestrel {

class Unit;

namespace Supply {

// The ids of the quests counting `eventName` that are not done yet, empty entries dropped.
std::vector<std::string> QuestIds(std::string_view eventName);
// The maid definition whose unit key is exactly `unitKey` ("MAID_ROVEZOD_NAME"); null when none.
Unit* ExactUnit(std::string_view unitKey);
// "ROVEZOD" -> "Rovezod".
std::string TitleCase(std::string_view upper);
// The second underscore-separated part of a server type ("MAID_ROVEZOD" -> "ROVEZOD"); empty
// when the type has no second part.
std::string GetNameOnly(std::string_view type);
// A sprite of the unit bundle by name, quietly null when the bundle or the sprite is missing.
engine::Sprite* UnitBundleSprite(std::string_view name);
// A clip of the interface bundle by name; null (with a log line) when missing.
engine::AudioClip* InterfaceClip(std::string_view name);

}  // namespace Supply
}  // namespace Vestrel
