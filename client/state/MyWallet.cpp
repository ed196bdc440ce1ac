/*
 * Keeps the player's spendable amounts and moves the two regenerating counts forward against the
 * server clock. The constructor settles both counts for the time since their last use; later
 * updates start from the later of last use and last increase. Regenerating resources are updated
 * before a spending is judged, so points gained meanwhile count. Amounts are signed while requests
 * are unsigned, so sums and comparisons go through 64 bits or the two helpers below.
 */
#include "client/state/MyWallet.h"

#include <algorithm>
#include <cmath>

#include "client/state/MyInfo.h"
#include "data/AlertBoxCreator.h"
#include "data/definitions/ConsumableItem.h"
#include "data/logics/ArenaTicketCalculator.h"
#include "data/logics/CommandPowerCalculator.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace Vestrel::Client {

using VestrelServer::Common::Logics::ArenaTicketCalculator;
using VestrelServer::Common::Logics::CommandPowerCalculator;

namespace {

// A plain cast would turn -1 into 4294967295, a huge balance; here it becomes 0.
uint32_t NonNegative(int32_t count) { return count < 0 ? 0u : static_cast<uint32_t>(count); }

// Values beyond the signed range stop at INT32_MAX instead of wrapping to a negative count.
int32_t ToCount(uint32_t value) {
  return static_cast<int32_t>(std::min<uint32_t>(value, INT32_MAX));
}

// `now` moved back onto the grid of `period` seconds that starts at `since`.
engine::DateTime OnGrid(const engine::DateTime& since, const engine::DateTime& now, double period) {
  // Whole seconds only. With a period of 360 and now 1000 seconds after since, the remainder is
  // 280 and the result lies 720 seconds after since.
  const int64_t seconds = static_cast<int64_t>(std::floor((now - since).TotalSeconds()));
  const int64_t periodSeconds = static_cast<int64_t>(period);
  int64_t remainder = seconds % periodSeconds;
  // The remainder of a negative number is negative in C++. If now is 100 seconds before since,
  // -100 becomes 260, so the result still moves back in time, to 360 seconds before since.
  if (remainder < 0) remainder += periodSeconds;
  return now.AddSeconds(-static_cast<double>(remainder));
}

// EngineContext finds the event by this type, which keeps it apart from other events of the same
// signature.
struct WalletEvents {
  engine::Event<> propertyChanged;
};

}  // namespace

engine::Event<>& MyWallet::propertyChanged() {
  return engine::EngineContext::Get<WalletEvents>().propertyChanged;
}

MyWallet::MyWallet(const Models::User& user)
    : Silver(user.silver), PaidGarnet(user.paidGarnet), FreeGarnet(user.freeGarnet) {
  const engine::DateTime now = MyInfo::NowTime();
  CommandPower = ToCount(CommandPowerCalculator::GetCurrentCommandPower(
      user.commandPower, user.exp, user.lastUseCommandPowerTime, now));
  LastUseCommandPowerTime = user.lastUseCommandPowerTime;
  // Below the cap, the increase time is the last grid point passed, so a partly elapsed interval
  // is kept. CommandPower must already be computed here.
  LastCommandPowerIncreaseTime =
      NonNegative(CommandPower) < MaxCommandPower()
          ? OnGrid(user.lastUseCommandPowerTime, now, COMMAND_POWER_SECONDS)
          : now;
  ArenaTicket = ToCount(ArenaTicketCalculator::GetCurrentArenaTicketCount(
      user.arenaTicketCount, user.lastUseArenaTicketTime, now));
  LastUseArenaTicketTime = user.lastUseArenaTicketTime;
  LastArenaTicketIncreaseTime = ArenaTicket < MAX_ARENA_TICKET
                                    ? OnGrid(user.lastUseArenaTicketTime, now, ARENA_TICKET_SECONDS)
                                    : now;
  // The callback captures this, so the destructor has to remove it: the event outlives the wallet.
  levelUpListener_ = Player::playerLevelUp().Add([this] { OnPlayerLevelUp(); });
}

MyWallet::~MyWallet() { Player::playerLevelUp().Remove(levelUpListener_); }

uint32_t MyWallet::MaxCommandPower() const {
  // Without a player, level 1 applies and the cap is 100.
  const uint32_t level = MyInfo::Player ? MyInfo::Player->PlayerLevel() : 1;
  return level + 99;
}

void MyWallet::UpdateCommandPower() {
  // Taking the later time keeps an interval that was already credited from being credited again.
  const engine::DateTime base = std::max(LastUseCommandPowerTime, LastCommandPowerIncreaseTime);
  const engine::DateTime now = MyInfo::NowTime();
  const int64_t exp = MyInfo::Player ? MyInfo::Player->PlayerEXP : 0;
  // Any count regenerates, 0 included; a count above the cap comes back unchanged.
  const int32_t before = CommandPower;
  int32_t current =
      ToCount(CommandPowerCalculator::GetCurrentCommandPower(NonNegative(before), exp, base, now));
  // The calculator was given 0 for a negative count. Until it yields at least one point, the
  // negative count stays.
  if (before < 0 && current == 0) current = before;
  if (current > before) LastCommandPowerIncreaseTime = now;
  CommandPower = current;
}

