#pragma once
// MissingAssets: reports a missing shared template or clip of the battle once per run (per
// engine), not once for every unit that looks for it.

#include <string>

namespace Vestrel {

class MissingAssets {
 public:
  // Writes `what` to the error log the first time it is reported.
  static void Report(const std::string& what);
};

}  // namespace Vestrel
