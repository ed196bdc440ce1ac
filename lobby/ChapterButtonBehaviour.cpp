/*
 * Turns a tap on a chapter button into a change to the stage scene. Both button classes fill
 * `chapter` through ReadRecord, test it with IsLocked, and pass the record's ChapterName to Enter,
 * which stores it and calls OpenOnceStageBundleIsOpen. When the bundle is not open, a coroutine
 * loads it while the transition polls LoadedData::stageBundle; the two sides share that pointer
 * and ScreenTransition::isTransitioning.
 */
#include "lobby/ChapterButtonBehaviour.h"

#include <memory>

#include "battle/flow/SceneData.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/scene/ScreenTransition.h"
#include "client/state/MyInfo.h"
#include "client/state/StageClearManager.h"
#include "client/ui/Localizer.h"
#include "data/AlertBoxCreator.h"
#include "data/catalogue/LoadedData.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Asset.h"
#include "engine/assets/JsonRecords.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

namespace Vestrel {

namespace {

// Lets the starter of the load see whether it had already ended when StartRoutine returned. It is
// shared because the coroutine can outlive the starting call.
struct BundleWait {
  bool finished = false;
};

// The transition is held as a Ref and looked up again after the wait, because it may be gone by
// then.
engine::Routine OpenStageBundle(std::shared_ptr<BundleWait> wait,
                                engine::Ref<ScreenTransition> owner) {
  engine::Routine loading = LoadedData::LoadStageBundle();
  co_await loading;
  // Set before the result is checked, so success and failure both count as finished.
  wait->finished = true;
  if (LoadedData::stageBundle) co_return;
  if (ScreenTransition* transition = owner.Get()) {
    // The transition is waiting for a non-null stageBundle, which this load did not deliver, so
    // its routines are stopped and the cover is opened again.
    transition->StopAllRoutines();
    if (engine::Animator* cover = transition->transitionAnimator.Get())
      cover->Play(ScreenTransition::OPEN_STATE);
  }
  // Cleared even when the transition is gone; otherwise the guard in OpenOnceStageBundleIsOpen
  // would refuse the next tap.
  ScreenTransition::isTransitioning = false;
  AlertBoxCreator::CreateErrorAlertBox(ChapterSelection::STAGE_BUNDLE_NAME,
                                       ErrorMessageKey("BUNDLE_LOAD_ERROR_ALERT_BOX"));
}

}  // namespace

// `record` is assigned only after both the load and the parse succeed, so a failure leaves its
// former content in place.
bool ChapterSelection::ReadRecord(const std::string& chapterName,
                                  Common::StaticData::ChapterStaticData& record) {
  const std::string path =
      engine::Str(Client::StageClearManager::CHAPTER_RECORDS, "/", chapterName);
  engine::Result<engine::TextAsset*> text = engine::Resources::Load<engine::TextAsset>(path);
  if (!text) {
    engine::Log::Error(engine::Str("chapter record ", path, ": ", text.errorMessage()));
    return false;
  }
  auto parsed = engine::FromJson<Common::StaticData::ChapterStaticData>(text.value()->text(), path);
  if (!parsed) {
    engine::Log::Error(parsed.errorMessage());
    return false;
  }
  record = std::move(parsed.value());
  return true;
}

// A chapter without a predecessor is open even when there is no clear data; any other chapter is
// then locked.
bool ChapterSelection::IsLocked(const Common::StaticData::ChapterStaticData& record) {
  if (record.PrecedingChapter.empty()) return false;
  const Client::StageClearManager* clears = Client::MyInfo::StageClearManager.get();
  return !clears || !clears->ChapterIsClear(record.PrecedingChapter);
}

void ChapterSelection::Enter(const std::string& chapterName) {
  engine::GameObject* holder = SceneData::Holder();
  ChapterHolder* chapterHolder = holder->GetComponent<ChapterHolder>();
  // An existing holder is reused, so a later choice overwrites the earlier one.
  if (!chapterHolder) chapterHolder = holder->AddComponent<ChapterHolder>();
  chapterHolder->chapter = chapterName;
  OpenOnceStageBundleIsOpen(STAGE_SCENE);
}

void ChapterSelection::OpenOnceStageBundleIsOpen(const std::string& sceneName) {
  ScreenTransition* transition = ScreenTransition::Find();
  if (!transition || LoadedData::stageBundle) {
    if (transition)
      transition->LoadScene(sceneName);
    else
      ScreenTransition::Go(sceneName);
    return;
  }
  if (ScreenTransition::isTransitioning) return;  // a second tap: one transition, one load
  auto wait = std::make_shared<BundleWait>();
  // The transition is the fallback host; it cannot be null here, since the first branch has
  // returned in that case.
  engine::Behaviour* host = LoadingCanvasBehaviour::Find();
  if (!host) host = transition;
  host->StartRoutine(OpenStageBundle(wait, engine::Ref<ScreenTransition>(transition)));
  // Without this return a load that failed inside StartRoutine would be followed by a wait for a
  // bundle that is not coming.
  if (wait->finished && !LoadedData::stageBundle) return;  // failed at once: already reported
  transition->LoadSceneWaitUntil(sceneName, [] { return LoadedData::stageBundle != nullptr; });
}

// ---- ChapterButtonBehaviour

void ChapterButtonBehaviour::OnEnable() {
  if (!button) button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
  // OnEnable can run many times; a second listener would make one tap call Enter twice.
  if (!bound_) {
    if (engine::Button* b = button.Get()) {
      b->onClick().Add(this, &ChapterButtonBehaviour::OnClick);
      bound_ = true;
    }
  }
  // Read again on each enable, so chapters cleared meanwhile count. IsLocked runs only on a record
  // that was read.
  locked_ =
      !ChapterSelection::ReadRecord(chapterName, chapter) || ChapterSelection::IsLocked(chapter);
  if (engine::GameObject* blocker = chapterBlocker.Get()) blocker->SetActive(locked_);
}

void ChapterButtonBehaviour::OnClick() {
  if (locked_) return;  // the cover catches the tap in the scene; code calls are refused too
  ChapterSelection::Enter(chapter.ChapterName);
}

// ---- DifficultyChapterBehaviour

void DifficultyChapterBehaviour::Awake() {
  if (!button) button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
  engine::Button* b = button.Get();
  // A missing or disabled button ends here, with `chapter` unread and no listener added.
  if (!b || !b->enabled()) return;
  const bool locked =
      !ChapterSelection::ReadRecord(chapterName, chapter) || ChapterSelection::IsLocked(chapter);
  b->SetInteractable(!locked);
  if (!locked) b->onClick().Add(this, &DifficultyChapterBehaviour::OnClick);
}

// Relies on Awake having filled `chapter`, which it does before adding this listener.
void DifficultyChapterBehaviour::OnClick() { ChapterSelection::Enter(chapter.ChapterName); }

VESTREL_TYPE(ChapterHolder) { type.Field("chapter", &ChapterHolder::chapter); }

VESTREL_TYPE(ChapterButtonBehaviour) {
  type.Field("chapterName", &ChapterButtonBehaviour::chapterName);
  type.Field("chapterBlocker", &ChapterButtonBehaviour::chapterBlocker);
  type.Field("button", &ChapterButtonBehaviour::button);
  type.Method("OnClick", &ChapterButtonBehaviour::OnClick);
}

VESTREL_TYPE(DifficultyChapterBehaviour) {
  type.Field("chapterName", &DifficultyChapterBehaviour::chapterName);
  type.Field("button", &DifficultyChapterBehaviour::button);
  type.Method("OnClick", &DifficultyChapterBehaviour::OnClick);
}

}  // namespace Vestrel
