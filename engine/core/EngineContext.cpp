#include "engine/core/EngineContext.h"

#include <vector>

namespace engine {
namespace {

struct Service {
  void* instance;
  void (*destroy)(void*);
  void (*forget)();  // clears the type's slot, so the next Get makes a new one
};

// Both tables live for the whole process: statics register their resets at static-initialisation
// time, and services may be asked for while other statics are destroyed at exit.
std::vector<Service>& Services() {
  static auto* services = new std::vector<Service>();
  return *services;
}
std::vector<std::function<void()>>& Resets() {
  static auto* resets = new std::vector<std::function<void()>>();
  return *resets;
}

}  // namespace

void EngineContext::Adopt(void* instance, void (*destroy)(void*), void (*forget)()) {
  Services().push_back({instance, destroy, forget});
}

void EngineContext::AddReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void EngineContext::TearDown() {
  const std::vector<std::function<void()>>& resets = Resets();
  for (size_t i = resets.size(); i-- > 0;) resets[i]();
  // A destructor may ask for a service that is already gone: it is made again at the back and
  // destroyed in a later round.
  std::vector<Service>& services = Services();
  while (!services.empty()) {
    Service last = services.back();
    services.pop_back();
    last.forget();
    last.destroy(last.instance);
  }
}

size_t EngineContext::serviceCount() { return Services().size(); }

}  // namespace engine
