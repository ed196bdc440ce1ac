/*
 * Routes reads and writes of local player state through three replaceable functions kept in the
 * engine context. Each public call looks up its function and, when that is empty, falls back to
 * DataStore or to the LocalSave helpers here. Those helpers convert between the in-memory rows of
 * x and y and a stored record of two parallel lists.
 */
#include "client/state/StateStores.h"

#include <vector>

#include "client/util/DataStore.h"
#include "client/util/LocalSave.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Reflection.h"

namespace Vestrel::Client {

// The stored form of a LastDeploymentPositions record in the plain record store: the x and the y
// of each slot.
struct StoredPositions {
  VESTREL_RECORD(StoredPositions)
  std::vector<float> x;
  std::vector<float> y;
};
// The record is registered under "LastDeploymentPositions", not under the struct's own name.
VESTREL_TYPE_NAMED(StoredPositions, "LastDeploymentPositions") {
  type.Field("x", &StoredPositions::x);
  type.Field("y", &StoredPositions::y);
}

namespace {

struct Stores {
  StateStores::SecureReader reader;
  StateStores::PositionsLoader loader;
  StateStores::PositionsSaver saver;
};

StateStores::SecureReader& SecureReaderSlot() {
  return engine::EngineContext::Get<Stores>().reader;
}
StateStores::PositionsLoader& LoaderSlot() { return engine::EngineContext::Get<Stores>().loader; }
StateStores::PositionsSaver& SaverSlot() { return engine::EngineContext::Get<Stores>().saver; }

std::optional<LastDeploymentPositions> LoadFromRecordStore(std::string_view key) {
  std::optional<StoredPositions> stored = Utils::LocalSave::GetObject<StoredPositions>(key);
  if (!stored) return std::nullopt;
  LastDeploymentPositions record;
  const size_t slots = record.positions.size();
  // Both lists must match the fixed slot count before the loop indexes them. With five slots, five
  // x values and four y values reject the whole record rather than fill part of it.
  if (stored->x.size() != slots || stored->y.size() != slots) return std::nullopt;  // start afresh
  for (size_t i = 0; i < slots; ++i) record.positions[i] = {stored->x[i], stored->y[i]};
  return record;
}

void SaveToRecordStore(std::string_view key, const LastDeploymentPositions& record) {
  StoredPositions stored;
  // Turns rows into columns: {1, 2} and {3, 4} become x = 1, 3 and y = 2, 4. LoadFromRecordStore
  // pairs them again by index, so both lists must grow together.
  for (const auto& row : record.positions) {
    stored.x.push_back(row[0]);
    stored.y.push_back(row[1]);
  }
  Utils::LocalSave::SetObject(key, stored);
}

}  // namespace

std::string StateStores::ReadSecureString(std::string_view key) {
  const SecureReader& reader = SecureReaderSlot();
  return reader ? reader(key) : Utils::DataStore::GetString(key, "");
}

std::optional<LastDeploymentPositions> StateStores::LoadPositions(std::string_view key) {
  const PositionsLoader& loader = LoaderSlot();
  return loader ? loader(key) : LoadFromRecordStore(key);
}

void StateStores::SavePositions(std::string_view key, const LastDeploymentPositions& positions) {
  const PositionsSaver& saver = SaverSlot();
  if (saver) {
    saver(key, positions);
  } else {
    SaveToRecordStore(key, positions);
  }
}

void StateStores::SetSecureReader(SecureReader reader) { SecureReaderSlot() = std::move(reader); }

// Both slots are replaced on each call, so passing only a loader puts the default saver back.
void StateStores::SetPositionsStore(PositionsLoader loader, PositionsSaver saver) {
  LoaderSlot() = std::move(loader);
  SaverSlot() = std::move(saver);
}

}  // namespace Vestrel::Client
