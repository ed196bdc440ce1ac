#pragma once
// TabGroup: a row of tabs, each showing one page. Selecting a tab hides every page and gives every
// tab the unselected sprite, then shows the chosen tab's page and gives it the selected sprite.
// When created, the group selects its first tab (none when the list is empty).

#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vestrel::Client::UI {

class TabButton;

class TabGroup : public engine::Behaviour {
  VESTREL_OBJECT(TabGroup, engine::Behaviour)
 public:
  std::vector<engine::Ref<TabButton>> tabButtons;
  engine::Ref<engine::Sprite> selectedTabImage;
  engine::Ref<engine::Sprite> unselectedTabImage;

  void Awake() override;
  void OnTabSelected(TabButton* tabButton);
};

}  // namespace Vestrel::Client::UI
