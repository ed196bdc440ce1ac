#pragma once
// Playlist: a list of music tracks, ordered or shuffled, each looping or not. The music bundle
// holds the game's playlists and the compiled-in resources the title screen's ("Title"); the
// music player plays them.

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"

namespace Vestrel {

struct Track {
  VESTREL_RECORD(Track)

  engine::Ref<engine::AudioClip> audioClip;
  bool loop = false;
};

class Playlist : public engine::DataAsset {
  VESTREL_OBJECT(Playlist, engine::DataAsset)
 public:
  std::string playlistName;
  bool shuffle = false;
  std::vector<Track> tracks;
};

}  // namespace Vestrel
