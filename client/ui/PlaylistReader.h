#pragma once
// PlaylistReader: the music bundle's playlists and the scene-music table that maps a scene name or
// an event name ("Victory", "BossBattle", a chapter's name) to one of them.
//
// The table is the compiled-in text "TextAssets/SceneMusic": records separated by line feeds, a
// header record first (skipped), fields separated by ","; field 0 is the key, used exactly as
// written, field 1 the playlist name, trimmed. A record whose playlist is not in the bundle adds
// nothing; a record without a comma is skipped with a log line; a repeated key keeps its first
// playlist.
//
// Static, read once after the title loading; frame loop only.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/ui/Playlist.h"
#include "engine/core/Ref.h"

namespace engine {
class Scene;
}

namespace Vestrel {

class PlaylistReader {
 public:
  static constexpr const char* SCENE_MUSIC_TABLE = "TextAssets/SceneMusic";

  static std::vector<engine::Ref<Playlist>> playlists;
  static std::unordered_map<std::string, engine::Ref<Playlist>> sceneMusic;

  // Every playlist of the catalogue's music bundle and the compiled-in table.
  static void Load();
  // The same from the given playlists and table text (tests and tools).
  static void Load(std::vector<engine::Ref<Playlist>> bundlePlaylists, std::string_view table);

  // The playlist mapped to a scene or event name; null when none.
  static Playlist* GetPlaylist(std::string_view eventName);
  static Playlist* GetPlaylist(const engine::Scene& scene);

  static void Reset();
};

}  // namespace Vestrel
