/*
 * Forwards a trimmed playlist name through a static event, so the component needs no reference to
 * a player.
 */
#include "client/ui/ChangePlaylist.h"

#include "client/ui/MusicPlayer.h"
#include "engine/platform/TextParse.h"

namespace Vestrel {

void ChangePlaylist::Play(std::string playlistName) {
  MusicPlayer::playlistChangeEvent.Invoke(std::string(engine::text::Trim(playlistName)));
}

VESTREL_TYPE(ChangePlaylist) { type.Method("Play", &ChangePlaylist::Play); }

}  // namespace Vestrel
