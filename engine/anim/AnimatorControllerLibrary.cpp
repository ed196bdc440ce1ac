/*
 * Maps resource paths to animator controllers, either owned here or only referenced, in a Library
 * taken from EngineContext. Find tries the registered entries first, then the resolver if one is
 * set, and otherwise returns an error.
 */
#include "engine/anim/AnimatorControllerLibrary.h"

#include <map>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct Entry {
  std::unique_ptr<AnimatorController> owned;
  Ref<AnimatorController> ref;
};

struct Library {
  std::map<std::string, Entry, std::less<>> entries;
  AnimatorControllerLibrary::Resolver resolver;
};

Library& TheLibrary() { return EngineContext::Get<Library>(); }

}  // namespace

AnimatorController& AnimatorControllerLibrary::Register(std::string path,
                                                        std::unique_ptr<AnimatorController> c) {
  // The controller must not be null. Both this reference and entry.ref are taken before the move
  // below empties `c`; moving the pointer leaves the object at the same address.
  AnimatorController& result = *c;
  Entry& entry = TheLibrary().entries[std::move(path)];
  entry.ref = Ref<AnimatorController>(c.get());
  entry.owned = std::move(c);
  return result;
}

void AnimatorControllerLibrary::Register(std::string path, Ref<AnimatorController> controller) {
  Entry& entry = TheLibrary().entries[std::move(path)];
  // A controller owned under the same path is destroyed here; from now on the entry does not keep
  // its controller alive.
  entry.owned.reset();
  entry.ref = controller;
}

void AnimatorControllerLibrary::Unregister(std::string_view path) {
  auto& entries = TheLibrary().entries;
  if (auto it = entries.find(path); it != entries.end()) entries.erase(it);
}

void AnimatorControllerLibrary::Clear() {
  TheLibrary().entries.clear();
  TheLibrary().resolver = nullptr;
}

void AnimatorControllerLibrary::SetResolver(Resolver resolver) {
  TheLibrary().resolver = std::move(resolver);
}

Result<Ref<AnimatorController>> AnimatorControllerLibrary::Find(std::string_view path) {
  Library& library = TheLibrary();
  if (auto it = library.entries.find(path); it != library.entries.end()) {
    if (it->second.ref) return it->second.ref;
    library.entries.erase(it);  // its owner let it go
  }
  // Also reached after a dead entry was erased, so the resolver can supply a replacement. Its
  // result is not stored, so a later Find of the same path asks it again.
  if (library.resolver) return library.resolver(path);
  return Fail(Str("no animator controller at \"", path, "\""));
}

}  // namespace engine
