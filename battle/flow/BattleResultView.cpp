/*
 * Shows the end of a battle and books what it earned. The shared manager remembers the squad at
 * the start and, on Win or Lose, opens the panel and plays a sound. The story variant then waits
 * for the battle logger's verdict: an accepted log is sent with the stars and maid ids, and the
 * reply leads to EndBattleCallback, which updates the player's local state, raises quests and
 * passes the rewards on to be shown and stored. A refused log is sent for the record and ends in
 * an alert. A defeat takes none of these steps and only dresses the screen.
 */
#include "battle/flow/BattleResultView.h"

#include <algorithm>

#include "battle/flow/BattleLogger.h"
#include "battle/flow/PVEStageManager.h"
#include "battle/flow/StageManager.h"
#include "battle/framework/Party.h"
#include "battle/framework/UnitBehaviour.h"
#include "client/net/ErrorHandler.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/scene/ScreenTransition.h"
#include "client/state/MyInfo.h"
#include "client/ui/SlidingNumberCounter.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "data/logics/Utility.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Vestrel {

VESTREL_TYPE(BattleResultViewManager) {
  type.Field("animator", &BattleResultViewManager::animator);
  type.Field("panel", &BattleResultViewManager::panel);
  type.Field("backButton", &BattleResultViewManager::backButton);
  type.Field("sfxAudioSource", &BattleResultViewManager::sfxAudioSource);
  type.Field("battleLogger", &BattleResultViewManager::battleLogger);
}

VESTREL_TYPE(PVEResultViewBehaviour) {
  type.Field("stars", &PVEResultViewBehaviour::stars);
  type.Field("itemImages", &PVEResultViewBehaviour::itemImages);
  type.Field("itemCounts", &PVEResultViewBehaviour::itemCounts);
  type.Field("silverText", &PVEResultViewBehaviour::silverText);
  type.Field("expText", &PVEResultViewBehaviour::expText);
  type.Field("levelText", &PVEResultViewBehaviour::levelText);
}

namespace {
// Prefers the key in the unit's character data; a unit without that data is known by its object's
// name.
std::string UnitKey(const UnitBehaviour& unit) {
  return unit.character ? unit.character->unitKey : unit.gameObject()->name();
}
}  // namespace

// ---- the shared screen

engine::AudioClip* BattleResultViewManager::LoadSound(const std::string& name) {
  // A missing bundle and a missing clip both end in null and a debug line. PlayOnce accepts null,
  // so a battle without sounds still shows its result.
  engine::AssetBundle* bundle = engine::AssetBundle::Find(INTERFACE_BUNDLE);
  if (bundle) {
    engine::Result<engine::AudioClip*> clip = bundle->LoadAsset<engine::AudioClip>(name);
    if (clip) return clip.value();
  }
  engine::Log::Debug("result screen: no sound " + name);
  return nullptr;
}

void BattleResultViewManager::StartStep() {
  StageManager::Win.Add(this, &BattleResultViewManager::OnStageClear);
  StageManager::Lose.Add(this, &BattleResultViewManager::OnGameOver);
  if (backButton)
    backButton->onClick().Add(engine::Ref<engine::Object>(this), [this] { OnBackButtonPressed(); });
  gameManager = engine::GameObject::Find("GameManager");
  if (gameManager) party = gameManager->GetComponent<Party>();
  // The keys are copied now, while the squad is complete, so the maids sent to the server and
  // given intimacy later are those that started the battle. Clearing first keeps a second run from
  // listing them twice.
  maidEntry.clear();
  if (Party* roster = party.Get())
    for (const engine::Ref<UnitBehaviour>& unit : roster->myUnits)
      if (unit) maidEntry.push_back(UnitKey(*unit));
  winSoundClip = LoadSound("winSound");
  loseSoundClip = LoadSound("defeatSound");
}

void BattleResultViewManager::PlayOnce(engine::AudioClip* clip, const char* name) {
  if (!clip) return;
  if (!sfxAudioSource) {
    engine::Log::Debug(std::string("result screen: no sound source for ") + name);
    return;
  }
  sfxAudioSource->PlayOneShot(engine::Ref<engine::AudioClip>(clip));
}

void BattleResultViewManager::ShowPanel(const char* trigger) {
  // The panel is made active before the trigger is set, so the animator receives it with the panel
  // already shown.
  if (panel) panel->SetActive(true);
  if (animator) animator->SetTrigger(trigger);
}

void BattleResultViewManager::OnStageClear() {
  ShowPanel("Victory");
  PlayOnce(winSoundClip.Get(), "winSound");
}

void BattleResultViewManager::OnGameOver() {
  ShowPanel("Defeat");
  PlayOnce(loseSoundClip.Get(), "defeatSound");
}

