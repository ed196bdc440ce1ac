#pragma once
// MyInfo: the process-wide root of what the client knows about the signed-in player. It holds one
// of each player-state cache, a few loose values of the game-start snapshot, the guest flag and
// the two clocks: the server time (NowTime) and the local time (NowLocalTime).
//
// The title and the snapshot reload fill it from each game-start snapshot (ApplySnapshot); the
// screens read the caches through it and change them after each confirmed server call. Every
// snapshot replaces each cache as a whole; a screen that still holds an older cache keeps it alive
// and keeps the old object. Before the first snapshot every cache is empty (null).
//
// The clocks: each snapshot carries the server's and the local time at which it was made; the
// clocks read those times advanced by the real time (engine::Time, unscaled, running through
// pauses) that has passed since the snapshot was applied. They never read the device's calendar
// clock. Frame loop only.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/net/controllers/GameController.h"
#include "client/state/MyDispatches.h"
#include "client/state/MyInventory.h"
#include "client/state/MyMaids.h"
#include "client/state/MySkins.h"
#include "client/state/MyWallet.h"
#include "client/state/Player.h"
#include "client/state/QuestManager.h"
#include "client/state/StageClearManager.h"
#include "engine/assets/DateTime.h"
#include "engine/core/Event.h"
#include "mansion/Mansion.h"

namespace Vestrel::Client {

class MyInfo {
 public:
  static constexpr const char* QUEST_RECORDS = "TextAssets/JSON ScriptableObjects/Quests/";

  static std::shared_ptr<Client::Player> Player;
  static std::shared_ptr<MyInventory> Inventory;
  static std::shared_ptr<MyWallet> Wallet;
  static std::shared_ptr<Client::MyMaids> MyMaids;
  static std::shared_ptr<Client::MySkins> MySkins;
  static std::shared_ptr<Client::StageClearManager> StageClearManager;
  static std::shared_ptr<Client::QuestManager> QuestManager;
  static std::shared_ptr<Client::MyDispatches> MyDispatches;
  static std::shared_ptr<Vestrel::Mansion> MyMansion;

  static engine::DateTime startUpServerTime;  // carried by the last applied snapshot
  static engine::DateTime StartUpLocalTime;
  static bool takenDailyLoginReward;
  static int64_t newestNoticeID;
  static uint32_t obeliskSeed;
  static std::vector<Models::ObeliskKeeperMaid> obeliskKeeperMaids;
  static bool IAmGuest;
  static engine::DateTime lastTokenCheckTime;  // server time of the last token refresh

  // The eight steps that every applied snapshot runs, in this order (the skin cache reads the maid
  // cache, the caches read the clocks): the daily-login flag, SetTimes, the newest notice,
  // SetMyInfo, SetSkins, SetMyMansion, the tower seed and the tower keepers.
  static void ApplySnapshot(const Controllers::GameController::Total& snapshot);

  // Builds the caches from the snapshot's parts: Player, Inventory, Wallet (reads the new Player
  // and NowTime), MyMaids, StageClearManager, QuestManager, MyDispatches, then the guest flag.
  static void SetMyInfo(
      const Models::User& user, const std::vector<Models::Possessions::Maid>& maids,
      const std::vector<Models::Possessions::Item>& items, const std::vector<Vestrel::Chip>& chips,
      const std::vector<Models::Battle>& battles, const std::vector<Models::Dispatch>& dispatches,
      const std::vector<Models::Quest>& quests,
      const std::vector<Models::Possessions::TodaySilverItemPurchaseRecord>& silverPurchases,
      const std::vector<Models::Possessions::TodayPaidGarnetItemPurchaseRecord>& garnetPurchases);
  // After SetMyInfo: the skin cache reads the maid cache.
  static void SetSkins(const std::vector<Models::Possessions::Skin>& skins);
  static void SetMyMansion(std::vector<Models::Mansion::Room> rooms,
                           std::vector<Models::Mansion::Furniture> furnitures);
  // Both base times, restarting the clocks' count of real time; then the token check time.
  static void SetTimes(const engine::DateTime& nowServerTime, const engine::DateTime& nowLocalTime);
  // IAmGuest from the encrypted entry "guest" ("True" in any letter case); false otherwise.
  // guestStateChanged is raised when that changes it (an account linked).
  static void RefreshGuestState();
  static engine::Event<>& guestStateChanged();

  static engine::DateTime NowTime();
  static engine::DateTime NowLocalTime();

  // Quest progress from the catalogue's quest definitions and the snapshot's quest records.
  static QuestProgress GetQuestProgress(const std::vector<Models::Quest>& quests);
  // The compiled-in quest records by QuestId.
  static QuestManager::StaticDatas GetQuestStaticDatas();

  // Tests: back to the state before the first snapshot.
  static void Reset();
};

}  // namespace Vestrel::Client
