#pragma once
// QuestSlotSorter: orders the rows of one quest list once, when the list starts: completed rows
// first, then running rows, then taken rows, each group in layout order. A quest id without
// stored progress counts as completed (QuestManager::IsMax). Claiming later does not reorder.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Vestrel {

namespace Client {
class QuestManager;
}

class QuestSlotSorter : public engine::Behaviour {
  VESTREL_OBJECT(QuestSlotSorter, engine::Behaviour)
 public:
  void Start() override;

  // The new order of rows showing these quest ids (layout order in), as indices into `ids`. A
  // child that is no quest row (no id) stays among the running rows.
  static std::vector<size_t> Order(const std::vector<std::optional<std::string>>& ids,
                                   const Client::QuestManager& quests);
};

}  // namespace Vestrel