// ---- the story battle's screen

void PVEResultViewBehaviour::StartStep() {
  // The base step must come first: it finds gameManager and party, which the lines below read.
  BattleResultViewManager::StartStep();
  if (gameManager)
    if (auto* manager = gameManager->GetComponent<PVEStageManager>()) stage = manager->stageInfo();
  // This is the count the survivor star is measured against; the verdict reads the size of the
  // same list again. Without a party both counts are 0.
  startMaidCount = party ? static_cast<int32_t>(party->myUnits.size()) : 0;
  engine::Transform* parent = transform()->parent();
  // The clock is looked up beside this object, under the same parent. Without it the stage can
  // still be cleared, but the time star is out of reach.
  if (engine::Transform* timer = parent ? parent->Find("Timer") : nullptr)
    timerView = timer->GetComponent<TimerView>();
  if (!timerView) engine::Log::Debug("result screen: no \"Timer\"; no time star");
}

std::string PVEResultViewBehaviour::StageId() const { return stage ? stage->name() : ""; }

void PVEResultViewBehaviour::OnStageClear() {
  BattleResultViewManager::OnStageClear();
  StartRoutine(WaitUntilResultAndProceed());
}

void PVEResultViewBehaviour::OnGameOver() {
  BattleResultViewManager::OnGameOver();
  // A defeat raises its quest event at once, without waiting for the logger's verdict, and sends
  // no end call from here.
  RaiseQuests({"stageLose"});
  for (const engine::Ref<engine::GameObject>& star : stars)
    if (star) star->SetActive(false);
  if (silverText) silverText->gameObject()->SetActive(false);
  if (expText) expText->gameObject()->SetActive(false);
  engine::GameObject* failed = nullptr;
  if (LoadedData::stageBundle) {
    engine::Result<engine::GameObject*> found =
        LoadedData::stageBundle->LoadAsset<engine::GameObject>("FailedCanvas");
    if (found) failed = found.value();
  }
  if (failed)
    engine::Instantiate(*failed, transform());
  else
    engine::Log::Debug("result screen: no template FailedCanvas");
}

void PVEResultViewBehaviour::OnBackButtonPressed() { ScreenTransition::Go("SelectStage"); }

engine::Routine PVEResultViewBehaviour::WaitUntilResultAndProceed() {
  // Win reaches both this screen and the logger, and the order of the two listeners is not relied
  // on: the routine goes on once InspectResult has left notYet. With no logger the wait ends at
  // once and the check below reports it.
  co_await engine::WaitUntil([this] {
    return !battleLogger || battleLogger->InspectResult != BattleLogger::Result::notYet;
  });
  if (!battleLogger || !stage) {
    engine::Log::Error("result screen: no logger or no stage");
    co_return;
  }
  if (battleLogger->InspectResult == BattleLogger::Result::success) {
    // Read after the verdict, so units missing from the list by now cost the survivor star. If the
    // clock is absent, the time passed is set to the limit plus one, for example 181 against 180,
    // which fails the star rule.
    const int32_t endCount = party ? static_cast<int32_t>(party->myUnits.size()) : 0;
    // Without a clock there is no time star.
    const float elapsed =
        timerView ? timerView->ElapsedTime() : static_cast<float>(stage->timeLimit) + 1;
    starCount = StarCounter::GetStarCount(startMaidCount, endCount,
                                          static_cast<float>(stage->timeLimit), elapsed);
    for (size_t i = 0; i < stars.size(); ++i)
      if (stars[i]) stars[i]->SetActive(i < starCount);
    if (silverText) silverText->SetToNumber(stage->silverEarned);
    if (expText) expText->SetToNumber(stage->playerExpEarned);
    // The earlier best has to be read here, because EndBattleCallback records the new result. Each
    // star above it is worth 4 garnets: a best of 1 followed by 3 stars gives 8. An equal or lower
    // result gives 0, which also keeps the unsigned subtraction from wrapping.
    const uint32_t best = Client::MyInfo::StageClearManager
                              ? Client::MyInfo::StageClearManager->GetStageStar(StageId())
                              : 0;
    starGarnets = best < starCount ? (starCount - best) * 4 : 0;
    LoadingCanvasBehaviour::ShowCanvas();
    // A key with no known maid, or a missing maid list, adds -1, so the ids keep the length and
    // order of maidEntry.
    std::vector<int64_t> maidIds;
    for (const std::string& key : maidEntry)
      maidIds.push_back(Client::MyInfo::MyMaids ? Client::MyInfo::MyMaids->GetMaidId(key) : -1);
    // The reply arrives later, perhaps after this screen is gone. The captured reference is tested
    // before the call, where a bare this could dangle.
    engine::Ref<PVEResultViewBehaviour> self(this);
    StartRoutine(Client::Controllers::BattleController::End(
        StageId(), maidIds, battleLogger->battleLog, starCount,
        [self](const BattleResult& result) {
          if (self) self->EndBattleCallback(result);
        },
        &Client::Utils::ErrorHandler::EndBattleErrorHandler));
  } else {
    for (const engine::Ref<engine::GameObject>& star : stars)
      if (star) star->SetActive(false);
    // A refused log earns nothing: the counters run to zero, and the log goes out with its score
    // instead of stars and maid ids.
    if (silverText) silverText->SetToNumber(0);
    if (expText) expText->SetToNumber(0);
    LoadingCanvasBehaviour::ShowCanvas();
    engine::Ref<PVEResultViewBehaviour> self(this);
    StartRoutine(Client::Controllers::BattleController::SaveBattleNotValidLog(
        StageId(), battleLogger->battleLog, battleLogger->inspectNumber,
        [self](const std::string& reply) {
          if (self) self->SaveBattleNotValidLogCallback(reply);
        },
        &Client::Utils::ErrorHandler::EndBattleErrorHandler));
  }
}

