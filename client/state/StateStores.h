#pragma once
// StateStores: the two local stores the player-state caches read beyond the plain preferences:
// the encrypted entry "guest" (MyInfo::RefreshGuestState) and the remembered squad positions
// (MyMaids). Each is a replaceable function so that the caches do not depend on how the stores
// keep their values, and tests can put their own in place.
//
// Defaults: the encrypted store is read through DataStore::GetString; the positions are records of
// the plain record store (LocalSave) under their key, and a stored record that is unreadable or
// not five slots long reads as none (the caller starts afresh). Frame loop only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "client/state/LastDeploymentPositions.h"

namespace Vestrel::Client {

class StateStores {
 public:
  using SecureReader = std::function<std::string(std::string_view key)>;
  using PositionsLoader = std::function<std::optional<LastDeploymentPositions>(std::string_view)>;
  using PositionsSaver = std::function<void(std::string_view, const LastDeploymentPositions&)>;

  // The text stored under `key` in the encrypted store, empty when absent or unreadable.
  static std::string ReadSecureString(std::string_view key);
  static std::optional<LastDeploymentPositions> LoadPositions(std::string_view key);
  static void SavePositions(std::string_view key, const LastDeploymentPositions& positions);

  // Empty functions put the defaults back.
  static void SetSecureReader(SecureReader reader);
  static void SetPositionsStore(PositionsLoader loader, PositionsSaver saver);
};

}  // namespace Vestrel::Client
