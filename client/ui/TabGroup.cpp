/*
 * Shows one page out of several by resetting all listed tabs and then marking the chosen one, so
 * no previous selection has to be remembered.
 */
#include "client/ui/TabGroup.h"

#include "client/ui/TabButton.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace Vestrel::Client::UI {

void TabGroup::Awake() {
  if (!tabButtons.empty()) OnTabSelected(tabButtons.front().Get());
}

void TabGroup::OnTabSelected(TabButton* tabButton) {
  for (const engine::Ref<TabButton>& tab : tabButtons) {
    TabButton* t = tab.Get();
    if (!t) continue;
    if (engine::GameObject* page = t->page.Get()) page->SetActive(false);
    // Asks through Image() because the group's Awake may run before the tab has found its image.
    if (engine::Image* image = t->Image()) image->SetSprite(unselectedTabImage.Get());
  }
  // A null tab, such as an empty first entry in Awake, leaves every listed page hidden.
  if (!tabButton) return;
  if (engine::GameObject* page = tabButton->page.Get()) page->SetActive(true);
  if (engine::Image* image = tabButton->Image()) image->SetSprite(selectedTabImage.Get());
}

VESTREL_TYPE(TabGroup) {
  type.Field("tabButtons", &TabGroup::tabButtons);
  type.Field("selectedTabImage", &TabGroup::selectedTabImage);
  type.Field("unselectedTabImage", &TabGroup::unselectedTabImage);
}

}  // namespace Vestrel::Client::UI
