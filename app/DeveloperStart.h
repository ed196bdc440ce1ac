#pragma once
// DeveloperStart: the developer option `--scene NAME`. It signs in a new stand-in guest (without
// storing anything), takes the game-start snapshot and the catalogue itself, applies the snapshot
// and opens scene NAME directly (for screenshots and for trying later screens on the seeded
// stand-in account). "Arena" and "Obelisk" get their carrier first (the player's first three
// maids; the first obelisk floor); "ObeliskLobby" gets the stage bundle first, "Dispatch" and
// "DispatchRunning" the dispatch bundle. A failure is written to the log; the client stays where
// it is. The client's own start (no --scene) is the title road: the title's sign-in watchdog signs
// in.

#include <string>

#include "engine/core/Behaviour.h"

class DeveloperStart : public engine::Behaviour {
  VESTREL_OBJECT(DeveloperStart, engine::Behaviour)
 public:
  // Makes the object (it survives scene loads) and starts the sign-in; the snapshot, the
  // catalogue and the load of scene `sceneName` follow.
  static void Begin(std::string sceneName);

 private:
  engine::Routine Run(std::string sceneName);
};
