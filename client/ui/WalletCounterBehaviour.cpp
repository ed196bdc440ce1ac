/*
 * Shows a wallet resource as "count/max" and, while the pointer is held down, a tooltip with the
 * time to the next increase. Awake fills the text, subscribes Show to wallet changes and starts
 * Poll, which checks once a second. Derived classes choose the resource through Read, so the
 * display code here works on a plain Resource. The wallet is fetched anew through Wallet() because
 * it may be absent.
 */
#include "client/ui/WalletCounterBehaviour.h"

#include <string>

#include "client/state/MyInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Vestrel {

namespace {
Vestrel::Client::MyWallet* Wallet() { return Vestrel::Client::MyInfo::Wallet.get(); }
}  // namespace

std::string WalletCounterBehaviour::MinutesSeconds(engine::TimeSpan span) {
  // The parts are not padded: 65 seconds gives "1:5".
  if (span.Ticks() <= 0) return "0:0";
  return std::to_string(span.Minutes()) + ":" + std::to_string(span.Seconds());
}

void WalletCounterBehaviour::Awake() {
  CounterText() = GetComponent<engine::Text>();
  Show();
  // Show has already run once by now, so the text does not depend on a first change event.
  Vestrel::Client::MyWallet::propertyChanged().Add(this, &WalletCounterBehaviour::Show);
  StartRoutine(Poll());
}

void WalletCounterBehaviour::Show() {
  Vestrel::Client::MyWallet* wallet = Wallet();
  if (!wallet) return;
  // Update runs before Read, so the count shown is the one it leaves behind.
  Update(*wallet);
  Resource r = Read(*wallet);
  if (engine::Text* text = CounterText().Get())
    text->SetText(std::to_string(r.count) + "/" + std::to_string(r.max));
}

engine::Routine WalletCounterBehaviour::Poll() {
  Vestrel::Client::MyWallet* wallet = Wallet();
  if (!wallet) co_return;
  int64_t remembered = Read(*wallet).count;
  engine::WaitForSecondsRealtime second(1);
  // The routine ends when the wallet is gone or the count has reached the maximum.
  while ((wallet = Wallet()) && Read(*wallet).count < Read(*wallet).max) {
    co_await second;
    // Fetched again because the wallet may have gone or been replaced during the wait.
    if (!(wallet = Wallet())) co_return;
    Update(*wallet);
    Resource r = Read(*wallet);
    // The text is rewritten only when the count differs from the last one seen; a change of the
    // maximum alone does not do it here.
    if (r.count != remembered) {
      remembered = r.count;
      if (LogsChanges()) engine::Log::Debug(std::to_string(r.count));
      if (engine::Text* text = CounterText().Get())
        text->SetText(std::to_string(r.count) + "/" + std::to_string(r.max));
    }
    // Runs on every step, changed count or not, since the time left moves on while the tooltip is
    // open.
    if (engine::GameObject* t = tooltip.Get(); t && t->activeSelf()) WriteTimer(r);
  }
}

void WalletCounterBehaviour::WriteTimer(const Resource& r) {
  engine::Text* text = tooltipTimerText.Get();
  if (!text) return;
  // Time left is last increase plus period minus now: with a period of 300 seconds, an increase at
  // 12:00:00 and now 12:03:20, it shows "1:40". An overdue increase shows "0:0".
  if (r.count < r.max)
    text->SetText(MinutesSeconds(r.lastIncrease.AddSeconds(r.periodSeconds) -
                                 Vestrel::Client::MyInfo::NowTime()));
  else
    text->SetText("0:00");
}

void WalletCounterBehaviour::OnPointerDown(engine::PointerEventData&) {
  engine::GameObject* t = tooltip.Get();
  if (!t) return;
  t->SetActive(true);
  // The timer text is taken from the second child, so there must be at least two. If that child
  // has no text, WriteTimer does nothing.
  if (t->transform()->childCount() > 1)
    tooltipTimerText = t->transform()->GetChild(1)->gameObject()->GetComponent<engine::Text>();
  // Written at once, so the tooltip does not wait for the next step of Poll and is also filled
  // after Poll has ended.
  if (Vestrel::Client::MyWallet* wallet = Wallet()) WriteTimer(Read(*wallet));
}

void WalletCounterBehaviour::OnPointerUp(engine::PointerEventData&) {
  // Hiding the tooltip also stops Poll from writing the timer.
  if (engine::GameObject* t = tooltip.Get()) t->SetActive(false);
}

// The values are positional: count, maximum, time of the last increase, seconds per increase. The
// maximum is asked of this wallet.
WalletCounterBehaviour::Resource CommandPowerTextBehaviour::Read(
    const Vestrel::Client::MyWallet& wallet) const {
  return {wallet.CommandPower, wallet.MaxCommandPower(), wallet.LastCommandPowerIncreaseTime,
          Vestrel::Client::MyWallet::COMMAND_POWER_SECONDS};
}

// Same order as for command power, but the maximum comes from the class and not from the wallet
// passed in.
WalletCounterBehaviour::Resource ArenaTicketTextBehaviour::Read(
    const Vestrel::Client::MyWallet& wallet) const {
  return {wallet.ArenaTicket, Vestrel::Client::MyWallet::MaxArenaTicket(),
          wallet.LastArenaTicketIncreaseTime, Vestrel::Client::MyWallet::ARENA_TICKET_SECONDS};
}

// The tooltip fields are registered here once; the derived types below add only their own counter
// text.
VESTREL_TYPE(WalletCounterBehaviour) {
  type.Field("tooltip", &WalletCounterBehaviour::tooltip);
  type.Field("tooltipTimerText", &WalletCounterBehaviour::tooltipTimerText);
  type.Method("Show", &WalletCounterBehaviour::Show);
}
VESTREL_TYPE(CommandPowerTextBehaviour) {
  type.Field("commandPowerText", &CommandPowerTextBehaviour::commandPowerText);
}
VESTREL_TYPE(ArenaTicketTextBehaviour) {
  type.Field("arenaTicketText", &ArenaTicketTextBehaviour::arenaTicketText);
}

}  // namespace Vestrel
