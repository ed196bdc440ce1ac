#pragma once
// DialogueManager: plays a story stage's conversations inside the battle scene. It sits on the
// object of the story stage manager and acts only when the battle's scene data asks for the story
// (`BattleSceneData.replayStory`); otherwise it adds no listener at all.
//
// When the scene starts it plays the stage's start conversation at once, then one at the start of
// every wave that carries one (the manager's `phaseStart`, raised before the wave spawns) and the
// clear conversation on `StageManager::Win`. The listeners live as long as this component.
//
// A conversation (ShowDialogue) saves the game time scale, sets it to 0, shows the overlay and its
// first background, and plays the lines in order: each line fires its staging trigger, switches
// the dialogue music, sets the portraits and the speaker's name and types the text in real time
// (0.1, 0.05 or 0.02 s a character). The first tap while a line types completes it; the next tap
// advances (a tap after the last character completes and advances at once), playing
// "nextDialogue". After the last line the saved scale returns, the main music is unmuted and the
// overlay hides. The dialogue music is left playing; the next conversation clears it.
//
// One conversation at a time: one asked for while another is open waits until that one closes and
// then saves the scale in force then (saving while the open one holds the scale at 0 would
// restore 0 and freeze the battle). A background change past the end of the conversation's
// backgrounds only hides the current background.

#include <string>

#include "data/definitions/DialogueElement.h"
#include "data/definitions/MainScenarioDialogue.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Vestrel {

class MusicPlayer;
class StageManager;

class DialogueManager : public engine::Behaviour {
  VESTREL_OBJECT(DialogueManager, engine::Behaviour)
 public:
  static constexpr const char* NEXT_DIALOGUE_CLIP = "nextDialogue";  // ui bundle
  static constexpr float BACKGROUND_CHANGE_SECONDS = 0.8f;           // real time
  // The overlay animator's controller (a compiled-in resource), given when it has none.
  static constexpr const char* DIALOGUE_CONTROLLER = "AnimatorControllers/DialogueCanvas";

  // Set in the scene.
  engine::Ref<engine::GameObject> dialogueCanvas;  // the overlay; carries the advance sound source
  engine::Ref<engine::GameObject> dialoguePanel;   // parent of the background instances
  engine::Ref<engine::Image> narrator1Image;       // left portrait
  engine::Ref<engine::Image> narrator2Image;       // right portrait
  engine::Ref<engine::Text> narrator;              // speaker name
  engine::Ref<engine::Text> narration;             // the line
  engine::Ref<engine::Animator> dialogueAnimator;
  engine::Ref<engine::GameObject> narratorBack;  // backing of the name label
  engine::Ref<engine::Sprite> blankNarrator;     // an empty portrait slot
  engine::Ref<engine::AudioSource> dialogueMusicAudioSource;

  // Run-time state.
  engine::Ref<StageManager> stageManager;
  engine::Ref<MainScenarioDialogue> dialogue;
  bool showNextTrigger = false;
  bool typeWritingFinished = false;
  engine::Color dark{0.5f, 0.5f, 0.5f, 1.0f};
  float backupTimeScale = 1;
  int currentBackgroundIndex = 0;
  engine::Ref<engine::GameObject> backgroundInstance;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<MusicPlayer> musicPlayer;

  void Start() override;

  // One whole conversation; the component starts it on itself.
  engine::Routine ShowDialogue(engine::Ref<MainScenarioDialogue> conversation);
  // The overlay's tap area.
  void ShowNextDialogueElement();
  void ShowDialogueElement(const DialogueElement& line);
  void HandleDialogueAnimationTrigger(DialogueAnimationTrigger trigger);
  void HandleMusic(const std::string& musicName);
  void SetNarratorSprite(const DialogueElement& line);
  engine::Routine Typewrite(engine::Ref<engine::Text> label, std::string content,
                            engine::WaitForSecondsRealtime wait);
  engine::Routine ChangeBackgroundSprite();
  void CloseDialogue();
  void OnPhaseStart(int32_t phaseIndex);

  // A conversation is open (shown and holding the time scale).
  bool dialogueOpen() const { return open_; }

 private:
  void PlayConversation(MainScenarioDialogue* conversation);
  void ShowBackground(int index);
  void SetPortrait(engine::Image* image, engine::Sprite* sprite);

  bool open_ = false;
};

}  // namespace Vestrel
