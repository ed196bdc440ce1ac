/*
 * Holds the player's state for the whole client in static members and rebuilds it from a server
 * snapshot. ApplySnapshot sets the clock, then has new shared objects replace the old ones, so a
 * pointer copied earlier still refers to the former state. NowTime and NowLocalTime extend the
 * snapshot's two times by the real time elapsed since. Quest progress is seeded from the
 * catalogue's quest assets, so LoadedData must be filled before a snapshot is applied. Reset puts
 * the members back to their starting values.
 */
#include "client/state/MyInfo.h"

#include <cctype>

#include "client/state/StateStores.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/Asset.h"
#include "engine/assets/JsonRecords.h"
#include "engine/assets/Resources.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Vestrel::Client {

std::shared_ptr<Client::Player> MyInfo::Player;
std::shared_ptr<MyInventory> MyInfo::Inventory;
std::shared_ptr<MyWallet> MyInfo::Wallet;
std::shared_ptr<Client::MyMaids> MyInfo::MyMaids;
std::shared_ptr<Client::MySkins> MyInfo::MySkins;
std::shared_ptr<Client::StageClearManager> MyInfo::StageClearManager;
std::shared_ptr<Client::QuestManager> MyInfo::QuestManager;
std::shared_ptr<Client::MyDispatches> MyInfo::MyDispatches;
std::shared_ptr<Vestrel::Mansion> MyInfo::MyMansion;
engine::DateTime MyInfo::startUpServerTime;
engine::DateTime MyInfo::StartUpLocalTime;
bool MyInfo::takenDailyLoginReward = false;
int64_t MyInfo::newestNoticeID = 0;
uint32_t MyInfo::obeliskSeed = 0;
std::vector<Models::ObeliskKeeperMaid> MyInfo::obeliskKeeperMaids;
bool MyInfo::IAmGuest = false;
engine::DateTime MyInfo::lastTokenCheckTime;
namespace {
// engine::Time's real time at the last SetTimes.
double snapshotRealtime = 0;
}  // namespace
// The player's state belongs to the engine: its teardown forgets it (the wallet first, so that it
// leaves the level-up event of the player it listens to).
VESTREL_ENGINE_STATE(MyInfo::Player, MyInfo::Inventory, MyInfo::MyMaids, MyInfo::MySkins,
                     MyInfo::StageClearManager, MyInfo::QuestManager, MyInfo::MyDispatches,
                     MyInfo::MyMansion, MyInfo::startUpServerTime, MyInfo::StartUpLocalTime,
                     MyInfo::takenDailyLoginReward, MyInfo::newestNoticeID, MyInfo::obeliskSeed,
                     MyInfo::obeliskKeeperMaids, MyInfo::IAmGuest, MyInfo::lastTokenCheckTime,
                     snapshotRealtime, MyInfo::Wallet);

void MyInfo::ApplySnapshot(const Controllers::GameController::Total& snapshot) {
  takenDailyLoginReward = snapshot.takenDailyLoginReward;
  // Set before the objects below are built, so a question about the time during their construction
  // is already answered from this snapshot.
  SetTimes(snapshot.nowServerTime, snapshot.nowLocalTime);
  newestNoticeID = snapshot.newestNoticeId;
  SetMyInfo(snapshot.user, snapshot.maids, snapshot.items, snapshot.chips, snapshot.battles,
            snapshot.dispatches, snapshot.quests, snapshot.todaySilverItemPurchaseRecords,
            snapshot.todayPaidGarnetItemPurchaseRecords);
  SetSkins(snapshot.skins);
  SetMyMansion(snapshot.rooms, snapshot.furnitures);
  obeliskSeed = snapshot.game.obeliskSeed;
  obeliskKeeperMaids = snapshot.obeliskKeeperMaids;
}

