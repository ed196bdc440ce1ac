/*
 * Registers the fields of tracks and playlists by name with the engine's type system; it plays
 * nothing itself.
 */
#include "client/ui/Playlist.h"

namespace Vestrel {

VESTREL_TYPE(Track) {
  type.Field("audioClip", &Track::audioClip);
  type.Field("loop", &Track::loop);
}

VESTREL_TYPE(Playlist) {
  type.Field("playlistName", &Playlist::playlistName);
  type.Field("shuffle", &Playlist::shuffle);
  type.Field("tracks", &Playlist::tracks);
}

}  // namespace Vestrel
