#pragma once
// MailBoxCanvasBehaviour: the lobby's mailbox. When the lobby creates it, it loads the slot
// template "GiftSlot" from the interface bundle and asks the server for the mail (MailController
// Box, without the loading overlay). The reply is kept in `mails` minus expired mail (a mail with
// a duration is gone once sendTime + duration days is not later than the server time), and the
// static events tell the lobby's dot whether any mail waits: noMail when none is left, else
// mailReceived. OpenMailBox lists the mail in the server's order, one GiftSlotBehaviour each;
// a collected mail leaves the list at once (RemoveMail).
//
// The box request goes out without the overlay, so its failure must not lower the overlay count:
// another call's overlay would be uncovered. The failure shows the usual error box; neither event
// is raised and the dot keeps its state.

#include <cstdint>
#include <vector>

#include "client/net/RequestError.h"
#include "client/net/models/Models.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Vestrel {

class MailBoxCanvasBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(MailBoxCanvasBehaviour, engine::Behaviour)
 public:
  static constexpr const char* GIFT_SLOT = "GiftSlot";

  // Process-wide, created on first use.
  static engine::Event<>& mailReceived();
  static engine::Event<>& noMail();

  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Transform> giftsTransform;
  std::vector<Client::Models::Mail> mails;
  engine::Ref<engine::GameObject> giftViewInstance;
  engine::Ref<engine::GameObject> giftSlot;  // the template, loaded when created

  void Awake() override;

  void OpenMailBox();
  // The first mail with that id leaves the list; noMail when the list is then empty.
  void RemoveMail(int64_t mailId);
  void LoadBoxCallback(const std::vector<Client::Models::Mail>& reply);
  // The box request's failure: no overlay to hide (none was shown); the common errors, else the
  // error box with the server's message or "RECEIVING_MAIL_ERROR_ALERT_BOX".
  static void LoadBoxErrorHandler(const Client::Utils::RequestError& error);
};

}  // namespace Vestrel
