#pragma once
// StageSelectScreenshotStage: a developer tool placed only in the developer scene
// "SelectStageMission" (the stage screen as "SelectStage" has it, built inactive). It chooses
// `chapter` on "DataHolder" as a chapter button would, opens the stage bundle, then shows the
// screen and opens the mission panel of `stage`, so that the screen can be pictured without
// walking the chapter list.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Vestrel {

class StageSelectScreenshotStage : public engine::Behaviour {
  VESTREL_OBJECT(StageSelectScreenshotStage, engine::Behaviour)
 public:
  std::string chapter;
  std::string stage;
  engine::Ref<engine::GameObject> screen;  // inactive until the bundle is open

  void Start() override;

 private:
  engine::Routine Show();
};

}  // namespace Vestrel
