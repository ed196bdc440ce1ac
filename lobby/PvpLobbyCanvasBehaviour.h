#pragma once
// The arena lobby (scene "PvpLobby").
//
// PvpLobbyCanvasBehaviour: the entry (starts as the last arena squad, changed by the arena squad
// picker), the start button (hidden on Monday 00:00-04:59 local time, without an arena ticket or
// without an entry; re-evaluated on every wallet change), the ranking and the player's own arena
// information (asked together, answered in either order), the arena tier quests of the new
// standing. The leaderboard is made 15 rows at a time: the lobby keeps the next list position,
// the rank counter and the tie count, so ranks run on across chunks (standard competition
// ranking: 100, 90, 90, 80 -> 1, 2, 2, 4); users with the no-rank value get no row and leave the
// counter alone; at most 200 positions; the last row made of a chunk asks for the next chunk once
// it rises above world height 0. The own row is drawn when the ranking lands and again when the
// arena information lands.
// PlayerInfoView: a top view, a leaderboard row or the own row; a leaderboard row opens the squad
// view of its player.
// OtherUserArenaMaidViewBehaviour (scene object "UserArenaMaid"): another player's arena squad,
// up to five maids with the chips they wear.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/net/controllers/ArenaController.h"
#include "client/net/controllers/UserController.h"
#include "collection/MaidSelectCanvasBehaviour.h"
#include "data/logics/TierCalculator.h"
#include "engine/assets/DateTime.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vestrel {

class ArenaSceneData;
class LocalizeBehaviour;
class PvpLobbyCanvasBehaviour;

class PlayerInfoView : public engine::Behaviour {
  VESTREL_OBJECT(PlayerInfoView, engine::Behaviour)
 public:
  using Tier = VestrelServer::Common::Logics::Rating::Tier;
  static constexpr float CHECK_INTERVAL = 0.1f;

  engine::Ref<engine::Text> rankText;
  engine::Ref<engine::Image> profileImage;
  engine::Ref<engine::Image> tierImage;
  engine::Ref<engine::Text> idText;
  engine::Ref<engine::Text> scoreText;
  bool chunkLast = false;
  bool alreadyVisible = false;
  engine::Ref<PvpLobbyCanvasBehaviour> pvpLobbyCanvasBehaviour;
  int64_t id = 0;

  // The squad view of the scene, found again once the kept one is gone.
  static engine::Ref<class OtherUserArenaMaidViewBehaviour> otherUserView;

  void SetTopPlayerInfo(int64_t userId, Tier tier, uint32_t profileSpriteIndex,
                        const std::string& masterName, uint32_t arenaPoint);
  void SetMyInfo(uint32_t rank, Tier tier, uint32_t profileSpriteIndex,
                 const std::string& masterName, uint32_t arenaPoint);
  void SetLeaderboardPlayerInfo(int64_t userId, PvpLobbyCanvasBehaviour* lobby, uint32_t rank,
                                Tier tier, uint32_t profileSpriteIndex,
                                const std::string& masterName, uint32_t arenaPoint,
                                bool isChunkLast);
  void ButtonClicked();
  // One look: the last row of its chunk, not seen yet and above world height 0 asks the lobby for
  // the next chunk (once). True when it asked.
  bool CheckOnce();

 private:
  void SetCommon(Tier tier, uint32_t profileSpriteIndex, const std::string& masterName,
                 uint32_t arenaPoint);
  engine::Routine CheckIfVisible();
};

class PvpLobbyCanvasBehaviour : public engine::Behaviour, public IMaidEntryReceiver {
  VESTREL_OBJECT(PvpLobbyCanvasBehaviour, engine::Behaviour)
 public:
  static constexpr size_t LEADERBOARD_MAX_SIZE = 200;
  static constexpr size_t LEADERBOARD_CHUNK_SIZE = 15;
  static constexpr size_t TOP_PLAYER_VIEW_COUNT = 3;
  static constexpr uint32_t NO_RANK = 4294967295u;
  static constexpr const char* ARENA_SCENE = "Arena";

  std::vector<engine::Ref<PlayerInfoView>> topPlayerInfoViews;
  engine::Ref<PlayerInfoView> myInfoView;
  engine::Ref<engine::Button> entryPanel;
  std::vector<engine::Ref<engine::Image>> maidEntryPortraitImages;
  engine::Ref<engine::GameObject> maidSelectCanvas;
  engine::Ref<engine::GameObject> leaderboardPanel;
  engine::Ref<engine::GameObject> leaderboardElement;
  engine::Ref<engine::Button> startButton;
  std::unique_ptr<MaidEntryPortraitsHandler> maidEntryPortraitsHandler;
  std::vector<std::string> maidEntry;
  engine::Ref<ArenaSceneData> arenaSceneData;
  engine::Ref<engine::GameObject> dataHolder;
  std::vector<Client::Models::User> rankedUsers;

  // Where the leaderboard goes on: the next list position, the rank of the next shown user and
  // how many shown so far share the current rank.
  struct Cursor {
    size_t next = 0;
    uint32_t rank = 1;
    uint32_t ties = 1;
  };
  struct Row {
    size_t position = 0;  // in `users`
    uint32_t rank = 0;
    bool chunkLast = false;
  };
  // The rows of the next chunk of `users` from `cursor` (advanced past the chunk).
  static std::vector<Row> NextChunk(const std::vector<Client::Models::User>& users, Cursor& cursor);
  // Monday 00:00 to 04:59 local time: no arena fights.
  static bool InMondayWindow(const engine::DateTime& localTime);

  void Awake() override;
  void Start() override;

  void SetMaidEntryPortraits(const std::vector<std::string>& maidNames) override;
  void UpdateStartButton();
  void SetMaids();
  void ArenaRankCallback(const std::vector<Client::Models::User>& users);
  void GetMyArenaInfoCallback(const Client::Controllers::UserController::ArenaInfo& arenaInfo);
  void SetView();
  void SetTopPlayers();
  // Makes the next chunk of rows; nothing once the list is used up.
  void LoadMoreLeaderboardPlayers();
  void SetMyInfoView();
  void OnMaidSelectButtonClicked();
  void OnStartButtonClicked();

  const Cursor& cursor() const { return cursor_; }

 private:
  Cursor cursor_;
  bool rankingArrived_ = false;
};

class OtherUserArenaMaidViewBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(OtherUserArenaMaidViewBehaviour, engine::Behaviour)
 public:
  static constexpr size_t MAID_MAX_COUNT = 5;
  static constexpr const char* SCENE_OBJECT = "UserArenaMaid";

  engine::Ref<engine::GameObject> canvas;
  std::vector<engine::Ref<engine::Image>> maidImages;
  engine::Ref<LocalizeBehaviour> localizeBehaviour;
  std::string userName;  // read by name by the title
  Client::Controllers::ArenaController::ArenaUserResult arenaUserResult;

  void Awake() override;
  void SetView(int64_t userId, const std::string& name);
  void ArenaUserCallback(const Client::Controllers::ArenaController::ArenaUserResult& result);
  const Client::Models::Possessions::Maid* GetMaid(int64_t maidId) const;
  static const Client::Models::Possessions::Chip* GetChip(
      const Client::Models::Possessions::MaidChip& maidChip,
      const std::vector<Client::Models::Possessions::Chip>& chips);
};

}  // namespace Vestrel
