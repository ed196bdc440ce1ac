/*
 * Offers the squad as portrait buttons and passes the first pick to the result screen. Ask
 * prepares the buttons and remembers the screen; SlotClicked then forwards the button's maid key
 * to KeeperDesignated and hides the popup. The two share decided_, which Ask clears and the first
 * accepted click sets.
 */
#include "battle/flow/DesignateKeeperBehaviour.h"

#include "battle/flow/ObeliskResultView.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/Unit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Vestrel {

VESTREL_TYPE(DesignateKeeperBehaviour) {
  type.Field("maidPortraitButtonBehaviours",
             &DesignateKeeperBehaviour::maidPortraitButtonBehaviours);
}

void DesignateKeeperBehaviour::Ask(ObeliskResultViewBehaviour* resultView,
                                   const std::vector<std::string>& maidEntry) {
  obeliskResultViewBehaviour = resultView;
  decided_ = false;
  const size_t buttons = maidPortraitButtonBehaviours.size();
  if (maidEntry.size() > buttons)
    engine::Log::Error("keeper choice: " + std::to_string(maidEntry.size()) + " maids for " +
                       std::to_string(buttons) + " portraits; the first ones are offered");
  for (size_t i = 0; i < buttons; ++i) {
    MaidPortraitButtonBehaviour* button = maidPortraitButtonBehaviours[i].Get();
    if (!button) continue;
    // With 3 maids and 5 buttons, the buttons at index 3 and 4 are hidden.
    if (i >= maidEntry.size()) {
      button->gameObject()->SetActive(false);
      continue;
    }
    const Unit* unit = LoadedData::FindUnitData(maidEntry[i]);
    button->gameObject()->SetActive(true);
    // A key without unit data still gets its button, with grade 0.
    button->Initialize(this, maidEntry[i], unit ? unit->birthGrade : 0);
  }
}

void DesignateKeeperBehaviour::SlotClicked(MaidPortraitButtonBehaviour* button) {
  if (decided_ || !button) return;
  // Set before the screen is told, so a click that arrives during that call is already ignored.
  decided_ = true;
  if (ObeliskResultViewBehaviour* view = obeliskResultViewBehaviour.Get())
    view->KeeperDesignated(button->MaidKey());
  else
    engine::Log::Error("keeper choice: no result screen to tell");
  gameObject()->SetActive(false);
}

}  // namespace Vestrel
