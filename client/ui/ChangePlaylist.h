#pragma once
// ChangePlaylist: a component whose Play(name) switches the music (MusicPlayer's
// playlistChangeEvent) to the playlist the scene-music table maps to the trimmed name. Screens bind
// it to buttons and animation events with the name as the constant argument.

#include <string>

#include "engine/core/Behaviour.h"

namespace Vestrel {

class ChangePlaylist : public engine::Behaviour {
  VESTREL_OBJECT(ChangePlaylist, engine::Behaviour)
 public:
  void Play(std::string playlistName);
};

}  // namespace Vestrel
