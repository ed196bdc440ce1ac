/*
 * Shows the wallet's garnet amounts and refreshes them from a static change event. Awake
 * subscribes and then calls Show itself, so amounts that are already loaded appear without waiting
 * for the next change.
 */
#include "client/ui/GarnetTextBehaviour.h"

#include <string>

#include "client/state/MyInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Vestrel {

namespace {
void Write(const engine::Ref<engine::Text>& text, int64_t value) {
  if (engine::Text* t = text.Get()) t->SetText(std::to_string(value));
}
}  // namespace

void GarnetTextBehaviour::Awake() {
  Client::MyWallet::propertyChanged().Add(this, &GarnetTextBehaviour::Show);
  Show();
}

void GarnetTextBehaviour::Show() {
  const Client::MyWallet* wallet = Client::MyInfo::Wallet.get();
  // Without a wallet the texts keep what they held; the subscription fills them on a later change.
  if (!wallet) return;
  Write(totalGarnet, wallet->TotalGarnet());
  Write(freeGarnet, wallet->FreeGarnet);
  Write(paidGarnet, wallet->PaidGarnet);
  // Logged only when the paid text is set, whether or not the amount changed.
  if (paidGarnet) engine::Log::Debug("페이드가넷 갱신");
}

VESTREL_TYPE(GarnetTextBehaviour) {
  type.Field("totalGarnet", &GarnetTextBehaviour::totalGarnet);
  type.Field("freeGarnet", &GarnetTextBehaviour::freeGarnet);
  type.Field("paidGarnet", &GarnetTextBehaviour::paidGarnet);
  type.Method("Show", &GarnetTextBehaviour::Show);
}

}  // namespace Vestrel
