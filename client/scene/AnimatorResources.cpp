/*
 * Finds animator controllers by path and gives them to animators. A controller is read from its
 * text asset on first use and then registered under the path, so later lookups skip loading and
 * parsing.
 */
#include "client/scene/AnimatorResources.h"

#include <string>

#include "engine/anim/AnimationJson.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace Vestrel {

engine::AnimatorController* AnimatorResources::Find(std::string_view path) {
  // The library is asked first; a failed load or parse registers nothing, so the next call for
  // that path tries again and logs again.
  if (auto registered = engine::AnimatorControllerLibrary::Find(path))
    return registered.value().Get();
  engine::Result<engine::TextAsset*> text = engine::Resources::Load<engine::TextAsset>(path);
  if (!text) {
    engine::Log::Error(engine::Str("no animator controller ", path, ": ", text.errorMessage()));
    return nullptr;
  }
  // Keeps the part after the last slash: "ui/popup/Open" gives "Open". Without a slash, rfind
  // returns npos, and npos + 1 wraps to 0, so the whole path becomes the name.
  const std::string name(path.substr(path.rfind('/') + 1));
  auto read = engine::ReadAnimatorController(text.value()->text(), name);
  if (!read) {
    engine::Log::Error(
        engine::Str("the animator controller ", path, " is unreadable: ", read.errorMessage()));
    return nullptr;
  }
  // Returns the address of the library's entry, so the caller must not delete it.
  return &engine::AnimatorControllerLibrary::Register(std::string(path), std::move(read.value()));
}

void AnimatorResources::Attach(engine::Animator* animator, std::string_view path) {
  // An animator that already has a controller keeps it and its update mode, even when another path
  // is asked for.
  if (!animator || animator->controller()) return;
  // Set before the lookup, so the mode stays changed even if no controller is found.
  animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  if (engine::AnimatorController* controller = Find(path)) animator->SetController(controller);
}

}  // namespace Vestrel
