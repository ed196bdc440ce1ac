#pragma once
// QuestCompletePopupBehaviour: the small popup that shows one granted reward (quest rows, guide
// rows, furniture use): its name, its picture by category, and its amount (empty for exactly 1).
// Furniture pictures come from the first daily, weekly or normal quest definition rewarding that
// key (guide quests are not searched); without one the picture is empty.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Vestrel {

class QuestCompletePopupBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(QuestCompletePopupBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::Image> rewardSlot;
  engine::Ref<engine::Text> rewardItemText;
  engine::Ref<engine::Text> rewardCount;

  void Set(const std::optional<std::string>& category, const std::string& type, uint32_t count);
  static engine::Sprite* GetFurnitureSprite(std::string_view rewardType);
};

}  // namespace Vestrel