void MyInfo::SetMyInfo(
    const Models::User& user, const std::vector<Models::Possessions::Maid>& maids,
    const std::vector<Models::Possessions::Item>& items, const std::vector<Vestrel::Chip>& chips,
    const std::vector<Models::Battle>& battles, const std::vector<Models::Dispatch>& dispatches,
    const std::vector<Models::Quest>& quests,
    const std::vector<Models::Possessions::TodaySilverItemPurchaseRecord>& silverPurchases,
    const std::vector<Models::Possessions::TodayPaidGarnetItemPurchaseRecord>& garnetPurchases) {
  Player = std::make_shared<Client::Player>(user);
  Inventory = std::make_shared<MyInventory>(items, chips, silverPurchases, garnetPurchases);
  Wallet = std::make_shared<MyWallet>(user);
  MyMaids = std::make_shared<Client::MyMaids>(maids);
  StageClearManager = std::make_shared<Client::StageClearManager>(battles);
  QuestManager =
      std::make_shared<Client::QuestManager>(GetQuestProgress(quests), GetQuestStaticDatas());
  MyDispatches = std::make_shared<Client::MyDispatches>(dispatches);
  // The guest mark comes from the secure store and not from the snapshot, so it is read again
  // whenever the player is replaced.
  RefreshGuestState();
}

void MyInfo::SetSkins(const std::vector<Models::Possessions::Skin>& skins) {
  MySkins = std::make_shared<Client::MySkins>(skins);
}

// The vectors are taken by value and moved on, so a caller that hands over temporaries avoids a
// copy here.
void MyInfo::SetMyMansion(std::vector<Models::Mansion::Room> rooms,
                          std::vector<Models::Mansion::Furniture> furnitures) {
  MyMansion = std::make_shared<Vestrel::Mansion>(std::move(rooms), std::move(furnitures));
}

void MyInfo::SetTimes(const engine::DateTime& nowServerTime, const engine::DateTime& nowLocalTime) {
  startUpServerTime = nowServerTime;
  StartUpLocalTime = nowLocalTime;
  // Both clocks measure elapsed time from this reading, so it must change together with the two
  // start times above.
  snapshotRealtime = engine::Time::realtimeAsDouble();
  // Comes last because NowTime needs the new reading; the result is practically the snapshot's
  // server time.
  lastTokenCheckTime = NowTime();
}

void MyInfo::RefreshGuestState() {
  std::string entry = StateStores::ReadSecureString("guest");
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, and a plain char may be negative for bytes outside ASCII.
  for (char& c : entry) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Surrounding blanks are ignored, as a truth value is read.
  const size_t first = entry.find_first_not_of(" \t\r\n");
  const size_t last = entry.find_last_not_of(" \t\r\n");
  const bool before = IAmGuest;
  // For " TRUE " the lowered text has first at 1 and last at 4, so the four characters "true" are
  // compared. An empty or blank entry leaves first at npos, and testing that before substr avoids
  // its out-of-range exception.
  IAmGuest = first != std::string::npos && entry.substr(first, last - first + 1) == "true";
  // Listeners are called only on a real change, and after IAmGuest holds the new value.
  if (IAmGuest != before) guestStateChanged().Invoke();
}

namespace {
// Kept in the engine context instead of a static member, so the subscriptions belong to that
// context.
struct GuestEvents {
  engine::Event<> changed;
};
}  // namespace

engine::Event<>& MyInfo::guestStateChanged() {
  return engine::EngineContext::Get<GuestEvents>().changed;
}

// If the snapshot said 12:00:00 at real time 40 and real time is now 100, the answer is 12:01:00.
engine::DateTime MyInfo::NowTime() {
  return startUpServerTime.AddSeconds(engine::Time::realtimeAsDouble() - snapshotRealtime);
}

// Adds the same elapsed time as NowTime, so the gap between server and local time stays as the
// snapshot gave it.
engine::DateTime MyInfo::NowLocalTime() {
  return StartUpLocalTime.AddSeconds(engine::Time::realtimeAsDouble() - snapshotRealtime);
}

