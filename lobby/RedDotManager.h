#pragma once
// RedDotManager: the lobby's three notification dots (dispatch, quest, mailbox). The rest of the
// game uses its process-wide refresh event: the quest engine raises it after every counted
// progress and the quest rows after every claim, and the lobby's dot manager (when a lobby is
// loaded) re-evaluates the dispatch and quest dots. The mailbox dot follows the mailbox's own
// events (MailBoxCanvasBehaviour::mailReceived and noMail) and is not touched by Refresh.
//
// The dispatch dot changes only when the lobby starts and when the event is raised: time passing
// alone does not relight it. Subscriptions end with the component.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class DotableObject;

class RedDotManager : public engine::Behaviour {
  VESTREL_OBJECT(RedDotManager, engine::Behaviour)
 public:
  // Created on first use, kept until the engine goes.
  static engine::Event<>& refreshEvent();

  engine::Ref<DotableObject> dispatchRedDot;
  engine::Ref<DotableObject> questRedDot;
  engine::Ref<DotableObject> mailBoxRedDot;

  void Awake() override;
  // The dispatch dot from MyDispatches::ThereIsACompletedDispatch, the quest dot from
  // QuestManager::ThereIsACompletedQuest (daily, weekly and normal quests only); a cache that is
  // not there yet hides its dot.
  void Refresh();

 private:
  void ShowMailDot();
  void HideMailDot();
};

}  // namespace Vestrel
