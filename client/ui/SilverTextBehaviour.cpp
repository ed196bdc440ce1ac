/*
 * Show reads the wallet afresh on each call, so the change event needs to carry no amount.
 */
#include "client/ui/SilverTextBehaviour.h"

#include <string>

#include "client/state/MyInfo.h"
#include "engine/core/GameObject.h"

namespace Vestrel {

void SilverTextBehaviour::Awake() {
  // Must come before Show, which writes through this reference.
  silverText = GetComponent<engine::Text>();
  Show();
  Client::MyWallet::propertyChanged().Add(this, &SilverTextBehaviour::Show);
}

void SilverTextBehaviour::Show() {
  const Client::MyWallet* wallet = Client::MyInfo::Wallet.get();
  // Without a wallet the text keeps its content until a later propertyChanged finds one.
  if (!wallet) return;
  if (engine::Text* text = silverText.Get()) text->SetText(std::to_string(wallet->Silver));
}

VESTREL_TYPE(SilverTextBehaviour) {
  type.Field("silverText", &SilverTextBehaviour::silverText);
  type.Method("Show", &SilverTextBehaviour::Show);
}

}  // namespace Vestrel
