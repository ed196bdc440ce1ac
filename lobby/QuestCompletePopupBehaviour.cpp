/*
 * Turns one granted reward into a name, a picture and an amount. Set writes the name first, then
 * lets the category choose where the picture comes from: the item catalogue, or
 * GetFurnitureSprite, which scans the quest definitions. Each widget may be missing, and the
 * others are still filled.
 */
#include "lobby/QuestCompletePopupBehaviour.h"

#include "client/ui/Localizer.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/ItemDataModel.h"
#include "data/definitions/QuestDataModel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vestrel {

// Returns the thumbnail of the first match even when that thumbnail is null; later quests with the
// same reward are not tried.
engine::Sprite* QuestCompletePopupBehaviour::GetFurnitureSprite(std::string_view rewardType) {
  for (const auto* list :
       {&LoadedData::DailyQuests, &LoadedData::WeeklyQuests, &LoadedData::NormalQuests}) {
    for (const engine::Ref<QuestDataModel>& quest : *list) {
      if (quest && quest->rewardType == rewardType) return quest->rewardFurnitureThumbnail.Get();
    }
  }
  return nullptr;
}

void QuestCompletePopupBehaviour::Set(const std::optional<std::string>& category,
                                      const std::string& type, uint32_t count) {
  engine::Text* name = rewardItemText.Get();
  engine::Image* picture = rewardSlot.Get();
  if (name) name->SetText(Localizer::KeyToTerm(type).value_or(type));
  // Without a category only the name and the amount change, and the picture keeps its sprite.
  if (category) {
    if (*category == "Silver" || *category == "Garnet" || *category == "Item" ||
        *category == "Chip") {
      if (ItemDataModel* item = LoadedData::FindItemData(type); item && picture)
        picture->SetSprite(item->thumbnail.Get());
      // For a chip the name set above is replaced by the translated label, followed by the grade
      // if there is one.
      if (*category == "Chip" && name) {
        std::string label;
        std::optional<std::string> grade;
        Localizer::GetChipLocalizerKey(type, label, grade);
        name->SetText(Localizer::KeyToTerm(label).value_or(label) + grade.value_or(""));
      }
    } else if (*category == "Furniture") {
      if (picture) picture->SetSprite(GetFurnitureSprite(type));
    }
  }
  if (picture) picture->SetNativeSize();
  if (engine::Text* amount = rewardCount.Get())
    amount->SetText(count == 1 ? std::string() : std::to_string(count));
}

VESTREL_TYPE(QuestCompletePopupBehaviour) {
  type.Field("rewardSlot", &QuestCompletePopupBehaviour::rewardSlot);
  type.Field("rewardItemText", &QuestCompletePopupBehaviour::rewardItemText);
  type.Field("rewardCount", &QuestCompletePopupBehaviour::rewardCount);
}

}  // namespace Vestrel
