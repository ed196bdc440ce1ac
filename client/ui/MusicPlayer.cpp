/*
 * Keeps background music going on two sound sources that take turns. Awake prepares the sources
 * and subscribes to playlist changes; an event or a loaded scene is looked up in PlaylistReader
 * and passed to Switch, which starts CrossFade towards the other source. Update watches the
 * current source and moves to another track when it stops. currentAudioSource says which source is
 * current, currentTrack indexes the playlist, and fadeSerial_ lets a newer fade end an older one.
 */
#include "client/ui/MusicPlayer.h"

#include <algorithm>

#include "client/ui/AudioVolumeSetter.h"
#include "client/ui/PlaylistReader.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace Vestrel {

PlaylistChangeEvent MusicPlayer::playlistChangeEvent;
bool MusicPlayer::trigger = false;
VESTREL_ENGINE_STATE(MusicPlayer::playlistChangeEvent, MusicPlayer::trigger);

namespace {
constexpr const char* MUSIC_GROUP = "Music";
}

void MusicPlayer::Awake() {
  engine::GameObject* named = engine::GameObject::Find(OBJECT_NAME);
  // A second player leaves before it subscribes or sets up its sources. duplicate_ also stops its
  // Update, should that still run, from clearing the shared trigger meant for the first player.
  if (named && named != gameObject()) {
    duplicate_ = true;
    engine::Destroy(gameObject());
    return;
  }
  // CrossFade needs one source to leave and one to enter, so missing ones are added here.
  std::vector<engine::AudioSource*> sources = gameObject()->GetComponents<engine::AudioSource>();
  while (sources.size() < 2) sources.push_back(gameObject()->AddComponent<engine::AudioSource>());
  audioSources.clear();
  // Sources set up without a mixer group play through the game mixer's music group, so that the
  // stored music volume reaches them.
  engine::AudioMixer* mixer = AudioVolumeSetter::GameMixer();
  std::vector<engine::AudioMixerGroup*> musicGroups =
      mixer ? mixer->FindMatchingGroups(MUSIC_GROUP) : std::vector<engine::AudioMixerGroup*>{};
  for (size_t i = 0; i < 2; ++i) {
    if (!sources[i]->outputAudioMixerGroup && !musicGroups.empty())
      sources[i]->outputAudioMixerGroup = engine::Ref<engine::AudioMixerGroup>(musicGroups[0]);
    audioSources.emplace_back(sources[i]);
  }
  // The value is a registered field, and CrossFade uses 1 - currentAudioSource as an index, so it
  // must be 0 or 1.
  currentAudioSource = std::clamp(currentAudioSource, 0, 1);
  playlistChangeEvent.Add(this, &MusicPlayer::OnPlaylistChange);
  engine::DontDestroyOnLoad(gameObject());

  std::string scene = engine::SceneManager::activeSceneName();
  if (scene == TITLE_SCENE) {
    engine::Result<Playlist*> title = engine::Resources::Load<Playlist>(TITLE_PLAYLIST);
    if (title)
      playlist = engine::Ref<Playlist>(title.value());
    else
      engine::Log::Error("MusicPlayer: " + title.errorMessage());
    StartRoutine(WaitForTitleLoading());
  } else {
    engine::Log::Debug("이건 " + scene);
  }
  PlayFirstTrack();
}

// The table is loaded before the scene hook is added, so OnSceneLoaded finds it read. Awake starts
// this routine only in the title scene.
engine::Routine MusicPlayer::WaitForTitleLoading() {
  engine::WaitUntil finished([] { return LoadedData::TitleLoadingFinished; });
  co_await finished;
  PlaylistReader::Load();
  engine::SceneManager::sceneLoaded().Add(this, &MusicPlayer::OnSceneLoaded);
}

engine::AudioSource* MusicPlayer::currentSource() const {
  if (currentAudioSource < 0 || static_cast<size_t>(currentAudioSource) >= audioSources.size())
    return nullptr;
  return audioSources[static_cast<size_t>(currentAudioSource)].Get();
}

void MusicPlayer::Mute() {
  if (engine::AudioSource* source = currentSource()) source->mute = true;
}

void MusicPlayer::Unmute() {
  if (engine::AudioSource* source = currentSource()) source->mute = false;
}

void MusicPlayer::OnPlaylistChange(std::string name) {
  Playlist* next = PlaylistReader::GetPlaylist(name);
  if (!next) {
    engine::Log::Debug(name + "이라는 플레이리스트 없다.");
    return;
  }
  Switch(next);
}

void MusicPlayer::OnSceneLoaded(engine::Scene& scene) {
  if (Playlist* next = PlaylistReader::GetPlaylist(scene)) Switch(next);
}

void MusicPlayer::Switch(Playlist* next) {
  if (next == playlist.Get()) return;
  playlist = engine::Ref<Playlist>(next);
  // The flag described the previous playlist; left set, it would keep Update from advancing the
  // new one.
  nothingPlayable_ = false;
  PlayFirstTrack();
}

