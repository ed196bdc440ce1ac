/*
 * Start collects the rows and their quest ids from the list's children, Order turns the ids into a
 * permutation of indices, and Start then writes that permutation back as sibling positions.
 */
#include "lobby/QuestSlotSorter.h"

#include <algorithm>

#include "client/state/MyInfo.h"
#include "data/definitions/QuestDataModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "lobby/QuestSlotBehaviour.h"

namespace Vestrel {

std::vector<size_t> QuestSlotSorter::Order(const std::vector<std::optional<std::string>>& ids,
                                           const Client::QuestManager& quests) {
  std::vector<size_t> completed, taken, order;
  for (size_t i = 0; i < ids.size(); ++i) {
    order.push_back(i);
    if (!ids[i]) continue;
    if (quests.IsMax(*ids[i])) {
      completed.push_back(i);
    } else if (quests.IsReceived(*ids[i])) {
      taken.push_back(i);
    }
  }
  // Taken rows to the end, keeping their order; then each completed row to its index in its list.
  for (size_t row : taken) {
    order.erase(std::find(order.begin(), order.end(), row));
    order.push_back(row);
  }
  // The completed rows placed earlier hold indices 0 to k-1, so inserting at k keeps their order.
  // For running, completed, taken, completed the order goes from 0 1 2 3 to 0 1 3 2, then 1 0 3 2,
  // then 1 3 0 2.
  for (size_t k = 0; k < completed.size(); ++k) {
    order.erase(std::find(order.begin(), order.end(), completed[k]));
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(k), completed[k]);
  }
  return order;
}

void QuestSlotSorter::Start() {
  const auto& quests = Client::MyInfo::QuestManager;
  if (!quests) return;
  engine::Transform* list = gameObject()->transform();
  std::vector<engine::Transform*> rows;
  std::vector<std::optional<std::string>> ids;
  for (int i = 0; i < list->childCount(); ++i) {
    engine::Transform* row = list->GetChild(i);
    auto* slot = row->gameObject()->GetComponent<QuestSlotBehaviour>();
    rows.push_back(row);
    ids.push_back(slot && slot->questDataModel
                      ? std::optional<std::string>(slot->questDataModel->questId)
                      : std::nullopt);
  }
  const std::vector<size_t> order = Order(ids, *quests);
  // Going up from 0 puts each row in its final place, and later moves take rows from behind it, so
  // finished places stay put.
  for (size_t k = 0; k < order.size(); ++k) rows[order[k]]->SetSiblingIndex(static_cast<int>(k));
}

VESTREL_TYPE(QuestSlotSorter) {}

}  // namespace Vestrel
