#pragma once
// UnitAnimatorControllers: the animator controller of each unit, at the resource path
// "AnimatorControllers/" + the English name of its unit key ("MAID_ROVEZOD_NAME" -> "Rovezod").
//
// A controller registered with engine::AnimatorControllerLibrary at that path is taken as it is
// (tests and tools register their own); otherwise the compiled-in resource of that path (the JSON
// form of engine/anim/AnimationJson.h) is read once and registered there for later units.

#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Ref.h"
#include "engine/core/Result.h"

namespace Vestrel {

class UnitAnimatorControllers {
 public:
  static constexpr const char* FOLDER = "AnimatorControllers/";

  static std::string PathFor(std::string_view unitKey);
  // The controller at `path`, or an error naming the path.
  static engine::Result<engine::Ref<engine::AnimatorController>> Find(std::string_view path);
};

}  // namespace Vestrel
