#pragma once
// PanelOpener: the open control of a panel of the maid detail popup placed in the scene: Open()
// shows the panel, or shows it anew (hidden, then shown) when it is already open, so that it
// reads the caches again.
//
// ManageMaidsScreenshotTap: a developer tool placed only in the developer scenes
// "ManageMaidsPopupStats", "ManageMaidsPopupChips", "ManageMaidsLevelUp" and
// "ManageMaidsChipUpgrade": on its first frame it opens the popup for `maidKey` and, by `view`,
// its chip page ("chips"), the level-up panel with a count of three of the first report
// ("levelUp"), or the upgrade panel of her first upgradable chip with two materials picked
// ("chipUpgrade"), so that a screenshot shows that state.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vestrel {

class ManageMaidsManager;

class PanelOpener : public engine::Behaviour {
  VESTREL_OBJECT(PanelOpener, engine::Behaviour)
 public:
  void Open();
};

class ManageMaidsScreenshotTap : public engine::Behaviour {
  VESTREL_OBJECT(ManageMaidsScreenshotTap, engine::Behaviour)
 public:
  engine::Ref<ManageMaidsManager> manageMaidsManager;
  std::string maidKey = "MAID_YIRGACHEFFE_NAME";
  std::string view = "stats";

  void Start() override;
};

}  // namespace Vestrel
