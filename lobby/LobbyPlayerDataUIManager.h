#pragma once
// LobbyPlayerDataUIManager: the lobby's player header. When the lobby starts it stores
// "playedBefore" = 1, shows "Lv.<level> <master name>", the EXP bar of the current level and the
// EXP still missing ("-40"), applies the stored volumes to the game mixer, and follows renames
// (SetMasterNameBehaviour::masterNameChanged) for as long as it lives.
//
// At the level table's top there is no next level: the bar is full and the text reads "-0".

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioMixer;
class Slider;
class Text;
}  // namespace engine

namespace Vestrel {

class LobbyPlayerDataUIManager : public engine::Behaviour {
  VESTREL_OBJECT(LobbyPlayerDataUIManager, engine::Behaviour)
 public:
  static constexpr const char* PLAYED_BEFORE_KEY = "playedBefore";

  engine::Ref<engine::Text> masterNameText;
  engine::Ref<engine::Slider> expSlider;
  engine::Ref<engine::Text> remainingExpText;

  void Start() override;

  void SetMasterNameText();
  void SetExpSlider();
  void SetAudioVolume();

  // The bar (0 to 1) and the missing EXP of a player with `exp` total EXP.
  struct ExpBar {
    float value = 0;
    int64_t remaining = 0;
  };
  static ExpBar ExpBarOf(int64_t exp);
  // For each of "seVol", "musicVol", "voiceVol" that is stored: its mixer parameter at the
  // stored gain in decibels (0 or below: silence).
  static void ApplyStoredVolumes(engine::AudioMixer& mixer);
};

}  // namespace Vestrel
