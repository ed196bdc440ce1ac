/*
 * Places the chapter on the shared holder first, then in a routine waits for the stage bundle and
 * only after that activates the screen and opens the stage's panel.
 */
#include "lobby/StageSelectScreenshotStage.h"

#include "battle/flow/SceneData.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/Log.h"
#include "lobby/ChapterButtonBehaviour.h"
#include "lobby/StageSelectCanvasBehaviour.h"

namespace Vestrel {

void StageSelectScreenshotStage::Start() {
  engine::GameObject* holder = SceneData::Holder();
  ChapterHolder* chapterHolder = holder->GetComponent<ChapterHolder>();
  if (!chapterHolder) chapterHolder = holder->AddComponent<ChapterHolder>();
  chapterHolder->chapter = chapter;
  StartRoutine(Show());
}

engine::Routine StageSelectScreenshotStage::Show() {
  engine::Ref<StageSelectScreenshotStage> self(this);
  if (!LoadedData::stageBundle) co_await LoadedData::LoadStageBundle();
  // The load may outlast this component, so its members are read only after the reference is found
  // alive.
  if (!self) co_return;
  engine::GameObject* shown = screen.Get();
  if (!shown || !LoadedData::stageBundle) {
    engine::Log::Error("stage screenshot: no screen or no stage bundle");
    co_return;
  }
  shown->SetActive(true);
  // The canvas is asked only after activation; a screen without that component is still shown,
  // with no panel opened.
  if (auto* canvas = shown->GetComponent<StageSelectCanvasBehaviour>())
    canvas->OpenMissionBack(stage);
}

VESTREL_TYPE(StageSelectScreenshotStage) {
  type.Field("chapter", &StageSelectScreenshotStage::chapter);
  type.Field("stage", &StageSelectScreenshotStage::stage);
  type.Field("screen", &StageSelectScreenshotStage::screen);
}

}  // namespace Vestrel
