#pragma once
// AnimatorResources: animator controllers kept as JSON among the compiled-in resources
// ("AnimatorControllers/<name>"), for the screens that give their animators a controller of their
// own. Read once and registered with the engine's controller library; later calls find it there.

#include <string_view>

namespace engine {
class Animator;
class AnimatorController;
}  // namespace engine

namespace Vestrel {

class AnimatorResources {
 public:
  // The controller at `path`, or null (with a log line) when it is missing or unreadable.
  static engine::AnimatorController* Find(std::string_view path);
  // Gives `animator` the controller at `path`, on unscaled time, unless it has one already.
  static void Attach(engine::Animator* animator, std::string_view path);
};

}  // namespace Vestrel
