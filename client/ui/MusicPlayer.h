#pragma once
// MusicPlayer: the one background-music player of the run, on the object named "MusicPlayer",
// which survives scene changes. It plays a playlist on one of its two sound sources and switches
// playlists with a 0.5 s cross-fade onto the other source, on unscaled time (so a paused or slowed
// game fades at the normal pace).
//
// Switches: a scene load whose name the scene-music table maps (PlaylistReader) and any raise of
// `playlistChangeEvent` with a mapped name; the playlist that plays already changes nothing, an
// unmapped name writes one log line and keeps the music. The player reads the table once the title
// loading has finished; until then it plays the compiled-in "Title" playlist on the title screen.
//
// Tracks: the first is track 0, or a random one in a shuffled playlist. A track that does not loop
// is followed, when its source stops, by the next one (wrapping) or a random one when shuffled,
// without a fade. `trigger` (the battle start) moves to the next track once, without wrapping. A
// track without a clip is a content error: one log line, and the track after it plays instead.
//
// Overlapping switches: a switch within the fade of the one before takes over from it; the older
// fade leaves both volumes to the newer one, and the fade that completes stops the source that is
// not current at that moment, never the one the newest music plays on.

#include <string>
#include <vector>

#include "client/ui/Playlist.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Scene;
}

namespace Vestrel {

using PlaylistChangeEvent = engine::Event<std::string>;

class MusicPlayer : public engine::Behaviour {
  VESTREL_OBJECT(MusicPlayer, engine::Behaviour)
 public:
  static constexpr const char* OBJECT_NAME = "MusicPlayer";
  static constexpr const char* TITLE_SCENE = "Title";
  static constexpr const char* TITLE_PLAYLIST = "Title";  // compiled-in resource
  static constexpr float FADE_SECONDS = 0.5f;

  // Raised by any code to switch music; the argument is the table key.
  static PlaylistChangeEvent playlistChangeEvent;
  // Set to move once to the next track (no wrap); cleared at the next frame in any case.
  static bool trigger;

  std::vector<engine::Ref<engine::AudioSource>> audioSources;
  engine::Ref<Playlist> playlist;
  int currentTrack = 0;
  int currentAudioSource = 0;

  void Awake() override;
  void Update() override;

  void Mute();
  void Unmute();

  // The source that plays now (null when the player has none).
  engine::AudioSource* currentSource() const;

 private:
  void OnPlaylistChange(std::string name);
  void OnSceneLoaded(engine::Scene& scene);
  // Makes `next` current and plays its first track with a cross-fade, unless it already plays.
  void Switch(Playlist* next);
  void PlayFirstTrack();
  // The first track from `index` on (wrapping once round the list) that has a clip; -1 when none.
  // Every track skipped for lack of a clip writes an error line.
  int PlayableTrackFrom(int index) const;
  // Puts track `index` on the current source and starts it, without a fade.
  void PlayTrackHere(int index);
  engine::Routine CrossFade(int index);
  engine::Routine WaitForTitleLoading();

  bool duplicate_ = false;
  bool nothingPlayable_ = false;  // no track of the playlist has a clip
  uint64_t fadeSerial_ = 0;
};

}  // namespace Vestrel