void MusicPlayer::PlayFirstTrack() {
  Playlist* list = playlist.Get();
  if (!list || list->tracks.empty()) return;
  int count = static_cast<int>(list->tracks.size());
  StartRoutine(CrossFade(list->shuffle ? engine::Random::Range(0, count) : 0));
}

int MusicPlayer::PlayableTrackFrom(int index) const {
  const Playlist* list = playlist.Get();
  if (!list || list->tracks.empty()) return -1;
  int count = static_cast<int>(list->tracks.size());
  for (int k = 0; k < count; ++k) {
    // From index 3 of 4 tracks the order is 3, 0, 1, 2; adding count before the second remainder
    // keeps a negative index in range.
    int i = ((index + k) % count + count) % count;
    if (list->tracks[static_cast<size_t>(i)].audioClip) return i;
    engine::Log::Error(engine::Str("MusicPlayer: track ", i, " of the playlist \"",
                                   list->playlistName, "\" has no clip"));
  }
  return -1;
}

void MusicPlayer::PlayTrackHere(int index) {
  int playable = PlayableTrackFrom(index);
  engine::AudioSource* source = currentSource();
  // Without the flag Update would try again each frame and log the clipless tracks each time.
  if (playable < 0) nothingPlayable_ = true;
  if (playable < 0 || !source) return;
  const Track& track = playlist->tracks[static_cast<size_t>(playable)];
  currentTrack = playable;
  source->clip = track.audioClip;
  source->loop = track.loop;
  source->Play();
}

engine::Routine MusicPlayer::CrossFade(int index) {
  // Each call takes a new number, and an older fade that wakes to a different fadeSerial_ ends
  // without touching the volumes again.
  uint64_t serial = ++fadeSerial_;
  int playable = PlayableTrackFrom(index);
  if (playable < 0) nothingPlayable_ = true;
  if (playable < 0 || audioSources.size() < 2) co_return;
  const Track& track = playlist->tracks[static_cast<size_t>(playable)];
  currentTrack = playable;
  int old = currentAudioSource;
  // Swaps 0 and 1 before the fade starts, so Update and Mute already act on the incoming source.
  currentAudioSource = 1 - old;
  engine::Ref<engine::AudioSource> to = audioSources[static_cast<size_t>(currentAudioSource)];
  engine::Ref<engine::AudioSource> from = audioSources[static_cast<size_t>(old)];
  if (engine::AudioSource* source = to.Get()) {
    source->clip = track.audioClip;
    source->loop = track.loop;
    // A source muted earlier through Mute would otherwise carry its silence into the new music.
    source->mute = false;
    source->Play();
  }
  float percent = 0;
  while (percent < 1) {
    // A newer switch started its own fade: it moves both volumes from here on.
    if (serial != fadeSerial_) co_return;
    // Twice the elapsed seconds reaches 1 after half a second: frames of 0.125 s add 0.25 each, so
    // four steps complete it.
    percent += 2 * engine::Time::unscaledDeltaTime();
    if (engine::AudioSource* source = to.Get()) source->volume = engine::Mathf::Lerp(0, 1, percent);
    if (engine::AudioSource* source = from.Get())
      source->volume = engine::Mathf::Lerp(1, 0, percent);
    co_await engine::NextFrame{};
  }
  // The last wait may have let a newer switch in, so the number is checked once more before a
  // source is stopped.
  if (serial != fadeSerial_) co_return;
  // The source that is not current now: with overlapping switches, never the newest music's.
  if (engine::AudioSource* source = audioSources[static_cast<size_t>(1 - currentAudioSource)].Get())
    source->Stop();
}

void MusicPlayer::Update() {
  if (duplicate_) return;
  // The request is used up even when no track follows: on the last of three tracks, 2 + 1 < 3
  // fails and the music stays as it is.
  if (trigger) {
    trigger = false;
    Playlist* list = playlist.Get();
    if (list && currentTrack + 1 < static_cast<int>(list->tracks.size()))
      PlayTrackHere(currentTrack + 1);
    return;
  }
  Playlist* list = playlist.Get();
  engine::AudioSource* source = currentSource();
  if (!list || list->tracks.empty() || !source || nothingPlayable_) return;
  int count = static_cast<int>(list->tracks.size());
  if (currentTrack < 0 || currentTrack >= count) return;
  const Track& track = list->tracks[static_cast<size_t>(currentTrack)];
  if (track.loop) return;
  if (source->isPlaying()) return;
  // In order, track 3 of 4 gives (3 + 1) % 4 = 0; a shuffled draw may repeat the same track.
  int next = list->shuffle ? engine::Random::Range(0, count) : (currentTrack + 1) % count;
  PlayTrackHere(next);
}

VESTREL_TYPE(MusicPlayer) {
  type.Field("audioSources", &MusicPlayer::audioSources);
  type.Field("playlist", &MusicPlayer::playlist);
  type.Field("currentTrack", &MusicPlayer::currentTrack);
  type.Field("currentAudioSource", &MusicPlayer::currentAudioSource);
  type.Method("Mute", &MusicPlayer::Mute);
  type.Method("Unmute", &MusicPlayer::Unmute);
}

}  // namespace Vestrel
