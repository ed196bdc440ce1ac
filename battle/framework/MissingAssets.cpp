/*
 * A set of message texts held per engine decides what is logged: a text already in it writes
 * nothing.
 */
#include "battle/framework/MissingAssets.h"

#include <set>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace Vestrel {

namespace {
struct Reported {
  std::set<std::string> names;
};
}  // namespace

void MissingAssets::Report(const std::string& what) {
  if (engine::EngineContext::Get<Reported>().names.insert(what).second) engine::Log::Error(what);
}

}  // namespace Vestrel
