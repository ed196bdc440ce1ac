/*
 * Finds animator controllers by path, parsing a resource only when the library does not have it
 * yet. Failures are returned as errors and not remembered, so a later call for the same path tries
 * again.
 */
#include "battle/framework/UnitAnimatorControllers.h"

#include "data/logics/Utility.h"
#include "engine/anim/AnimationJson.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"

namespace Vestrel {

std::string UnitAnimatorControllers::PathFor(std::string_view unitKey) {
  return std::string(FOLDER) + Vestrel::Common::Logics::Utility::ExtractMaidEnglishName(unitKey);
}

engine::Result<engine::Ref<engine::AnimatorController>> UnitAnimatorControllers::Find(
    std::string_view path) {
  engine::Result<engine::Ref<engine::AnimatorController>> registered =
      engine::AnimatorControllerLibrary::Find(path);
  if (registered) return registered;
  if (!engine::Resources::Exists(path))
    return engine::Fail("no animator controller " + std::string(path));
  engine::Result<engine::TextAsset*> text = engine::Resources::Load<engine::TextAsset>(path);
  if (!text)
    return engine::Fail("animator controller " + std::string(path) + ": " + text.errorMessage());
  // The part after the last slash: "AnimatorControllers/Rovezod" gives "Rovezod". Without a slash,
  // rfind returns npos, adding 1 wraps to 0, and the whole path becomes the name.
  const std::string name(path.substr(path.rfind('/') + 1));
  engine::Result<std::unique_ptr<engine::AnimatorController>> read =
      engine::ReadAnimatorController(text.value()->text(), name);
  if (!read)
    return engine::Fail("animator controller " + std::string(path) + ": " + read.errorMessage());
  // The library takes over the parsed controller, and the returned Ref points at the library's
  // object.
  engine::AnimatorController& controller =
      engine::AnimatorControllerLibrary::Register(std::string(path), std::move(read.value()));
  return engine::Ref<engine::AnimatorController>(&controller);
}

}  // namespace Vestrel
