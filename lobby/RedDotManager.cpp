#include "lobby/RedDotManager.h"

#include "engine/core/EngineContext.h"

namespace {
struct RedDotEvents {
  engine::Event<> refresh;
};
}  // namespace

engine::Event<>& RedDotManager::refreshEvent() {
  return engine::EngineContext::Get<RedDotEvents>().refresh;
}
