#pragma once
// MyWallet: the player's currencies (silver, free and paid garnets) and the two regenerating
// resources, command power and arena tickets, with the times that let the client show their
// regeneration between server calls. Built from the snapshot's user record (MyInfo::SetMyInfo,
// after the Player) and afterwards changed only by the operations below, called once the server
// has confirmed the action. Regeneration reads MyInfo::NowTime(), the server clock.
//
// A refused spending changes nothing and writes an error line to the log: the screens check the
// amounts before calling the server, so a refusal means the cache and the server disagree, and
// the next snapshot repairs it. Frame loop only.

#include <cstdint>

#include "client/net/models/Models.h"
#include "engine/assets/DateTime.h"
#include "engine/core/Event.h"

namespace Vestrel {
class ConsumableItem;
}  // namespace Vestrel

namespace Vestrel::Client {

class MyWallet {
 public:
  static constexpr double COMMAND_POWER_SECONDS = 360;
  static constexpr double ARENA_TICKET_SECONDS = 3600;
  static constexpr int32_t MAX_ARENA_TICKET = 10;

  // Raised after a currency or a spending changed: the currency texts and counters listen.
  // Process-wide: made on first use, kept until the engine goes.
  static engine::Event<>& propertyChanged();

  // Needs MyInfo::Player of the same snapshot (the command-power cap reads its level). Listens to
  // Player::playerLevelUp for as long as the wallet lives.
  explicit MyWallet(const Models::User& user);
  ~MyWallet();
  MyWallet(const MyWallet&) = delete;
  MyWallet& operator=(const MyWallet&) = delete;

  int32_t Silver = 0;
  int32_t PaidGarnet = 0;
  int32_t FreeGarnet = 0;
  int32_t CommandPower = 0;
  int32_t ArenaTicket = 0;
  engine::DateTime LastCommandPowerIncreaseTime;  // the regeneration grid
  engine::DateTime LastUseCommandPowerTime;
  engine::DateTime LastArenaTicketIncreaseTime;
  engine::DateTime LastUseArenaTicketTime;

  int64_t TotalGarnet() const { return int64_t{PaidGarnet} + FreeGarnet; }
  // The player's level + 99.
  uint32_t MaxCommandPower() const;
  static constexpr uint32_t MaxArenaTicket() { return MAX_ARENA_TICKET; }

  // Regeneration up to now, from any count (a count at or above the cap is left as it is, except
  // that tickets above 10 come back to 10). Raise nothing: the counters call them every second.
  void UpdateCommandPower();
  void UpdateArenaTicket();

  void DeductCommandPower(uint32_t value);
  void DeductArenaTicket();
  // Add the item's increasedCommandPower (no cap) and return it; an absent item shows the alert
  // "USE_ITEM_UNKNOWN_CATEGORY_ALERT_BOX" and adds 0.
  int32_t ConsumeCPItem(const ConsumableItem* consumableItem);
  int32_t ConsumeATItem(const ConsumableItem* consumableItem);

  void DeductSilver(uint32_t amount);
  uint32_t EarnSilver(uint32_t amount);
  // Free garnets are spent first; false (and nothing changes) when the total is short.
  bool DeductGarnet(uint32_t amount);
  bool DeductPaidGarnet(uint32_t amount);
  void EarnGarnet(uint32_t amount);
  // Paid garnets granted by coupons, gifts, packages and furniture rewards; raises nothing.
  void GarnetPurchased(uint32_t amount);

  // Listener of Player::playerLevelUp: a level-up fills command power to the new cap.
  void OnPlayerLevelUp();

 private:
  engine::ListenerId levelUpListener_ = 0;
};

}  // namespace Vestrel::Client
