#pragma once
// ProbabilityDisplay: the popup with a gacha's published pull probabilities, a picture fetched
// from the storage host (no token) at every opening: "probability/maid.png" or
// "probability/chip.png". The picture is placed at 35 pixels per unit when it arrives, also when
// the popup was closed meanwhile; a later opening shows the previous picture until the new one is
// in. A failed download shows the transport's text in an error box and keeps the popup open.

#include <memory>
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Vestrel {

class LocalizeBehaviour;

class ProbabilityDisplay : public engine::Behaviour {
  VESTREL_OBJECT(ProbabilityDisplay, engine::Behaviour)
 public:
  static constexpr const char* MAID_IMAGE = "probability/maid.png";
  static constexpr const char* CHIP_IMAGE = "probability/chip.png";
  static constexpr float PIXELS_PER_UNIT = 35;

  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::GameObject> blockImage;
  engine::Ref<LocalizeBehaviour> popupTitleLocalizeBehaviour;
  engine::Ref<engine::Image> probabilitiesImage;
  engine::Ref<engine::Button> closeButton;

  void Awake() override;
  void Show(std::string type);
  void OnCloseButtonClick();
  void GetTextureCallback(engine::Sprite* texture);

  // The storage host's address of `path`.
  static std::string Url(std::string_view path);

 private:
  engine::Routine Download(std::string url);
  std::unique_ptr<engine::Sprite> picture_;
};

}  // namespace Vestrel
