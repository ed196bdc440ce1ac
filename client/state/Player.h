#pragma once
// Player: who the signed-in player is and how far they have come, copied from the server's user
// record of the game-start snapshot. Built anew by every applied snapshot (MyInfo::SetMyInfo) and
// afterwards changed only by the operations below, which screens call after the server confirmed
// the change. Frame loop only.

#include <cstdint>
#include <optional>
#include <string>

#include "client/net/models/Models.h"
#include "data/logics/TierCalculator.h"
#include "engine/core/Event.h"

namespace Vestrel::Client {

class Player {
 public:
  // The total EXP a player can reach.
  static constexpr int64_t MAX_PLAYER_EXP = 2075529;

  // Raised (synchronously) when IncreasePlayerEXP raised the level, once however many levels were
  // gained. Process-wide: made on first use, kept until the engine goes.
  static engine::Event<>& playerLevelUp();

  explicit Player(const Models::User& user);

  int64_t ID = 0;
  // The master name; absent until the player has chosen one (an empty name counts as chosen).
  std::optional<std::string> MasterName;
  uint32_t ArenaPoint = 0;
  int64_t PlayerEXP = 0;
  bool FinishedTutorial = false;
  // The record itself, for the members not copied (rank, bestRank, ...).
  Models::User user;

  uint32_t PlayerLevel() const;
  VestrelServer::Common::Logics::Rating::Tier Tier() const;

  // Adds EXP up to MAX_PLAYER_EXP; raises playerLevelUp when the level grew. user.exp stays.
  void IncreasePlayerEXP(uint32_t exp);
  // Stores the arena outcome; a better rank than the best so far becomes the best.
  void SetArenaEndResult(uint32_t arenaPoint, uint32_t rank);
  void TutorialDone() { FinishedTutorial = true; }
  void SetMasterName(std::string masterName) { MasterName = std::move(masterName); }
};

}  // namespace Vestrel::Client
