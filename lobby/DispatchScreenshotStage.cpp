/*
 * Runs one coroutine that takes each named mission through the member picker: select for the view,
 * click portraits until the entry is full, start, and wait for the answer. A mission that cannot
 * be found or filled is logged and skipped.
 */
#include "lobby/DispatchScreenshotStage.h"

#include "collection/DispatchMaidSelectBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "lobby/DispatchViewBehaviour.h"

namespace Vestrel {

void DispatchScreenshotStage::Start() { StartRoutine(Send()); }

engine::Routine DispatchScreenshotStage::Send() {
  co_await engine::NextFrame{};  // the views have shown their state
  for (const std::string& name : missions) {
    engine::GameObject* object = engine::GameObject::Find(name);
    DispatchViewBehaviour* view = object ? object->GetComponent<DispatchViewBehaviour>() : nullptr;
    DispatchMaidSelectBehaviour* picker = engine::FindObjectOfType<DispatchMaidSelectBehaviour>();
    if (!view || !view->dispatchDataModel || !picker) {
      engine::Log::Error("dispatch screenshot: no mission view " + name + " or no picker");
      continue;
    }
    picker->SelectMaidsToDispatch(view);
    const uint32_t needed = view->dispatchDataModel->requiredMaidCount;
    for (const engine::Ref<MaidPortraitButtonBehaviour>& button :
         picker->maidPortraitButtonBehaviours)
      if (button && picker->dispatchEntry.size() < needed) picker->SlotClicked(button.Get());
    if (picker->dispatchEntry.size() != needed) {
      engine::Log::Error("dispatch screenshot: too few eligible maids for " + name);
      // Leaves the unfinished selection before the next mission uses the picker.
      picker->BackButton();
      continue;
    }
    picker->StartDispatch();
    engine::Ref<DispatchViewBehaviour> sent(view);
    // Keeps the requests one at a time; a destroyed view also ends the wait.
    engine::WaitUntil answered([sent] { return !sent || !sent->requestPending(); });
    co_await answered;
  }
}

VESTREL_TYPE(DispatchScreenshotStage) {
  type.Field("missions", &DispatchScreenshotStage::missions);
}

}  // namespace Vestrel
