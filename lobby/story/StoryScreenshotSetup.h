#pragma once
// StoryScreenshotSetup: a developer tool placed only in the developer scenes "StoryDialogue",
// "LobbyTutorialTwo", "LobbyTutorialThree", "LobbySecretary" and "ManageMaidsTutorial". It puts the
// signed-in player in the state a screenshot needs (the tutorial maid without EXP, the tutorial
// maid grown, the tutorial finished with the day's login reward and the newest notice seen),
// changes the caches only (nothing is sent), then opens
// `nextScene`; or, for "conversation", opens the stage bundle, hands stage 1-2 with its story to
// the battle data and wakes `dialogueHolder`, whose conversation then plays, and taps on to the
// third line (two speakers).

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}

namespace Vestrel {

class DialogueManager;

class StoryScreenshotSetup : public engine::Behaviour {
  VESTREL_OBJECT(StoryScreenshotSetup, engine::Behaviour)
 public:
  // "tutorialMaid", "grownMaid", "finishedTutorial" or "conversation".
  std::string mode;
  std::string nextScene;
  std::string stage = "1-2";
  engine::Ref<engine::GameObject> dialogueHolder;

  void Start() override;

 private:
  engine::Routine Conversation();
};

}  // namespace Vestrel
