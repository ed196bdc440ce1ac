#pragma once
// One line of a story dialogue, stored inside a MainScenarioDialogue asset, and the enumerations
// it uses. The story dialogue screen plays the lines; the data assets only hold them.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/definitions/AssetRefs.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace Vestrel {

// The story's speakers. `Null` (0) is the empty narrator. The value names are part of the data:
// the shown name of a speaker is looked up from them ("MAID_" + upper-case name + "_NAME").
enum class Narrator : int32_t {
  Null = 0,
  Akina,
  Arachne,
  Bardiche,
  Bree,
  Chaconne,
  Claymore,
  Elena,
  Rovezod,
  Ellan,
  Flamberge,
  Fortuna,
  Gaspard,
  Grace,
  Hemiola,
  Rudovu,
  Igna,
  Lasa,
  Maetel,
  Mei,
  Minuet,
  Nero,
  Nightingale,
  Nikkie,
  Panini,
  Passacaglia,
  Preiya,
  Ruvi,  // 27
  Seia,
  Undine,
  Yirgacheffe,
  Yuki,
  Player,   // 32
  Vur,      // 33
  Unknown,  // 34
  N1,       // 35
  N2,
  N3,
  N4,
  N5,
  N6,
  N7,
  N8,
  N9,
  N10,     // 44
  Seraph,  // 45
};

// The value name of a narrator ("Rovezod", "N10"); empty for a number outside the enumeration.
std::string_view NarratorName(Narrator narrator);

enum class SpeakingSpeed : int32_t { Normal = 0, Fast = 1, Slow = 2 };

// The staging effect fired when a line starts.
enum class DialogueAnimationTrigger : int32_t {
  None = 0,
  ChangeBackground = 1,
  LeftShake = 2,
  RightShake = 3,
  LeftFadeIn = 4,
  RightFadeIn = 5,
  BothFadeIn = 6,
  ChangeBackgroundOnly = 7,
};

struct DialogueElement {
  VESTREL_RECORD(DialogueElement)

  Narrator left = Narrator::Null;  // speaker on the left; Null when there is none
  Narrator right = Narrator::Null;
  bool rightSpeaking = false;  // the right speaker is the one talking
  SpriteRef leftSprite;        // portrait on the left; none shows the blank portrait
  SpriteRef rightSprite;
  std::string narration;  // translation key of the line
  SpeakingSpeed speakingSpeed = SpeakingSpeed::Normal;
  DialogueAnimationTrigger trigger = DialogueAnimationTrigger::None;
  std::string musicName;  // a music clip of the stage bundle; empty means no dialogue music

  // The wait between two typed characters of this line, in real time (a conversation runs while
  // the game time scale is 0). A new wait object per call; a line reuses one for every character.
  engine::WaitForSecondsRealtime SpeakingSpeedCooldown() const {
    return engine::WaitForSecondsRealtime(CooldownSeconds(speakingSpeed));
  }
  // Slow 0.1 s, Fast 0.02 s, Normal and any other value 0.05 s.
  static float CooldownSeconds(SpeakingSpeed speed);
};

}  // namespace Vestrel
