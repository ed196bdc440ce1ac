#pragma once
// UISpineViewBehaviour: the animated figure of a maid on an interface screen, with a shadow.
//
// Show(maidName): the figure data of the skin the maid wears (the player's skin cache), else the
// unit bundle's "<English name> SkeletonDataAsset" (the English name from the maid's key,
// "MAID_ROVEZOD_NAME" -> "Rovezod"); then the figure is enabled, rebuilt from the data and the
// shadow shown. Missing figure data writes an error line and leaves the figure as it was.
// Show(data) does the same with the given data and leaves the shadow alone; Hide hides both;
// Complete plays "win" on track 0, looping.

#include <string_view>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonDataAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace Vestrel {

class UISpineViewBehaviour : public engine::Behaviour {
  VESTREL_OBJECT(UISpineViewBehaviour, engine::Behaviour)
 public:
  static constexpr const char* DATA_SUFFIX = " SkeletonDataAsset";
  static constexpr const char* WIN_ANIMATION = "win";

  // The figure among its children and its own image, found when created when not set.
  engine::Ref<engine::SkeletonAnimation> skeletonGraphic;
  engine::Ref<engine::Image> shadowImage;

  void Awake() override;
  void Show(std::string_view maidName);
  void Show(engine::SkeletonDataAsset* skeletonDataAsset);
  void Hide();
  void Complete();

 private:
  bool ShowFigure(engine::SkeletonDataAsset* data);
};

}  // namespace Vestrel