void PVEResultViewBehaviour::SaveBattleNotValidLogCallback(const std::string&) {
  LoadingCanvasBehaviour::HideCanvas();
  AlertBoxCreator::CreateErrorAlertBox("Local", "Failed to authorize the battle.");
}

std::string PVEResultViewBehaviour::StageEvent(const std::string& stageId) {
  // Only these stages have a clear event of their own: "1-3" gives "stage1-3Clear", while "1-7"
  // gives an empty string, which the caller skips.
  static const char* const stages[] = {"1-1", "1-2", "1-3",  "1-4",  "1-5",
                                       "1-6", "1-9", "1-12", "1-1H", "1-Silver"};
  for (const char* id : stages)
    if (stageId == id) return "stage" + stageId + "Clear";
  return "";
}

void PVEResultViewBehaviour::RaiseQuests(const std::vector<std::string>& eventNames) {
  if (!Client::MyInfo::QuestManager) return;
  // One event name can stand for several quest types, so the ids of all the names are gathered and
  // raised in a single call. Empty ids are dropped, and if nothing is left no call is made.
  std::vector<std::string> ids;
  for (const std::string& name : eventNames)
    for (std::string& id : Client::MyInfo::QuestManager->GetTypesByEventName(name))
      if (!id.empty()) ids.push_back(std::move(id));
  if (!ids.empty()) Client::QuestEventHandler::RaiseQuests(*this, ids);
}

// Runs on the reply to the end call, which is only started once stage is known to be set, so stage
// is used here without a test. The local records change first and the quests are raised
// afterwards, so that quest handling meets the updated state. Each record that is not loaded is
// passed over by itself.
void PVEResultViewBehaviour::EndBattleCallback(const BattleResult& result) {
  using Common::Logics::Utility;
  LoadingCanvasBehaviour::HideCanvas();
  const std::string id = StageId();
  auto& info = Client::MyInfo::StageClearManager;
  // The clear is recorded before the chapter question further down, so a stage that completes its
  // chapter counts in that answer.
  if (info) info->RecordStageClear(id, starCount);
  if (auto& wallet = Client::MyInfo::Wallet) {
    wallet->EarnSilver(stage->silverEarned);
    // Only the price less its lost part is taken here: with a price of 30 and a lost part of 3,
    // that is 27.
    wallet->DeductCommandPower(stage->requiredCommandPower -
                               Utility::GetCommandPowerOnLost(stage->requiredCommandPower));
    if (starGarnets) wallet->EarnGarnet(starGarnets);
  }
  bool levelUp = false;
  if (auto& player = Client::MyInfo::Player) {
    // The level is compared across the experience gain, so gaining several levels at once still
    // raises one level-up event, and the text shows the level reached.
    const uint32_t before = player->PlayerLevel();
    player->IncreasePlayerEXP(stage->playerExpEarned);
    levelUp = player->PlayerLevel() > before;
  }
  // Every maid that started gains one point of intimacy, including those lost on the way. The
  // value stops at 100: 99 becomes 100, and 100 stays.
  if (auto& maids = Client::MyInfo::MyMaids)
    for (const std::string& key : maidEntry)
      if (Client::MaidInstantiationData* maid = maids->GetMaidInstantiationData(key))
        maid->intimacy = std::min<uint32_t>(maid->intimacy + 1, 100);

  std::vector<std::string> events;
  if (levelUp) {
    events.push_back("playerLevelUp");
    if (levelText && Client::MyInfo::Player)
      levelText->SetText(std::to_string(Client::MyInfo::Player->PlayerLevel()));
    if (animator) animator->SetTrigger("LevelUp");
    PlayOnce(LoadSound("playerLevelUpSound"), "playerLevelUpSound");
  }
  events.push_back("stageClear");
  if (stage->isBossStage) events.push_back("bossStageClear");
  // The length test comes before the character at index 7 is read. "Chapter3" yields
  // "chapter3IsClear"; "Chapter7" and "Chapter12" yield nothing.
  if (info)
    if (std::optional<std::string> chapter = info->GetChapterName(id))
      if (info->ChapterIsClear(*chapter) && chapter->size() == 8 &&
          chapter->starts_with("Chapter") && (*chapter)[7] >= '1' && (*chapter)[7] <= '6')
        events.push_back(std::string("chapter") + (*chapter)[7] + "IsClear");
  if (std::string event = StageEvent(id); !event.empty()) events.push_back(event);
  RaiseQuests(events);

  // Only the loot from the reply is skipped; silver, experience and quests have been handled by
  // this point.
  if (result.rewards.empty()) {
    engine::Log::Debug("보상이 널이다.");
    return;
  }
  ShowLoot(result.rewards);
  AddRewards(result.rewards);
}

