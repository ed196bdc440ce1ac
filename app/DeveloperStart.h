#pragma once
// DeveloperStart: the client's stand-in sign-in and the developer option `--scene NAME`.
//
// Until the sign-in watchdog lives in the title scene, the client signs in as a new stand-in guest
// at start-up, so that the title flow gets its access token. With `--scene NAME` it also takes the
// game-start snapshot and the catalogue itself, applies the snapshot and opens scene NAME directly
// (for screenshots and for trying later screens on the seeded stand-in account). A failure is
// written to the log; the client stays where it is.

#include <string>

#include "engine/core/Behaviour.h"

class DeveloperStart : public engine::Behaviour {
  VESTREL_OBJECT(DeveloperStart, engine::Behaviour)
 public:
  // Makes the object (it survives scene loads) and starts the sign-in; with a scene name, the
  // snapshot, the catalogue and the scene load follow.
  static void Begin(std::string sceneName);

 private:
  engine::Routine Run(std::string sceneName);
};
