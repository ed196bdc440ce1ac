#include "client/state/StateStores.h"

#include <locale>
#include <sstream>

#include "client/util/DataStore.h"
#include "engine/core/EngineContext.h"
#include "engine/platform/Preferences.h"

namespace Vestrel::Client {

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

std::optional<LastDeploymentPositions> LoadFromPreferences(std::string_view key) {
  engine::Preferences& store = engine::Preferences::Shared();
  if (!store.HasKey(key)) return std::nullopt;
  std::istringstream in(store.GetString(key));
  in.imbue(std::locale::classic());
  LastDeploymentPositions record;
  for (auto& row : record.positions) {
    for (float& value : row) {
      if (!(in >> value)) return std::nullopt;  // not a record of ours: start afresh
    }
  }
  return record;
}

void SaveToPreferences(std::string_view key, const LastDeploymentPositions& record) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  for (const auto& row : record.positions) out << row[0] << ' ' << row[1] << ' ';
  engine::Preferences::Shared().SetString(key, out.str());
}

}  // namespace

std::string StateStores::ReadSecureString(std::string_view key) {
  const SecureReader& reader = SecureReaderSlot();
  return reader ? reader(key) : Utils::DataStore::GetString(key, "");
}

std::optional<LastDeploymentPositions> StateStores::LoadPositions(std::string_view key) {
  const PositionsLoader& loader = LoaderSlot();
  return loader ? loader(key) : LoadFromPreferences(key);
}

void StateStores::SavePositions(std::string_view key, const LastDeploymentPositions& positions) {
  const PositionsSaver& saver = SaverSlot();
  if (saver) {
    saver(key, positions);
  } else {
    SaveToPreferences(key, positions);
  }
}

void StateStores::SetSecureReader(SecureReader reader) { SecureReaderSlot() = std::move(reader); }

void StateStores::SetPositionsStore(PositionsLoader loader, PositionsSaver saver) {
  LoaderSlot() = std::move(loader);
  SaverSlot() = std::move(saver);
}

}  // namespace Vestrel::Client