// Works in two passes: the catalogue's quests are entered with 0, then the server's records
// overwrite the entries they match. A quest the server has no record of therefore still appears,
// while a record without a catalogue quest is not added.
QuestProgress MyInfo::GetQuestProgress(const std::vector<Models::Quest>& quests) {
  QuestProgress progress;
  auto fill = [](const std::vector<engine::Ref<QuestDataModel>>& assets, QuestProgress::Map& map) {
    for (const engine::Ref<QuestDataModel>& quest : assets) {
      // Empty references are skipped, and a repeated questId within one list keeps a single entry.
      if (quest) map.insert_or_assign(quest->questId, 0);
    }
  };
  fill(LoadedData::DailyQuests, progress.dailyQuestProgress);
  fill(LoadedData::WeeklyQuests, progress.weeklyQuestProgress);
  fill(LoadedData::NormalQuests, progress.normalQuestProgress);
  fill(LoadedData::GuideQuests, progress.guideQuestprogress);
  if (quests.empty()) {
    engine::Log::Debug("퀘스트 없음");
    return progress;
  }
  for (const Models::Quest& quest : quests) {
    QuestProgress::Map* map = nullptr;
    // The maps are searched in the order daily, weekly, normal, guide; an id present in two of
    // them is updated only in the first.
    for (QuestProgress::Map* candidate :
         {&progress.dailyQuestProgress, &progress.weeklyQuestProgress,
          &progress.normalQuestProgress, &progress.guideQuestprogress}) {
      if (candidate->find(quest.type) != candidate->end()) {
        map = candidate;
        break;
      }
    }
    if (!map) {
      engine::Log::Error(engine::Str(quest.type, "은 없는 퀘스트타입임"));
      // An unknown type is logged and dropped without losing the records after it.
      continue;
    }
    // Capped before the conversion to a signed number; 4294967295 would otherwise become -1, the
    // mark of a taken reward.
    const int32_t done = static_cast<int32_t>(std::min<uint32_t>(quest.doneCount, INT32_MAX));
    // Once the reward is taken, -1 replaces the count, so readers must test for it before treating
    // the value as progress.
    map->find(quest.type)->second = quest.rewardTaken ? -1 : done;
  }
  return progress;
}

QuestManager::StaticDatas MyInfo::GetQuestStaticDatas() {
  QuestManager::StaticDatas records;
  engine::Result<std::vector<engine::TextAsset*>> texts =
      engine::Resources::LoadAll<engine::TextAsset>(QUEST_RECORDS);
  // A failed listing gives an empty set, so the rest of the snapshot can still be applied.
  if (!texts) {
    engine::Log::Error(engine::Str("quest records: ", texts.errorMessage()));
    return records;
  }
  for (const engine::TextAsset* text : texts.value()) {
    auto record = engine::FromJson<Common::StaticData::QuestStaticData>(
        text->text(), engine::Str(QUEST_RECORDS, text->name()));
    if (!record) {
      engine::Log::Error(record.errorMessage());
      // One unreadable record is left out and the others still load.
      continue;
    }
    // Copied out first, so that the key stays whole when the record that holds the original is
    // moved into the map.
    std::string id = record->QuestId;
    // When two records share an id, the one read later replaces the earlier.
    records.insert_or_assign(std::move(id), std::move(record.value()));
  }
  return records;
}

void MyInfo::Reset() {
  // Released before the player, as at teardown, so that it can leave the level-up event while that
  // player still exists.
  Wallet.reset();
  Player.reset();
  Inventory.reset();
  MyMaids.reset();
  MySkins.reset();
  StageClearManager.reset();
  QuestManager.reset();
  MyDispatches.reset();
  MyMansion.reset();
  startUpServerTime = {};
  StartUpLocalTime = {};
  takenDailyLoginReward = false;
  newestNoticeID = 0;
  obeliskSeed = 0;
  obeliskKeeperMaids.clear();
  // Assigned directly, without invoking guestStateChanged, so listeners hear nothing from a reset.
  IAmGuest = false;
  lastTokenCheckTime = {};
  // Cleared along with the start times it belongs to; the clocks give no meaningful time until the
  // next SetTimes.
  snapshotRealtime = 0;
}

}  // namespace Vestrel::Client
