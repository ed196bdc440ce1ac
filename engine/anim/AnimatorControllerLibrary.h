#pragma once
// AnimatorControllerLibrary: animator controllers by resource path ("AnimatorControllers/Rovezod"),
// for Animator::SetController(path) and the game code that swaps controllers at run time.
//
// Lookup order: the controllers registered here (owned by the library, or kept by Ref when their
// owner is elsewhere), then the resolver, which the resource layer installs to load controllers
// on demand. Process-wide; frame loop only. Paths are compared exactly.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Ref.h"
#include "engine/core/Result.h"

namespace engine {

class AnimatorControllerLibrary {
 public:
  // Gives the controller at `path`, or an error saying why there is none.
  using Resolver = std::function<Result<Ref<AnimatorController>>(std::string_view path)>;

  // Takes ownership; a controller registered before at that path is replaced (and freed when
  // owned here: animators that played it fall back to playing nothing).
  static AnimatorController& Register(std::string path, std::unique_ptr<AnimatorController> c);
  // Keeps a handle only; the owner (a bundle, a test) keeps the controller alive.
  static void Register(std::string path, Ref<AnimatorController> controller);
  static void Unregister(std::string_view path);
  // Drops every registration and the resolver (tests).
  static void Clear();

  static void SetResolver(Resolver resolver);

  static Result<Ref<AnimatorController>> Find(std::string_view path);
};

}  // namespace engine
