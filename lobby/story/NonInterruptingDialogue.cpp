/*
 * Plays battle lines by the clock and serves the intro's music and texts. StageManager events
 * drive the battle part: the start launches SpeakOnTime, which hands each due entry to Fire, while
 * win and loss call HideBox. The intro classes react to their own creation and to calls by
 * registered name.
 */
#include "lobby/story/NonInterruptingDialogue.h"

#include "battle/flow/StageManager.h"
#include "client/scene/AnimatorResources.h"
#include "client/ui/Localizer.h"
#include "client/ui/MusicPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "lobby/story/TypeWriter.h"

namespace Vestrel {

void NonInterruptingDialogueBehaviour::Start() {
  engine::Ref<engine::Object> owner(this);
  engine::Ref<NonInterruptingDialogueBehaviour> self(this);
  // The callbacks hold a Ref and check it, so an event raised after this object has gone does
  // nothing.
  StageManager::Win.Add(owner, [self] {
    if (auto* behaviour = self.Get()) behaviour->HideBox();
  });
  StageManager::Lose.Add(owner, [self] {
    if (auto* behaviour = self.Get()) behaviour->HideBox();
  });
  // Clock and index are locals of the routine, so each battle start plays the list from its
  // beginning.
  StageManager::BattleStart.Add(owner, [self] {
    if (auto* behaviour = self.Get()) behaviour->StartRoutine(behaviour->SpeakOnTime());
  });
}

void NonInterruptingDialogueBehaviour::HideBox() {
  if (engine::GameObject* box = dialogueBox.Get()) box->SetActive(false);
}

void NonInterruptingDialogueBehaviour::Fire(const SerializableKeyValuePair& entry) {
  if (entry.Value.empty()) {
    HideBox();
    return;
  }
  if (engine::GameObject* box = dialogueBox.Get()) box->SetActive(true);
  if (TypeWriter* writer = typeWriter.Get())
    writer->TypeWrite(Localizer::KeyToTerm(entry.Value).value_or(std::string()));
}

// With keys 0, 5 and 3, the first entry fires at once, the second when the clock reaches 5, and
// the third in that same frame. After the last entry the box stays as that entry left it.
engine::Routine NonInterruptingDialogueBehaviour::SpeakOnTime() {
  float clock = 0;
  size_t index = 0;
  while (index < nonInterruptingDialogueElements.size()) {
    const SerializableKeyValuePair& entry = nonInterruptingDialogueElements[index];
    // Written as a negation so that a NaN key fires at once instead of blocking the rest of the
    // list.
    if (!(entry.Key > clock)) {
      Fire(entry);
      ++index;
      continue;
    }
    co_await engine::NextFrame();
    clock += engine::Time::deltaTime();
  }
}

void IntroSoundCue::Que() { MusicPlayer::playlistChangeEvent.Invoke(PLAYLIST); }

void IntroTextViewer::Awake() {
  if (engine::Animator* animator = gameObject()->GetComponent<engine::Animator>())
    AnimatorResources::Attach(animator, INTRO_CONTROLLER);
}

void IntroTextViewer::TranslateAndTypeWrite(std::string key) {
  TypeWriter* writer = typeWriter.Get();
  if (!writer) {
    engine::Log::Error("intro text without a type writer: " + key);
    return;
  }
  // An unknown key types an empty text.
  writer->TypeWrite(Localizer::KeyToTerm(key).value_or(std::string()));
}

VESTREL_NESTED_TYPE(NonInterruptingDialogueBehaviour, SerializableKeyValuePair) {
  type.Field("Key", &NonInterruptingDialogueBehaviour::SerializableKeyValuePair::Key);
  type.Field("Value", &NonInterruptingDialogueBehaviour::SerializableKeyValuePair::Value);
}

VESTREL_TYPE(NonInterruptingDialogueBehaviour) {
  type.Field("dialogueBox", &NonInterruptingDialogueBehaviour::dialogueBox);
  type.Field("typeWriter", &NonInterruptingDialogueBehaviour::typeWriter);
  type.Field("nonInterruptingDialogueElements",
             &NonInterruptingDialogueBehaviour::nonInterruptingDialogueElements);
}

VESTREL_TYPE(IntroSoundCue) { type.Method("Que", &IntroSoundCue::Que); }

VESTREL_TYPE(IntroTextViewer) {
  type.Field("typeWriter", &IntroTextViewer::typeWriter);
  type.Method("TranslateAndTypeWrite", &IntroTextViewer::TranslateAndTypeWrite);
}

}  // namespace Vestrel
