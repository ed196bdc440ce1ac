/*
 * Keeps the layer names from bottom to top in a table held by the engine context. A layer's value
 * is its index there, so appending a layer leaves the values already handed out unchanged.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

#include "engine/core/EngineContext.h"

namespace engine {
namespace {

struct Table {
  std::vector<std::string> names{"Default"};
  unsigned version = 1;
};

Table& TheTable() { return EngineContext::Get<Table>(); }

}  // namespace

int SortingLayer::Define(std::string name) {
  Table& t = TheTable();
  int existing = Find(name);
  if (existing >= 0) return existing;
  t.names.push_back(std::move(name));
  ++t.version;
  return static_cast<int>(t.names.size()) - 1;
}

int SortingLayer::Find(std::string_view name) {
  const Table& t = TheTable();
  auto it = std::find(t.names.begin(), t.names.end(), name);
  return it == t.names.end() ? -1 : static_cast<int>(it - t.names.begin());
}

int SortingLayer::GetLayerValueFromName(std::string_view name) {
  int value = Find(name);
  return value < 0 ? 0 : value;
}

std::vector<std::string> SortingLayer::names() { return TheTable().names; }

void SortingLayer::ResetForTesting() {
  Table& t = TheTable();
  t.names.assign(1, "Default");
  // Removing layers also makes values cached by callers stale, so the version moves on instead of
  // returning to 1.
  ++t.version;
}

unsigned SortingLayer::version() { return TheTable().version; }

}  // namespace engine
