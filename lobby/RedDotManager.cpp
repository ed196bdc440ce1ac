/*
 * Answers the refresh event and the two mailbox events by showing or hiding dots, with each change
 * going through SetDot. Awake subscribes and then evaluates once, so the dispatch and quest dots
 * are right before the first event.
 */
#include "lobby/RedDotManager.h"

#include "client/state/MyInfo.h"
#include "client/ui/DotableObject.h"
#include "engine/core/EngineContext.h"
#include "lobby/MailBoxCanvasBehaviour.h"

namespace Vestrel {

namespace {
// Wrapping the event in its own type gives EngineContext::Get a distinct type to look up, apart
// from other holders of a plain Event<>.
struct RedDotEvents {
  engine::Event<> refresh;
};

// A reference that yields null is skipped, so the callers need no check of their own.
void SetDot(const engine::Ref<DotableObject>& dot, bool shown) {
  DotableObject* object = dot.Get();
  if (!object) return;
  if (shown) {
    object->ShowDot();
  } else {
    object->HideDot();
  }
}
}  // namespace

engine::Event<>& RedDotManager::refreshEvent() {
  return engine::EngineContext::Get<RedDotEvents>().refresh;
}

void RedDotManager::Awake() {
  refreshEvent().Add(this, &RedDotManager::Refresh);
  MailBoxCanvasBehaviour::mailReceived().Add(this, &RedDotManager::ShowMailDot);
  MailBoxCanvasBehaviour::noMail().Add(this, &RedDotManager::HideMailDot);
  Refresh();
}

void RedDotManager::Refresh() {
  using Client::MyInfo;
  SetDot(dispatchRedDot, MyInfo::MyDispatches && MyInfo::MyDispatches->ThereIsACompletedDispatch());
  SetDot(questRedDot, MyInfo::QuestManager && MyInfo::QuestManager->ThereIsACompletedQuest());
}

void RedDotManager::ShowMailDot() { SetDot(mailBoxRedDot, true); }
void RedDotManager::HideMailDot() { SetDot(mailBoxRedDot, false); }

VESTREL_TYPE(RedDotManager) {
  type.Field("dispatchRedDot", &RedDotManager::dispatchRedDot);
  type.Field("questRedDot", &RedDotManager::questRedDot);
  type.Field("mailBoxRedDot", &RedDotManager::mailBoxRedDot);
  type.Method("Refresh", &RedDotManager::Refresh);
}

}  // namespace Vestrel
