#pragma once
// The counters of the two regenerating resources, command power and arena tickets, on every screen
// that shows them: "57/130", refreshed on the wallet's change event, and polled every second of
// real time (any game speed, pauses too) while the count is below its cap; the poll ends for good
// once the count is at or above the cap, also right at the start, and is not restarted while the
// counter lives. Pressing the counter shows its tooltip (when it has one) with the time to the next
// point ("4:7": minutes and seconds, no leading zeros; "0:00" when full); releasing hides it.
//
// WalletCounterBehaviour holds what the two share; each names its resource. Before the first
// game-start snapshot (no wallet) the counters show nothing.

#include <cstdint>

#include "client/state/MyWallet.h"
#include "engine/assets/DateTime.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class WalletCounterBehaviour : public engine::Behaviour,
                               public engine::IPointerDownHandler,
                               public engine::IPointerUpHandler {
  VESTREL_OBJECT(WalletCounterBehaviour, engine::Behaviour)
 public:
  // May be absent.
  engine::Ref<engine::GameObject> tooltip;
  // The tooltip's second child's text, taken at the first press.
  engine::Ref<engine::Text> tooltipTimerText;

  void Awake() override;
  // Also the listener of MyWallet::propertyChanged.
  void Show();
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

  // "m:s" of a span, without leading zeros; a span not ahead reads "0:0".
  static std::string MinutesSeconds(engine::TimeSpan span);

 protected:
  // The resource: its count, cap, regeneration step, the time of its last point and the period.
  struct Resource {
    int64_t count = 0;
    int64_t max = 0;
    engine::DateTime lastIncrease;
    double periodSeconds = 0;
  };
  virtual Resource Read(const Vestrel::Client::MyWallet& wallet) const = 0;
  virtual void Update(Vestrel::Client::MyWallet& wallet) const = 0;
  virtual bool LogsChanges() const { return false; }
  virtual engine::Ref<engine::Text>& CounterText() = 0;

 private:
  engine::Routine Poll();
  void WriteTimer(const Resource& resource);
};

class CommandPowerTextBehaviour : public WalletCounterBehaviour {
  VESTREL_OBJECT(CommandPowerTextBehaviour, WalletCounterBehaviour)
 public:
  engine::Ref<engine::Text> commandPowerText;

 protected:
  Resource Read(const Vestrel::Client::MyWallet& wallet) const override;
  void Update(Vestrel::Client::MyWallet& wallet) const override { wallet.UpdateCommandPower(); }
  bool LogsChanges() const override { return true; }
  engine::Ref<engine::Text>& CounterText() override { return commandPowerText; }
};

class ArenaTicketTextBehaviour : public WalletCounterBehaviour {
  VESTREL_OBJECT(ArenaTicketTextBehaviour, WalletCounterBehaviour)
 public:
  engine::Ref<engine::Text> arenaTicketText;

 protected:
  Resource Read(const Vestrel::Client::MyWallet& wallet) const override;
  void Update(Vestrel::Client::MyWallet& wallet) const override { wallet.UpdateArenaTicket(); }
  engine::Ref<engine::Text>& CounterText() override { return arenaTicketText; }
};

}  // namespace Vestrel
