#pragma once
// The characters who speak: the lobby's secretary, the supply shop's clerk and the title screen.
// Lines are typed with a TypeWriter and, where there is one, played as a voice clip.
//
// SecretarySpeakerBehaviour (lobby): the secretary is the voice pack named by the preference
// "SecretaryName" ("Rudovu" when absent, or when no pack of the stored name exists). SetSecretary
// shows her dialogue picture ("Unknown" without one) over the office, or, when she wears a skin
// whose pack has a `secretary` figure, that figure in place of both; types her greeting
// ("MAID_VOICE_<NAME>_GAMEON"), stores her name and plays the greeting clip once per run, only
// after the tutorial, and again after the secretary changes. Speak (a touch) picks one of the two
// tap lines by coin toss, typing before the clip plays.
//
// SecretarySelectCanvasBehaviour: a portrait per owned maid (in list order, sorted by the
// sorter); a click makes her the secretary and hides the panel.
//
// SupplyRuviSpeakerBehaviour (supply shop): a random line of `enterMents` on entry and on a touch,
// of `boughtMents` after a purchase; the key and the clip at the same index (arrays of unequal
// length use the shorter; an empty pair says nothing).
//
// TitleSpeakerBehaviour: one random clip of `titleMents` once when the title starts.

#include <string>
#include <vector>

#include "collection/MaidPortraitButtonBehaviour.h"
#include "collection/MaidPortraitsSorter.h"
#include "data/definitions/AssetRefs.h"
#include "data/definitions/MaidVoicePack.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class AudioSource;
class GameObject;
class Image;
}  // namespace engine

namespace Vestrel {

class TypeWriter;

class SecretarySpeakerBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(SecretarySpeakerBehaviour, engine::Behaviour)
 public:
  static constexpr const char* SECRETARY_NAME_KEY = "SecretaryName";
  static constexpr const char* DEFAULT_SECRETARY = "Rudovu";
  static constexpr const char* UNKNOWN_PICTURE = "Unknown";

  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<TypeWriter> typeWriter;
  engine::Ref<engine::GameObject> office;
  engine::Ref<MaidVoicePack> maidVoicePack;
  engine::Ref<engine::GameObject> maidSkinSecretaryInstance;

  // The greeting clip was played in this run (reset with the engine).
  static bool& alreadyPlayed();

  void Start() override;
  void SetSecretary(std::string voicePackName);
  void Speak();

  // The name of the pack in use ("Rudovu"), empty before the first SetSecretary.
  const std::string& secretaryName() const { return name_; }
  // The voice pack of that English name; null when the unit bundle has none.
  static MaidVoicePack* FindVoicePack(const std::string& englishName);

 private:
  void ShowPicture(const std::string& englishName);
  void Play(const AudioClipRef& clip);
  void TypeKey(const std::string& key);

  std::string name_;
};

class SecretarySelectCanvasBehaviour : public engine::Behaviour, public IMaidSlotHandler {
  VESTREL_OBJECT(SecretarySelectCanvasBehaviour, engine::Behaviour)
 public:
  static constexpr const char* PORTRAIT_TEMPLATE = "MaidPortraitButton";  // interface bundle

  engine::Ref<SecretarySpeakerBehaviour> secretarySpeakerBehaviour;
  // The portrait template; the interface bundle's PORTRAIT_TEMPLATE when unset.
  engine::Ref<engine::GameObject> maidPortraitButton;
  engine::Ref<engine::GameObject> maidPanel;
  engine::Ref<MaidPortraitsSorter> maidPortraitsSorter;
  std::vector<engine::Ref<engine::GameObject>> maidPortraitInstances;
  MaidPortraitButtonList maidPortraitButtonBehaviours;

  void OnEnable() override;
  void LoadMaidPortraits();
  void SlotClicked(MaidPortraitButtonBehaviour* portrait) override;
  void Close() { gameObject()->SetActive(false); }

 private:
  bool loaded_ = false;
};

class SupplyRuviSpeakerBehaviour : public engine::Behaviour, public engine::IPointerDownHandler {
  VESTREL_OBJECT(SupplyRuviSpeakerBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::AudioSource> audioSource;
  std::vector<std::string> enterMents;
  std::vector<AudioClipRef> enterAudioClips;
  std::vector<std::string> boughtMents;
  std::vector<AudioClipRef> boughtAudioClips;
  engine::Ref<TypeWriter> typeWriter;

  void Start() override;
  void OnSupplyEnter();
  void OnItemBought();
  void OnPointerDown(engine::PointerEventData& data) override;

 private:
  void SayOneOf(const std::vector<std::string>& ments, const std::vector<AudioClipRef>& clips);
};

class TitleSpeakerBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(TitleSpeakerBehaviour, engine::Behaviour)
 public:
  engine::Ref<engine::AudioSource> audioSource;
  std::vector<AudioClipRef> titleMents;

  void Start() override;
};

}  // namespace Vestrel
