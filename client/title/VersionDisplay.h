#pragma once

#include "engine/core/Behaviour.h"

namespace Vestrel::Client {

// VersionDisplay: sets its own text element to the application's version when created.
class VersionDisplay : public engine::Behaviour {
  VESTREL_OBJECT(VersionDisplay, engine::Behaviour)
 public:
  void Awake() override;
};

}  // namespace Vestrel::Client
