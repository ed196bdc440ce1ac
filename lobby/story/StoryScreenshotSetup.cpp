/*
 * Puts the client's cached state into one of a few fixed situations and then opens a scene, or
 * plays the start of a stage's conversation in the current one. Start branches on `mode`: the
 * conversation runs as a routine and returns before any scene change, while the other modes edit
 * the caches first, so that the next scene already finds them changed.
 */
#include "lobby/story/StoryScreenshotSetup.h"

#include "battle/flow/SceneData.h"
#include "client/state/MyInfo.h"
#include "client/state/MyMaids.h"
#include "client/state/Player.h"
#include "data/catalogue/LoadedData.h"
#include "data/definitions/StageDataModel.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Preferences.h"
#include "lobby/story/DialogueManager.h"

namespace Vestrel {

namespace {

// Does nothing when she is already owned, so an existing record is neither doubled nor replaced.
void GiveTutorialMaid(int64_t exp) {
  Client::MyMaids* maids = Client::MyInfo::MyMaids.get();
  if (!maids || maids->HasUnit("MAID_ROVEZOD_NAME")) return;
  Client::Models::Possessions::Maid maid;
  maid.id = 1;
  maid.type = "MAID_ROVEZOD";
  maid.exp = exp;
  maid.passiveLevel = maid.activeLevel = maid.ultimateLevel = 1;
  maids->AddServerMaid(maid);
}

}  // namespace

void StoryScreenshotSetup::Start() {
  if (mode == "conversation") {
    StartRoutine(Conversation());
    return;
  }
  // With no other maid holding EXP, 0 leaves the lobby tutorial at step 2, while the 120 given
  // below moves it to step 3.
  if (mode == "tutorialMaid") GiveTutorialMaid(0);
  if (mode == "grownMaid") GiveTutorialMaid(120);
  if (mode == "finishedTutorial" && Client::MyInfo::Player) {
    Client::MyInfo::Player->TutorialDone();
    // The secretary alone: today's login reward taken and the newest notice seen.
    Client::MyInfo::takenDailyLoginReward = false;
    engine::Preferences::Shared().SetString("NewestNoticeID",
                                            std::to_string(Client::MyInfo::newestNoticeID));
  }
  if (!nextScene.empty()) engine::SceneManager::LoadScene(nextScene);
}

engine::Routine StoryScreenshotSetup::Conversation() {
  if (!LoadedData::stageBundle) co_await LoadedData::LoadStageBundle();
  engine::AssetBundle* bundle = LoadedData::stageBundle;
  // A bundle still null after the wait becomes a failed result, so both failures share the error
  // path below.
  engine::Result<StageDataModel*> found =
      bundle ? bundle->LoadAsset<StageDataModel>(stage) : engine::Fail("no stage bundle");
  if (!found.ok() || !found.value()) {
    engine::Log::Error("story screenshot: no stage " + stage);
    co_return;
  }
  // Filled before the holder is activated, so whatever wakes with it finds the stage already set.
  BattleSceneData& data = SceneData::Carrier<BattleSceneData>();
  data.stage = engine::Ref<StageDataModel>(found.value());
  data.replayStory = true;
  engine::GameObject* holder = dialogueHolder.Get();
  if (!holder) co_return;
  holder->SetActive(true);
  co_await engine::WaitForSecondsRealtime(1.0f);
  DialogueManager* manager = holder->GetComponent<DialogueManager>();
  // The taps fall at 1.0, 1.9, 2.8 and 3.7 seconds after activation.
  for (int tap = 0; tap < 4 && manager; ++tap) {
    manager->ShowNextDialogueElement();
    co_await engine::WaitForSecondsRealtime(0.9f);
  }
}

VESTREL_TYPE(StoryScreenshotSetup) {
  type.Field("mode", &StoryScreenshotSetup::mode);
  type.Field("nextScene", &StoryScreenshotSetup::nextScene);
  type.Field("stage", &StoryScreenshotSetup::stage);
  type.Field("dialogueHolder", &StoryScreenshotSetup::dialogueHolder);
}

}  // namespace Vestrel
