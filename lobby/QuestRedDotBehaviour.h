#pragma once
// QuestRedDotBehaviour: the dot of one quest tab ("daily", "weekly" or "normal", set in the
// layout), re-evaluated when created and whenever RedDotManager::refreshEvent is raised. Guide
// quests never light a tab. Any other questType (letter case counts) logs "없는 퀘스트타입" and
// leaves the dot as it is.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace Vestrel {

class QuestRedDotBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(QuestRedDotBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> questRedDot;
  std::string questType;

  void Awake() override;
  void Refresh();
  void Set(bool value);
};

}  // namespace Vestrel
