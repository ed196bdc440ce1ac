/*
 * Backs the story conversation data: it maps speaker numbers to their names, turns a speaking
 * speed into seconds per typed character, and declares the reflected fields of a line and of the
 * conversation that owns the lines. The name table and the Narrator enumeration are tied together
 * by position alone. Collecting the speakers of a conversation reads the stored lines and changes
 * nothing.
 */
#include <algorithm>
#include <array>

#include "data/definitions/DialogueElement.h"
#include "data/definitions/MainScenarioDialogue.h"

namespace Vestrel {

namespace {

// The position is the enumeration value, so a new narrator needs its name at the same place and a
// larger array size; Ruvi is entry 27 and Seraph entry 45.
constexpr std::array<std::string_view, 46> NARRATOR_NAMES = {
    "Null",    "Akina",       "Arachne",     "Bardiche",  "Bree",        "Chaconne", "Claymore",
    "Elena",   "Rovezod",     "Ellan",       "Flamberge", "Fortuna",     "Gaspard",  "Grace",
    "Hemiola", "Rudovu",      "Igna",        "Lasa",      "Maetel",      "Mei",      "Minuet",
    "Nero",    "Nightingale", "Nikkie",      "Panini",    "Passacaglia", "Preiya",   "Ruvi",
    "Seia",    "Undine",      "Yirgacheffe", "Yuki",      "Player",      "Vur",      "Unknown",
    "N1",      "N2",          "N3",          "N4",        "N5",          "N6",       "N7",
    "N8",      "N9",          "N10",         "Seraph"};

}  // namespace

std::string_view NarratorName(Narrator narrator) {
  // The unsigned cast lets one comparison reject both ends: -1 becomes 4294967295, which fails the
  // size check just as 46 does.
  auto index = static_cast<uint32_t>(narrator);
  return index < NARRATOR_NAMES.size() ? NARRATOR_NAMES[index] : std::string_view();
}

float DialogueElement::CooldownSeconds(SpeakingSpeed speed) {
  // Over 100 waits this makes 10 s for Slow, 2 s for Fast and 5 s for Normal.
  switch (speed) {
    case SpeakingSpeed::Slow: return 0.1f;
    case SpeakingSpeed::Fast: return 0.02f;
    default: return 0.05f;
  }
}

VESTREL_TYPE(DialogueElement) {
  type.Field("left", &DialogueElement::left);
  type.Field("right", &DialogueElement::right);
  type.Field("rightSpeaking", &DialogueElement::rightSpeaking);
  type.Field("leftSprite", &DialogueElement::leftSprite);
  type.Field("rightSprite", &DialogueElement::rightSprite);
  type.Field("narration", &DialogueElement::narration);
  type.Field("speakingSpeed", &DialogueElement::speakingSpeed);
  type.Field("trigger", &DialogueElement::trigger);
  type.Field("musicName", &DialogueElement::musicName);
}

VESTREL_TYPE(MainScenarioDialogue) {
  type.Field("backgrounds", &MainScenarioDialogue::backgrounds);
  type.Field("dialogueElements", &MainScenarioDialogue::dialogueElements);
}

std::vector<Narrator> MainScenarioDialogue::GetNarrators() const {
  std::vector<Narrator> narrators;
  auto add = [&](Narrator n) {
    // The linear search keeps first-appearance order without a second container: lines (Null,
    // Akina) and (Akina, Bree) give Null, Akina, Bree.
    if (std::find(narrators.begin(), narrators.end(), n) == narrators.end()) narrators.push_back(n);
  };
  for (const DialogueElement& line : dialogueElements) {
    add(line.left);
    add(line.right);
  }
  return narrators;
}

}  // namespace Vestrel
