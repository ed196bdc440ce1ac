#pragma once
// RedDotManager: the lobby's notification dots. What the rest of the game uses of it is the
// process-wide refresh event: raising it asks the lobby's dot manager, when a lobby is loaded, to
// re-evaluate the dispatch and quest dots; with no lobby loaded nothing listens.

#include "engine/core/Event.h"

class RedDotManager {
 public:
  // Created on first use, kept until the engine goes.
  static engine::Event<>& refreshEvent();
};
