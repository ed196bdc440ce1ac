/*
 * Puts a skeleton figure on screen and switches it and its shadow on and off. Show by name tries
 * the worn skin first and the unit bundle second, and both Show overloads end in ShowFigure, which
 * does the actual switch of data. ShowFigure clears the animation tracks, so Complete has to be
 * called after Show for its animation to play.
 */
#include "client/ui/UISpineViewBehaviour.h"

#include <optional>
#include <string>

#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "data/logics/Utility.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Vestrel {

// References that are already set are kept; only empty ones are searched for.
void UISpineViewBehaviour::Awake() {
  if (!skeletonGraphic)
    skeletonGraphic = gameObject()->GetComponentInChildren<engine::SkeletonAnimation>(true);
  if (!shadowImage) shadowImage = GetComponent<engine::Image>();
}

namespace {
// Null means "use the unit bundle": no skin cache, no worn skin, no pack, or a pack whose asset is
// not skeleton data, which the dynamic_cast turns into null.
engine::SkeletonDataAsset* WornSkinData(std::string_view maidName) {
  const Vestrel::Client::MySkins* skins = Vestrel::Client::MyInfo::MySkins.get();
  if (!skins) return nullptr;
  std::optional<std::string> skin = skins->GetSkinTypeMaidIsWearing(maidName);
  if (!skin) return nullptr;
  SkinPackDataModel* pack = skins->GetSkinPackDataModel(*skin);
  return pack ? dynamic_cast<engine::SkeletonDataAsset*>(pack->skeletonDataAsset.Get()) : nullptr;
}

engine::SkeletonDataAsset* UnitBundleData(std::string_view maidName) {
  if (!LoadedData::unitBundle) return nullptr;
  std::string name =
      Common::Logics::Utility::ExtractMaidEnglishName(maidName) + UISpineViewBehaviour::DATA_SUFFIX;
  engine::Result<engine::SkeletonDataAsset*> data =
      LoadedData::unitBundle->LoadAsset<engine::SkeletonDataAsset>(name);
  // A failed load becomes null and its reason is dropped; Show then logs one line for both
  // sources.
  return data ? data.value() : nullptr;
}
}  // namespace

void UISpineViewBehaviour::Show(std::string_view maidName) {
  engine::SkeletonDataAsset* data = WornSkinData(maidName);
  if (!data) data = UnitBundleData(maidName);
  if (!data) {
    engine::Log::Error(engine::Str("UISpineViewBehaviour: no figure data for \"", maidName, "\""));
    return;
  }
  // The shadow follows the figure: without a figure component ShowFigure returns false and the
  // shadow is left as it was.
  if (ShowFigure(data))
    if (engine::Image* shadow = shadowImage.Get()) shadow->SetEnabled(true);
}

void UISpineViewBehaviour::Show(engine::SkeletonDataAsset* skeletonDataAsset) {
  ShowFigure(skeletonDataAsset);
}

// Returns false before touching anything when the figure or the data is missing.
bool UISpineViewBehaviour::ShowFigure(engine::SkeletonDataAsset* data) {
  engine::SkeletonAnimation* figure = skeletonGraphic.Get();
  if (!figure || !data) return false;
  // Undoes Hide, which deactivates the whole object; enabling the component alone would not bring
  // it back.
  figure->gameObject()->SetActive(true);
  figure->SetEnabled(true);
  figure->SetSkeletonData(data);
  // Drops animations started on the previous data before the figure is rebuilt from the new one.
  figure->ClearTracks();
  figure->Rebuild();
  return true;
}

void UISpineViewBehaviour::Hide() {
  if (engine::SkeletonAnimation* figure = skeletonGraphic.Get())
    figure->gameObject()->SetActive(false);
  // Only the image is disabled. It may sit on this behaviour's own object, and deactivating that
  // would switch off the behaviour as well.
  if (engine::Image* shadow = shadowImage.Get()) shadow->SetEnabled(false);
}

void UISpineViewBehaviour::Complete() {
  if (engine::SkeletonAnimation* figure = skeletonGraphic.Get())
    figure->SetAnimation(0, WIN_ANIMATION, true);
}

VESTREL_TYPE(UISpineViewBehaviour) {
  type.Field("skeletonGraphic", &UISpineViewBehaviour::skeletonGraphic);
  type.Field("shadowImage", &UISpineViewBehaviour::shadowImage);
  // Hide and Complete take no arguments; the two Show overloads are not registered.
  type.Method("Hide", &UISpineViewBehaviour::Hide);
  type.Method("Complete", &UISpineViewBehaviour::Complete);
}

}  // namespace Vestrel
