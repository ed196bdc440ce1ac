#pragma once
// MainScenarioDialogue: one story conversation: the backgrounds drawn behind the portraits and the
// lines in playing order.

#include <vector>

#include "data/definitions/AssetRefs.h"
#include "data/definitions/DialogueElement.h"
#include "engine/assets/Asset.h"

namespace Vestrel {

class MainScenarioDialogue : public engine::DataAsset {
  VESTREL_OBJECT(MainScenarioDialogue, engine::DataAsset)
 public:
  std::vector<TemplateRef> backgrounds;
  std::vector<DialogueElement> dialogueElements;

  // Every narrator of the conversation once, in order of first appearance: for each line its
  // left narrator, then its right one. The empty narrator counts like any other.
  std::vector<Narrator> GetNarrators() const;
};

}  // namespace Vestrel
