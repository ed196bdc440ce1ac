/*
 * Fetches the mail once, keeps what has not expired and builds the visible slots on request. Awake
 * sends the request, LoadBoxCallback fills `mails` and raises one of the two events, and
 * OpenMailBox draws from `mails` without asking the server, so before the reply it shows no slots.
 * RemoveMail changes the stored list and leaves the shown slots alone.
 */
#include "lobby/MailBoxCanvasBehaviour.h"

#include <algorithm>

#include "client/net/ErrorHandler.h"
#include "client/net/controllers/MailController.h"
#include "client/state/MyInfo.h"
#include "client/ui/Localizer.h"
#include "data/catalogue/LoadedData.h"
#include "data/logics/ExpirationChecker.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "lobby/GiftSlotBehaviour.h"

namespace Vestrel {

namespace {
// Held by the engine context and not by a mailbox, so listeners can subscribe before one exists.
struct MailBoxEvents {
  engine::Event<> mailReceived;
  engine::Event<> noMail;
};

constexpr std::string_view LOAD_BOX_FALLBACK = ErrorMessageKey("RECEIVING_MAIL_ERROR_ALERT_BOX");
}  // namespace

engine::Event<>& MailBoxCanvasBehaviour::mailReceived() {
  return engine::EngineContext::Get<MailBoxEvents>().mailReceived;
}

engine::Event<>& MailBoxCanvasBehaviour::noMail() {
  return engine::EngineContext::Get<MailBoxEvents>().noMail;
}

void MailBoxCanvasBehaviour::Awake() {
  giftSlot = engine::Ref<engine::GameObject>(LoadedData::FindUIPrefab(GIFT_SLOT));
  // A missing template is only logged: the request still goes out and the events still fire, but
  // OpenMailBox then shows the panel without slots.
  if (!giftSlot) engine::Log::Error("MailBox: no slot template \"GiftSlot\" in the ui bundle");
  engine::Ref<MailBoxCanvasBehaviour> self(this);
  StartRoutine(Client::Controllers::MailController::Box(
      [self](const std::vector<Client::Models::Mail>& reply) {
        if (MailBoxCanvasBehaviour* box = self.Get()) box->LoadBoxCallback(reply);
      },
      &MailBoxCanvasBehaviour::LoadBoxErrorHandler));
}

void MailBoxCanvasBehaviour::LoadBoxCallback(const std::vector<Client::Models::Mail>& reply) {
  mails.insert(mails.end(), reply.begin(), reply.end());
  // Read once, so that all mail is judged against the same moment.
  const engine::DateTime now = Client::MyInfo::NowTime();
  std::erase_if(mails, [&](const Client::Models::Mail& mail) {
    // Mail without a duration never expires; this test must come before the dereference.
    return mail.duration &&
           Common::Logics::ExpirationChecker::IsExpired(mail.sendTime, now, *mail.duration);
  });
  // Tested after the filter, so a reply holding nothing but expired mail counts as no mail.
  if (mails.empty()) {
    noMail().Invoke();
  } else {
    mailReceived().Invoke();
  }
}

void MailBoxCanvasBehaviour::LoadBoxErrorHandler(const Client::Utils::RequestError& error) {
  // A common error has been dealt with by this call; going on would report it twice.
  if (Client::Utils::ErrorHandler::CheckCommonError(error)) return;
  Client::Utils::ErrorHandler::Show(error.code(), error.message(), std::string(LOAD_BOX_FALLBACK));
}

void MailBoxCanvasBehaviour::OpenMailBox() {
  engine::Transform* parent = giftsTransform.Get();
  if (parent) {
    // Clears the slots of the last opening, which would otherwise be listed twice. Counting down
    // keeps the remaining indices valid even if a child leaves its parent at once.
    for (int i = parent->childCount(); i-- > 0;) engine::Destroy(parent->GetChild(i)->gameObject());
  }
  if (engine::GameObject* shown = panel.Get()) shown->SetActive(true);
  engine::GameObject* slotTemplate = giftSlot.Get();
  if (!slotTemplate || !parent) return;
  for (const Client::Models::Mail& mail : mails) {
    engine::GameObject* slot = engine::Instantiate(*slotTemplate, parent);
    // Overwritten on each turn, so it ends up referring to the last slot made.
    giftViewInstance = engine::Ref<engine::GameObject>(slot);
    if (auto* gift = slot->GetComponent<GiftSlotBehaviour>()) gift->Set(mail, this);
  }
}

void MailBoxCanvasBehaviour::RemoveMail(int64_t mailId) {
  auto it = std::find_if(mails.begin(), mails.end(),
                         [&](const Client::Models::Mail& mail) { return mail.id == mailId; });
  // An unknown id raises nothing, so removing the same mail twice does not repeat noMail.
  if (it == mails.end()) return;
  mails.erase(it);
  if (mails.empty()) noMail().Invoke();
}

VESTREL_TYPE(MailBoxCanvasBehaviour) {
  type.Field("panel", &MailBoxCanvasBehaviour::panel);
  type.Field("giftsTransform", &MailBoxCanvasBehaviour::giftsTransform);
  type.Method("OpenMailBox", &MailBoxCanvasBehaviour::OpenMailBox);
}

}  // namespace Vestrel
