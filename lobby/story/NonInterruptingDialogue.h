#pragma once
// Story text that takes no control from the player.
//
// NonInterruptingDialogueBehaviour (a battle scene): timed lines in a small box while the battle
// runs. From `StageManager::BattleStart` its routine counts scaled game time (standing still while
// the game is paused or a conversation holds the scale at 0, twice as fast at double speed) and
// fires the entries strictly in list order: an entry fires once its `Key` (seconds) is not above
// the clock, so an entry whose time has passed fires in the same frame as the one before it,
// however the times are ordered, and entries at 0 or below fire in the frame of the start. An
// entry with an empty `Value` hides the box; otherwise the box shows and types the translation of
// `Value` (a new line replaces the one being typed). Win and loss hide the box; the routine goes
// on.
//
// IntroSoundCue (scene "Intro"): switches the music to the playlist "IntroMusic" when its object is
// made. IntroTextViewer: the intro animation's events call TranslateAndTypeWrite with each key.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}

namespace Vestrel {

class TypeWriter;

class NonInterruptingDialogueBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(NonInterruptingDialogueBehaviour, engine::Behaviour)
 public:
  struct SerializableKeyValuePair {
    VESTREL_RECORD(SerializableKeyValuePair)
    float Key = 0;      // seconds of battle time after the start
    std::string Value;  // translation key; empty hides the box
  };

  engine::Ref<engine::GameObject> dialogueBox;
  engine::Ref<TypeWriter> typeWriter;
  std::vector<SerializableKeyValuePair> nonInterruptingDialogueElements;

  void Start() override;
  engine::Routine SpeakOnTime();

 private:
  void HideBox();
  void Fire(const SerializableKeyValuePair& entry);
};

class IntroSoundCue : public engine::Behaviour {
  VESTREL_OBJECT(IntroSoundCue, engine::Behaviour)
 public:
  static constexpr const char* PLAYLIST = "IntroMusic";
  void Awake() override { Que(); }
  void Que();
};

// The intro sequence's animator sits on the same object; it gets the compiled-in intro
// controller (unscaled time) when it has none, and its events call TranslateAndTypeWrite.
class IntroTextViewer : public engine::Behaviour {
  VESTREL_OBJECT(IntroTextViewer, engine::Behaviour)
 public:
  static constexpr const char* INTRO_CONTROLLER = "AnimatorControllers/Intro";
  engine::Ref<TypeWriter> typeWriter;
  void Awake() override;
  void TranslateAndTypeWrite(std::string key);
};

}  // namespace Vestrel
