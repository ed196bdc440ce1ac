#pragma once
// CheckServerMaintenance: reads the maintenance flag, a static text file at
// "/server-maintenance/check" on the storage host (setting "storage.url"), whose whole content is
// "true" or "false". Unlike the request layer it sends no "Authorization" header and asks no
// reachability first.
//
//   StartRoutine(CheckServerMaintenance::CheckServerMaintenanceCoroutine(
//       [](bool underMaintenance) { ... }, [] { ... }));
//
// Exactly one handler runs, once: the callback with the flag ("true"/"false", any letter case,
// surrounding white space ignored) for a success reply; the error handler (no arguments) for no
// reply, an error status, or any other content (which says nothing about maintenance). The routine
// belongs to the behaviour that runs it; when that goes first, neither runs. Frame loop only.

#include <functional>
#include <string>

#include "engine/core/Routine.h"

namespace Vestrel::Client::Utils {

class CheckServerMaintenance {
 public:
  static constexpr const char* PATH = "/server-maintenance/check";

  // The flag file's address on the storage host.
  static std::string Url();

  static engine::Routine CheckServerMaintenanceCoroutine(std::function<void(bool)> callback,
                                                         std::function<void()> errorHandler);
};

}  // namespace Vestrel::Client::Utils
