/*
 * Turns the user record into the player's live state and derives level and tier from it on demand,
 * so neither can go stale.
 */
#include "client/state/Player.h"

#include "data/logics/Utility.h"
#include "engine/core/EngineContext.h"

namespace Vestrel::Client {

using VestrelServer::Common::Logics::Rating::TierCalculator;

namespace {
struct PlayerEvents {
  engine::Event<> levelUp;
};
}  // namespace

engine::Event<>& Player::playerLevelUp() {
  return engine::EngineContext::Get<PlayerEvents>().levelUp;
}

Player::Player(const Models::User& record)
    : ID(record.id),
      MasterName(record.name),
      ArenaPoint(record.arenaPoint),
      PlayerEXP(record.exp),
      FinishedTutorial(record.doneTutorial),
      user(record) {}

uint32_t Player::PlayerLevel() const { return Common::Logics::Utility::GetLevel(PlayerEXP); }

VestrelServer::Common::Logics::Rating::Tier Player::Tier() const {
  return TierCalculator::CalculateTier(user.rank, user.arenaPoint);
}

void Player::IncreasePlayerEXP(uint32_t exp) {
  const uint32_t levelBefore = PlayerLevel();
  // Summed in 64 bits, then capped: 2075500 + 100 gives 2075529.
  const int64_t sum = PlayerEXP + exp;
  PlayerEXP = sum >= MAX_PLAYER_EXP ? MAX_PLAYER_EXP : sum;
  // Raised after PlayerEXP is stored, so listeners such as the wallet read the new level.
  if (PlayerLevel() > levelBefore) playerLevelUp().Invoke();
}

void Player::SetArenaEndResult(uint32_t arenaPoint, uint32_t rank) {
  ArenaPoint = arenaPoint;
  // Tier() reads the record's copy, so both must change together.
  user.arenaPoint = arenaPoint;
  user.rank = rank;
  // A lower rank number is better.
  if (user.rank < user.bestRank) user.bestRank = user.rank;
}

}  // namespace Vestrel::Client
