#pragma once
// ScreenTransition: the animated scene change. One per scene, on the scene object
// "ScreenTransitions" (every scene file carries it). A change plays the cover animation (trigger
// "Start") and the transition sound, shows a cartoon card drawn at random from the language's
// cartoon bundle, waits 0.5 s of real time and then loads the next scene; the next scene opens on
// the same card.
//
// While one change runs, further requests are dropped (`isTransitioning`, cleared when the next
// scene's transition component is created). A request for a scene that does not exist is refused
// with a log line and leaves transitions open, so a bad name cannot lock the screen.
// Frame loop only; the waits count real time, not the game's scaled time.

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AudioSource;
class Image;
class Sprite;
}  // namespace engine

namespace Vestrel {

class ScreenTransition : public engine::Behaviour {
  VESTREL_OBJECT(ScreenTransition, engine::Behaviour)
 public:
  static constexpr const char* OBJECT_NAME = "ScreenTransitions";
  static constexpr float transitionTime = 0.5f;  // seconds of real time
  static constexpr int CARTOON_COUNT = 7;
  static constexpr const char* CARTOON_PREFIX = "cartoon";  // + 1..CARTOON_COUNT
  static constexpr const char* START_TRIGGER = "Start";
  // The cover's animation (a compiled-in animator controller, given to `transitionAnimator` when
  // the scene sets none): "Idle" (uncovered), "Close" on the trigger "Start" (the cover fades in
  // within 0.3 s of real time and catches every touch), and "Open", played when a scene reached
  // by a transition opens (the cover, with the card the last scene closed on, fades out).
  static constexpr const char* COVER_CONTROLLER = "AnimatorControllers/ScreenTransition";
  static constexpr const char* OPEN_STATE = "Open";
  static constexpr const char* EFFECTS_GROUP = "Sound Effects";

  // Set in the scene file.
  engine::Ref<engine::Animator> transitionAnimator;
  engine::Ref<engine::Image> cartoonImage;

  // Process-wide.
  static engine::Ref<engine::Sprite> cartoonSprite;  // the card of the last transition
  static engine::Ref<engine::AudioSource> audioSource;
  static bool isTransitioning;
  static std::string lastSceneName;  // the scene the last LoadScene left

  // The transition component of the active scene ("ScreenTransitions"), or null.
  static ScreenTransition* Find();
  // Through the scene's transition when it has one, else a plain load (tools, tests, scenes
  // built in code).
  static void Go(const std::string& sceneName);

  void Awake() override;
  void Start() override;

  // Ignored while another transition runs.
  void LoadScene(const std::string& sceneName);
  // The same, loading only once `waitUntil` holds (checked each frame after the 0.5 s); does not
  // change lastSceneName.
  void LoadSceneWaitUntil(const std::string& sceneName, std::function<bool()> waitUntil);
  void BackToLastScene();

 private:
  bool Begin(const std::string& sceneName);
  void DrawCard();
  engine::Routine Run(std::string sceneName, std::function<bool()> waitUntil, bool remember);

  bool openPending_ = false;  // reached by a transition: the cover opens when the scene starts
};

}  // namespace Vestrel