void MyWallet::UpdateArenaTicket() {
  const engine::DateTime base = std::max(LastUseArenaTicketTime, LastArenaTicketIncreaseTime);
  const engine::DateTime now = MyInfo::NowTime();
  const int32_t before = ArenaTicket;
  int32_t current =
      ToCount(ArenaTicketCalculator::GetCurrentArenaTicketCount(NonNegative(before), base, now));
  if (before < 0 && current == 0) current = before;
  // Moves only on a gain, so calls between two gains keep measuring from the same base.
  if (current > before) LastArenaTicketIncreaseTime = now;
  ArenaTicket = current;
}

void MyWallet::DeductCommandPower(uint32_t value) {
  UpdateCommandPower();
  // The sign is tested separately because NonNegative turns a negative count into 0, which would
  // let a spending of 0 through.
  if (CommandPower < 0 || NonNegative(CommandPower) < value) {
    engine::Log::Error("커맨드파워 모자름");
    return;
  }
  // Must be tested before the subtraction: at level 1, spending 10 from 100 starts the
  // regeneration here, while from 99 it is already running.
  if (NonNegative(CommandPower) >= MaxCommandPower()) {
    engine::Log::Debug("꽉찬 상태에서 써서 Increasing Time 현재로 만듦");
    LastCommandPowerIncreaseTime = MyInfo::NowTime();
  }
  CommandPower -= static_cast<int32_t>(value);
  LastUseCommandPowerTime = MyInfo::NowTime();
  propertyChanged().Invoke();
}

void MyWallet::DeductArenaTicket() {
  UpdateArenaTicket();
  if (ArenaTicket <= 0) {
    engine::Log::Error("아레나티켓 모자름");
    return;
  }
  if (ArenaTicket == MAX_ARENA_TICKET) LastArenaTicketIncreaseTime = MyInfo::NowTime();
  ArenaTicket -= 1;
  LastUseArenaTicketTime = MyInfo::NowTime();
  propertyChanged().Invoke();
}

int32_t MyWallet::ConsumeCPItem(const ConsumableItem* consumableItem) {
  if (!consumableItem) {
    AlertBoxCreator::CreateAlertBox("USE_ITEM_UNKNOWN_CATEGORY_ALERT_BOX");
    return 0;
  }
  const int32_t amount = ToCount(consumableItem->increasedCommandPower);
  // Items may lift the count past the cap. The times stay as they are and no event is raised.
  CommandPower = static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{CommandPower} + amount, INT32_MIN, INT32_MAX));
  return amount;
}

int32_t MyWallet::ConsumeATItem(const ConsumableItem* consumableItem) {
  if (!consumableItem) {
    AlertBoxCreator::CreateAlertBox("USE_ITEM_UNKNOWN_CATEGORY_ALERT_BOX");
    return 0;
  }
  const int32_t amount = ToCount(consumableItem->increasedCommandPower);
  ArenaTicket = static_cast<int32_t>(
      std::clamp<int64_t>(int64_t{ArenaTicket} + amount, INT32_MIN, INT32_MAX));
  return amount;
}

void MyWallet::DeductSilver(uint32_t amount) {
  // Compared directly, a Silver of -1 would convert to a huge unsigned number and pass.
  if (int64_t{Silver} < int64_t{amount}) {
    engine::Log::Error("실버가 음수가 되어버렸다");
    return;
  }
  Silver -= static_cast<int32_t>(amount);
  propertyChanged().Invoke();
}

uint32_t MyWallet::EarnSilver(uint32_t amount) {
  Silver = static_cast<int32_t>(std::min<int64_t>(int64_t{Silver} + amount, INT32_MAX));
  propertyChanged().Invoke();
  // Returns the requested amount, even when the balance stopped at INT32_MAX.
  return amount;
}

bool MyWallet::DeductGarnet(uint32_t amount) {
  if (TotalGarnet() < int64_t{amount}) {
    engine::Log::Error("가넷이 모자란다");
    return false;
  }
  if (int64_t{FreeGarnet} >= int64_t{amount}) {
    FreeGarnet -= static_cast<int32_t>(amount);
  } else {
    // With 30 free and 100 paid, spending 50 leaves 130 - 50 = 80 paid and 0 free. The check above
    // keeps this from going negative.
    PaidGarnet = static_cast<int32_t>(TotalGarnet() - amount);
    FreeGarnet = 0;
  }
  propertyChanged().Invoke();
  return true;
}

bool MyWallet::DeductPaidGarnet(uint32_t amount) {
  PaidGarnet = static_cast<int32_t>(std::max<int64_t>(int64_t{PaidGarnet} - amount, INT32_MIN));
  propertyChanged().Invoke();
  return true;
}

void MyWallet::EarnGarnet(uint32_t amount) {
  FreeGarnet = static_cast<int32_t>(std::min<int64_t>(int64_t{FreeGarnet} + amount, INT32_MAX));
  propertyChanged().Invoke();
}

void MyWallet::GarnetPurchased(uint32_t amount) {
  PaidGarnet = static_cast<int32_t>(std::min<int64_t>(int64_t{PaidGarnet} + amount, INT32_MAX));
}

void MyWallet::OnPlayerLevelUp() {
  // Only fills up, never cuts: at level 10 the cap is 109, so 40 becomes 109 but 150 stays.
  if (CommandPower < 0 || NonNegative(CommandPower) < MaxCommandPower())
    CommandPower = ToCount(MaxCommandPower());
}

}  // namespace Vestrel::Client
