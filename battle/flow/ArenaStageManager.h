#pragma once
// ArenaStageManager: the stage manager of the arena scene "Arena". The player's arena squad fights
// another player's stored team, chosen by the server; both sides fight on auto-play for at most
// 60 s of game time (TimerViewPVP), after which the side that kept the larger share of its HP
// wins (ArenaBarBehaviour).
//
// Enable: the base step; the carrier ArenaSceneData of "DataHolder" (missing: an error box and no
// set-up); the squad, standing at its saved arena positions when it equals the last arena squad
// (same keys, same order), else at the default slots, which are saved at once; the buttons; auto
// on; the squad kept as the last arena squad.
//
// Ready (once): the deployment area hidden, the hourglass and the overlay shown; the placement is
// sent (an empty squad or one of more than five maids: the alert and back to "PvpLobby"); the
// "arenaFight" quests. The reply brings the opponent: LastPhase, the opponent's chips (for the log
// checker), the opponent maids from their records at the mirrored placement (outside the mirrored
// deployment area: a random point inside it) with hidden buttons, BattleStart, the positions
// saved, one ticket spent. An empty reply or an opponent that cannot be spawned shows a box whose
// button goes to "PvpLobby"; no battle starts and no ticket is spent.
//
// Win or Lose: once the logger's verdict is in, a good log is sent with End (the reply stores the
// points and the rank, shows "+N"/"-N" and gives the squad 2 intimacy for a gain), a bad one with
// SaveArenaNotValidLog.
//
// Surrender: before the fight, straight back to "PvpLobby"; during it, the "arenaLose" quests and
// the surrender call, whose reply stores the points and goes to "PvpLobby". Ignored while the
// start call is out, once the result is known, or after a first surrender.

#include <cstdint>
#include <string>
#include <vector>

#include "battle/flow/SceneData.h"
#include "battle/flow/StageManager.h"
#include "client/net/controllers/ArenaController.h"
#include "client/net/models/Chip.h"
#include "data/logics/battle/Chip.h"
#include "engine/ui/Toggle.h"

namespace Vestrel {

class ArenaBarBehaviour;
class ArenaResultViewBehaviour;
class BattleLogger;

class ArenaStageManager : public StageManager {
  VESTREL_OBJECT(ArenaStageManager, StageManager)
 public:
  using StartResult = Client::Controllers::ArenaController::StartResult;
  using EndResult = Client::Controllers::ArenaController::EndResult;

  static constexpr const char* NO_DATA_MESSAGE =
      "The data needed for the Arena scene doesn't exist.";
  static constexpr const char* LOBBY_SCENE = "PvpLobby";
  static constexpr uint32_t INTIMACY_GAIN = 2;
  static constexpr uint32_t MAX_INTIMACY = 100;

  // The opponent's chips as the log checker reads them; replaced at each opponent spawn.
  static std::vector<Common::Logics::Battle::Chip> battleOpponentChips;

  engine::Ref<ArenaBarBehaviour> arenaUI;
  engine::Ref<engine::GameObject> hourglass;
  engine::Ref<engine::Toggle> autoToggle;  // the scene field "auto"
  engine::Ref<BattleLogger> battleLogger;
  engine::Ref<ArenaResultViewBehaviour> arenaResultViewBehaviour;
  engine::Ref<ArenaSceneData> arenaSceneData;
  std::vector<engine::Ref<engine::GameObject>> myUnits;
  std::vector<engine::Ref<engine::Transform>> myteamTransforms;
  std::vector<engine::Ref<engine::GameObject>> opponentUnits;
  int64_t opponentId = 0;
  std::vector<Client::Models::ArenaMaid> myArenaMaids;

  bool readyPressed() const { return readyPressed_; }
  bool startCallOut() const { return startCallOut_; }

  void OnEnable() override;
  void ReadyButtonClicked();
  void StartBattle() override;
  void Surrender() override;

  void StartArenaCallback(const StartResult& startResult);
  void EndArenaCallback(const EndResult& endResult);
  void ArenaSurrenderCallback(const EndResult& endResult);
  void SaveArenaNotValidLogCallback(const std::string& text);

  bool UsedLastSquad() const;
  bool SetMyArenaMaids();
  void OnArenaMaidWrong();
  // Spawns the opponent; false (after its box) when a maid cannot be spawned.
  bool SpawnOpponentTeam(const StartResult& startResult);
  static void SetBattleOpponentChips(const std::vector<Client::Models::Possessions::Chip>& chips);
  static const Client::Models::Possessions::Maid* GetOpponentMaid(
      const std::vector<Client::Models::Possessions::Maid>& maids, int64_t maidId);
  // The chips of `maidChips` found in `chips`; a chip id not found gets its box and is left out.
  static std::vector<Chip> GetChipsForOpponentMaid(
      const std::vector<Client::Models::Possessions::MaidChip>& maidChips,
      const std::vector<Client::Models::Possessions::Chip>& chips);
  void SaveLastDeploymentPositions();
  // A reply that names no opponent team to fight.
  static bool IsEmpty(const StartResult& startResult);

 private:
  void SpawnMyTeam();
  void CreateHiddenMaidButtons(const std::vector<engine::GameObject*>& units);
  void OnArenaWin();
  void OnArenaLose();
  engine::Routine SendResult(bool isWin);

  bool readyPressed_ = false;
  bool startCallOut_ = false;
  bool surrendered_ = false;
  bool resultSent_ = false;
  bool resultListening_ = false;
};

}  // namespace Vestrel