void PVEResultViewBehaviour::ShowLoot(const std::vector<Client::Models::BattleReward>& rewards) {
  ShowLootIn(itemImages, itemCounts, rewards);
}

void PVEResultViewBehaviour::AddRewards(const std::vector<Client::Models::BattleReward>& rewards) {
  StoreRewards(rewards);
}

void BattleResultViewManager::ShowLootIn(const std::vector<engine::Ref<engine::Image>>& itemImages,
                                         const std::vector<engine::Ref<engine::Text>>& itemCounts,
                                         const std::vector<Client::Models::BattleReward>& rewards) {
  // A slot needs both a picture and a count, so the shorter list decides. With 4 slots and 6
  // rewards the last two are only logged here; StoreRewards receives the whole list and books them
  // too.
  const size_t slots = std::min(itemImages.size(), itemCounts.size());
  for (size_t i = 0; i < rewards.size(); ++i) {
    const Client::Models::BattleReward& reward = rewards[i];
    if (i >= slots) {
      engine::Log::Debug("result screen: no slot for " + reward.Type + " x" +
                         std::to_string(reward.Count));
      continue;
    }
    // A reward without a category is treated as an unknown one: it finds no data and its picture
    // stays as it was, but its count is still written.
    const std::string category = reward.Category.value_or("");
    ItemDataModel* data = nullptr;
    if (category == "Item" || category == "Silver" || category == "Garnet")
      data = LoadedData::FindItemData(reward.Type);
    else if (category == "Chip")
      data = LoadedData::FindChipData(reward.Type);
    else
      engine::Log::Debug(category + "는 아직 존재하지 않는 아이템 카테고리 입니다.");
    if (engine::Image* image = itemImages[i].Get(); image && data && data->thumbnail) {
      image->SetSprite(data->thumbnail.Get());
      image->SetNativeSize();
    }
    // A single piece shows no number; the text is emptied so that no earlier count remains.
    if (engine::Text* count = itemCounts[i].Get())
      count->SetText(reward.Count == 1 ? "" : std::to_string(reward.Count));
  }
}

// Books each reward by its category, in the order received. Silver and garnets here come on top of
// the stage's own silver and the star garnets that EndBattleCallback has already added. An
// inventory or wallet that is not loaded skips its entry, and an unknown category is only logged.
void BattleResultViewManager::StoreRewards(
    const std::vector<Client::Models::BattleReward>& rewards) {
  for (const Client::Models::BattleReward& reward : rewards) {
    const std::string category = reward.Category.value_or("");
    if (category == "Item") {
      engine::Log::Debug(reward.Type + "이 " + std::to_string(reward.Count) + "개");
      if (Client::MyInfo::Inventory)
        Client::MyInfo::Inventory->AddNonProperItem(reward.Type, reward.rewardId, reward.Count);
    } else if (category == "Chip") {
      if (Client::MyInfo::Inventory)
        Client::MyInfo::Inventory->AddChip(reward.Type, reward.rewardId);
    } else if (category == "Silver") {
      if (Client::MyInfo::Wallet) Client::MyInfo::Wallet->EarnSilver(reward.Count);
    } else if (category == "Garnet") {
      if (Client::MyInfo::Wallet) Client::MyInfo::Wallet->EarnGarnet(reward.Count);
    } else {
      engine::Log::Debug("아직 구현되지 않은 기능입니다.");
    }
  }
}

}  // namespace Vestrel
