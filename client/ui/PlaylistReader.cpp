/*
 * Builds the map from scene and event names to playlists. The first Load gathers the bundle's
 * playlists and the table text, logging whatever fails, and passes them to the second, which
 * replaces the contents of both static containers. GetPlaylist then only searches the map, so
 * before a Load, or after Reset, it finds nothing.
 */
#include "client/ui/PlaylistReader.h"

#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/TextParse.h"

namespace Vestrel {

std::vector<engine::Ref<Playlist>> PlaylistReader::playlists;
std::unordered_map<std::string, engine::Ref<Playlist>> PlaylistReader::sceneMusic;
VESTREL_ENGINE_STATE(PlaylistReader::playlists, PlaylistReader::sceneMusic);

void PlaylistReader::Load() {
  std::vector<engine::Ref<Playlist>> found;
  if (LoadedData::musicBundle) {
    engine::Result<std::vector<Playlist*>> all = LoadedData::musicBundle->LoadAllAssets<Playlist>();
    if (all) {
      for (Playlist* p : all.value()) found.emplace_back(p);
    } else {
      engine::Log::Error("PlaylistReader: " + all.errorMessage());
    }
  } else {
    engine::Log::Error("PlaylistReader: the music bundle is not open");
  }
  std::string table;
  engine::Result<engine::TextAsset*> text =
      engine::Resources::Load<engine::TextAsset>(SCENE_MUSIC_TABLE);
  if (text)
    table = text.value()->text();
  else
    engine::Log::Error(
        engine::Str("PlaylistReader: ", SCENE_MUSIC_TABLE, ": ", text.errorMessage()));
  // Runs even after a failure above, so an empty list or text clears the earlier mappings rather
  // than leaving them in place.
  Load(std::move(found), table);
}

void PlaylistReader::Load(std::vector<engine::Ref<Playlist>> bundlePlaylists,
                          std::string_view table) {
  playlists = std::move(bundlePlaylists);
  sceneMusic.clear();
  size_t line = 0;
  size_t start = 0;
  // The last record needs no line feed: its end becomes table.size(), and start moves one past
  // that, which ends the loop.
  while (start <= table.size()) {
    size_t end = table.find('\n', start);
    if (end == std::string_view::npos) end = table.size();
    std::string_view record = table.substr(start, end - start);
    start = end + 1;
    // The count is raised before a message uses it, so logged line numbers start at 1 with the
    // header.
    if (line++ == 0) continue;  // the header
    if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
    if (record.empty()) continue;
    size_t comma = record.find(',');
    if (comma == std::string_view::npos) {
      engine::Log::Error(engine::Str("PlaylistReader: ", SCENE_MUSIC_TABLE, " line ", line,
                                     ": no comma in \"", record, "\""));
      continue;
    }
    std::string key(record.substr(0, comma));
    std::string_view rest = record.substr(comma + 1);
    // From "Victory, Win ,x" the key is "Victory" and the name "Win"; fields after the second are
    // ignored.
    std::string_view name = engine::text::Trim(rest.substr(0, rest.find(',')));
    for (const engine::Ref<Playlist>& playlist : playlists) {
      if (playlist && playlist->playlistName == name) {
        // The key has been moved from, so the search must end here.
        sceneMusic.emplace(std::move(key), playlist);
        break;
      }
    }
  }
}

Playlist* PlaylistReader::GetPlaylist(std::string_view eventName) {
  auto it = sceneMusic.find(std::string(eventName));
  return it == sceneMusic.end() ? nullptr : it->second.Get();
}

Playlist* PlaylistReader::GetPlaylist(const engine::Scene& scene) {
  return GetPlaylist(scene.name());
}

void PlaylistReader::Reset() {
  playlists.clear();
  sceneMusic.clear();
}

}  // namespace Vestrel
