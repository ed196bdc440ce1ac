/*
 * Drives a MusicPlayer with an audio system that writes to a null output, so playback and fades
 * advance as the tests step frames. PlaylistReader holds a table from keys to playlists; a loaded
 * scene's name or a playlistChangeEvent is looked up there, and the player cross-fades to the
 * playlist found, using its two audio sources in turn. Tracks inside a playlist follow each other
 * on one source. The table, the trigger flag and the playlist event are static, so the fixture
 * resets shared state around each test, and a table must be loaded before its keys are used.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/AudioVolumeSetter.h"
#include "client/ui/ChangePlaylist.h"
#include "client/ui/MusicPlayer.h"
#include "client/ui/PlaylistReader.h"
#include "client/ui/VolumeSliderScript.h"
#include "data/catalogue/LoadedData.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneFile.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"

namespace {

using namespace Vestrel;

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

// One channel at 48000 samples a second, the rate of the null output, holding a constant level.
// The sample count is rounded, not cut off, so 0.1 s gives 4800 samples.
std::unique_ptr<AudioClip> Tone(std::string name, float seconds) {
  std::vector<float> data(static_cast<size_t>(std::lround(seconds * 48000)), 0.25f);
  return std::move(AudioClip::Create(std::move(name), 1, 48000, std::move(data))).value();
}

// An engine at 60 frames a second with a null audio output, a few scenes, and playlists made in
// code from short tones.
class MusicPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    // The minimum level applies to the whole process, so the old one is kept here and put back in
    // TearDown.
    logLevel = engine::Log::MinimumLevel();
    engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
    // As a system of the engine, the audio advances with each step.
    engine.AddSystem(&audio);
    for (const char* scene : {"Lobby", "Battle", "Title", "Unmapped"})
      engine::SceneManager::RegisterScene(scene, [](engine::Scene&) { return engine::Ok(); });
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Lobby"));
    MusicPlayer::trigger = false;
  }
  void TearDown() override {
    // The player outlives scene changes, so it is looked up by name and destroyed here. The step
    // after it lets the destruction take effect before the playlists' table and the bundles it may
    // be playing from are released.
    if (GameObject* player = GameObject::Find(MusicPlayer::OBJECT_NAME)) engine::Destroy(player);
    engine.Step();
    PlaylistReader::Reset();
    engine::AssetBundle::UnloadAll();
    engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
    engine::Log::SetMinimumLevel(logLevel);
  }

  AudioClip* NewClip(std::string name, float seconds) {
    // The fixture owns the clips and hands out plain pointers. They stay valid when the vector
    // grows, because only the unique_ptrs move.
    clips.push_back(Tone(std::move(name), seconds));
    return clips.back().get();
  }
  Playlist* NewPlaylist(std::string name, std::vector<Track> tracks, bool shuffle = false) {
    auto playlist = std::make_unique<Playlist>();
    playlist->playlistName = std::move(name);
    playlist->tracks = std::move(tracks);
    playlist->shuffle = shuffle;
    playlists.push_back(std::move(playlist));
    return playlists.back().get();
  }
  void MapEverything(std::string_view table) {
    std::vector<engine::Ref<Playlist>> refs;
    // Only playlists created so far can be found by the table, so NewPlaylist calls have to come
    // first.
    for (auto& p : playlists) refs.emplace_back(p.get());
    PlaylistReader::Load(std::move(refs), table);
  }
  MusicPlayer* CreatePlayer(Playlist* preset) {
    GameObject* go = GameObject::Create(MusicPlayer::OBJECT_NAME);
    // The object stays inactive until both sources and the preset are in place, since the player
    // starts its music when it wakes.
    go->SetActive(false);
    go->AddComponent<AudioSource>();
    go->AddComponent<AudioSource>();
    auto* player = go->AddComponent<MusicPlayer>();
    player->playlist = preset;
    go->SetActive(true);
    return player;
  }
  static std::string Playing(const MusicPlayer* player) {
    const AudioSource* source = player->currentSource();
    // A "-" stands for silence: no current source, a stopped one, or one without a clip.
    if (!source || !source->isPlaying() || !source->clip) return "-";
    return source->clip->name();
  }
  AudioSource* Source(const MusicPlayer* player, int index) {
    return player->audioSources[static_cast<size_t>(index)].Get();
  }

  engine::LogLevel logLevel = engine::LogLevel::Info;
  engine::testing::TestEngine engine{1.0f / 60};
  engine::AudioSystem audio{std::make_unique<engine::NullAudioOutput>(48000)};
  // Clips and playlists are declared last and so destroyed before the audio system and the engine.
  // Nothing may still be playing from them by then, which is why TearDown destroys the player.
  std::vector<std::unique_ptr<AudioClip>> clips;
  std::vector<std::unique_ptr<Playlist>> playlists;
};

TEST_F(MusicPlayerTest, SceneMusicTableMapsKeysToPlaylistsByName) {
  Playlist* lobby = NewPlaylist("Lobby", {});
  Playlist* victory = NewPlaylist("Victory", {});
  engine::LogCapture log;
  // The playlist name is trimmed, including the carriage return, but the key is not, so "Chapter1
  // " keeps its space. The last row counts without a line end, and the empty line is not reported
  // as lacking a comma.
  MapEverything(
      "Key,Playlist\n"
      "Lobby, Lobby \r\n"
      "PvpLobby,Lobby\n"
      "Victory,Victory\n"
      "Victory,Lobby\n"
      "Missing,NoSuchPlaylist\n"
      "no comma here\n"
      "\n"
      "Chapter1 ,Victory");
  EXPECT_EQ(PlaylistReader::GetPlaylist("Lobby"), lobby);
  EXPECT_EQ(PlaylistReader::GetPlaylist("PvpLobby"), lobby);
  EXPECT_EQ(PlaylistReader::GetPlaylist("Victory"), victory) << "a repeated key keeps the first";
  EXPECT_EQ(PlaylistReader::GetPlaylist("Chapter1 "), victory) << "keys are used as written";
  EXPECT_EQ(PlaylistReader::GetPlaylist("Chapter1"), nullptr);
  EXPECT_EQ(PlaylistReader::GetPlaylist("Missing"), nullptr);
  EXPECT_EQ(PlaylistReader::GetPlaylist("Key"), nullptr) << "the header is skipped";
  // The four entries are Lobby, PvpLobby, Victory and "Chapter1 "; the repeated key, the unknown
  // playlist and the line without a comma add none.
  EXPECT_EQ(PlaylistReader::sceneMusic.size(), 4u);
  EXPECT_EQ(log.Count("no comma"), 1u);
  // A scene is looked up by its name, and SetUp has loaded Lobby.
  EXPECT_EQ(PlaylistReader::GetPlaylist(*engine::SceneManager::GetActiveScene()), lobby);
}

TEST_F(MusicPlayerTest, PlaylistChangesCrossFadeOnUnscaledTimeAndRepeatsChangeNothing) {
  Playlist* lobby = NewPlaylist("Lobby", {{NewClip("lobby", 5), true}});
  NewPlaylist("Victory", {{NewClip("victory", 5), true}});
  MapEverything("Key,Playlist\nLobby,Lobby\nVictory,Victory\n");
  MusicPlayer* player = CreatePlayer(lobby);
  // Each start of a playlist switches to the other source: the first one lands on source 1 and
  // Victory below on source 0.
  EXPECT_EQ(player->currentAudioSource, 1);
  EXPECT_EQ(Playing(player), "lobby");
  engine.RunFor(1);
  EXPECT_FLOAT_EQ(Source(player, 1)->volume, 1);

  engine::Time::SetTimeScale(0);  // the fade runs while the game is paused
  ChangePlaylist changer;
  // ChangePlaylist trims the spaces around the name before it is looked up.
  changer.Play("  Victory ");
  EXPECT_EQ(player->currentAudioSource, 0);
  EXPECT_EQ(Playing(player), "victory");
  EXPECT_TRUE(Source(player, 1)->isPlaying()) << "the old music fades out";
  // The fade lasts half a second, so after 15 of its 30 frames both sources are near half volume.
  // The 16 frames that follow carry it just past the end.
  engine.StepFrames(15);  // a quarter of a second
  EXPECT_NEAR(Source(player, 0)->volume, 0.5f, 0.04f);
  EXPECT_NEAR(Source(player, 1)->volume, 0.5f, 0.04f);
  engine.StepFrames(16);
  EXPECT_FLOAT_EQ(Source(player, 0)->volume, 1);
  EXPECT_FALSE(Source(player, 1)->isPlaying());

  MusicPlayer::playlistChangeEvent.Invoke("Victory");
  EXPECT_EQ(player->currentAudioSource, 0) << "the same playlist again changes nothing";
  engine::LogCapture log;
  // A name that is not in the table is logged and leaves the current music playing.
  MusicPlayer::playlistChangeEvent.Invoke("Nowhere");
  EXPECT_EQ(log.Count("Nowhere이라는 플레이리스트 없다."), 1u);
  EXPECT_EQ(player->currentAudioSource, 0);
  EXPECT_EQ(Playing(player), "victory");
  engine::Time::SetTimeScale(1);
}

TEST_F(MusicPlayerTest, OverlappingChangesEndOnTheNewestMusic) {
  Playlist* lobby = NewPlaylist("Lobby", {{NewClip("lobby", 5), true}});
  NewPlaylist("Victory", {{NewClip("victory", 5), true}});
  NewPlaylist("Gacha", {{NewClip("gacha", 5), true}});
  MapEverything("Key,Playlist\nLobby,Lobby\nVictory,Victory\nGacha,Gacha\n");
  MusicPlayer* player = CreatePlayer(lobby);
  engine.RunFor(1);

  // Two changes 0.2 s apart, then a third 0.1 s later: each fade takes over from the one before.
  MusicPlayer::playlistChangeEvent.Invoke("Victory");
  engine.StepFrames(12);
  MusicPlayer::playlistChangeEvent.Invoke("Lobby");
  engine.StepFrames(6);
  MusicPlayer::playlistChangeEvent.Invoke("Gacha");
  // Checked on each frame for a full second, longer than any fade: a leftover from one of the
  // earlier changes could otherwise stop or replace the newest music when it ends.
  for (int frame = 0; frame < 60; ++frame) {
    engine.Step();
    ASSERT_EQ(Playing(player), "gacha") << "frame " << frame;
  }
  EXPECT_FLOAT_EQ(player->currentSource()->volume, 1);
  // With two sources, 1 minus the current index is the other one.
  EXPECT_FALSE(Source(player, 1 - player->currentAudioSource)->isPlaying());
  EXPECT_EQ(player->playlist.Get()->playlistName, "Gacha");
}

TEST_F(MusicPlayerTest, TracksFollowEachOtherWithoutFadesAndTriggerStepsOnce) {
  Playlist* three = NewPlaylist(
      "Three",
      {{NewClip("a", 0.1f), false}, {NewClip("b", 0.1f), false}, {NewClip("c", 0.1f), false}});
  MusicPlayer* player = CreatePlayer(three);
  std::vector<std::string> heard;
  // Records a name only when it changes and skips silent frames. Each clip lasts 6 frames, so five
  // tracks take about 30 of the 60 allowed, and the list shows the playlist starting over after
  // "c".
  for (int frame = 0; frame < 60 && heard.size() < 5; ++frame) {
    std::string now = Playing(player);
    if (now != "-" && (heard.empty() || heard.back() != now)) heard.push_back(now);
    engine.Step();
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c", "a", "b"}));
  EXPECT_EQ(player->currentAudioSource, 1) << "no fade between tracks";

  // Looping tracks do not end by themselves, so only the trigger can move this playlist on.
  Playlist* loops =
      NewPlaylist("Loops", {{NewClip("intro", 5), true}, {NewClip("battle", 5), true}});
  MapEverything("Key,Playlist\nLoops,Loops\n");
  MusicPlayer::playlistChangeEvent.Invoke("Loops");
  // Slightly longer than the half-second fade, so the change of playlist is over before the
  // trigger is set.
  engine.RunFor(0.6f);
  ASSERT_EQ(player->playlist.Get(), loops);
  EXPECT_EQ(Playing(player), "intro");
  MusicPlayer::trigger = true;
  engine.Step();
  EXPECT_FALSE(MusicPlayer::trigger);
  EXPECT_EQ(Playing(player), "battle");
  // The flag is used up even when there is no next track; otherwise it would stay set and skip a
  // track in a later playlist.
  MusicPlayer::trigger = true;  // on the last track: it keeps playing
  engine.Step();
  EXPECT_FALSE(MusicPlayer::trigger);
  EXPECT_EQ(Playing(player), "battle");
  EXPECT_EQ(player->currentTrack, 1);
}

TEST_F(MusicPlayerTest, ATrackWithoutAClipIsReportedOnceAndTheNextOnePlays) {
  Playlist* broken = NewPlaylist(
      "Broken",
      {{NewClip("first", 0.1f), false}, {nullptr, false}, {NewClip("third", 0.1f), false}});
  MusicPlayer* player = CreatePlayer(broken);
  // Capturing can start after the player, because the track without a clip is reached only when
  // "first" has played for 0.1 s.
  engine::LogCapture log;
  engine.RunUntil([&] { return Playing(player) == "third"; }, 30);
  EXPECT_EQ(Playing(player), "third");
  EXPECT_EQ(log.Count("has no clip"), 1u);

  // With no clip at all the player has nothing to wait for, so 30 frames would be enough to go
  // round many times. Each of the two tracks must still be reported just once, whether it loops or
  // not.
  Playlist* silent = NewPlaylist("Silent", {{nullptr, false}, {nullptr, true}});
  MapEverything("Key,Playlist\nSilent,Silent\n");
  log.Clear();
  MusicPlayer::playlistChangeEvent.Invoke("Silent");
  engine.StepFrames(30);
  EXPECT_EQ(player->playlist.Get(), silent);
  EXPECT_EQ(log.Count("has no clip"), 2u) << "reported once per track, not every frame";
}

// The sample content: the compiled-in title music, then the music bundle's playlists and the
// compiled-in scene-music table once the title loading has finished.
TEST_F(MusicPlayerTest, SampleContentPlaysTitleMusicThenFollowsSceneLoads) {
  // The bundle is read from the build directory, so it has to be built before this test can pass.
  const std::filesystem::path bundles =
      std::filesystem::path(VESTREL_BINARY_DIR) / "StreamingAssets" / "AssetBundles";
  engine::Result<engine::AssetBundle*> music =
      engine::AssetBundle::LoadFromFile((bundles / LoadedData::MUSIC_BUNDLE).string());
  ASSERT_TRUE(music) << music.errorMessage();
  LoadedData::musicBundle = music.value();
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Title"));
  // Without a preset the player chooses its own playlist, here the title music.
  MusicPlayer* player = CreatePlayer(nullptr);
  ASSERT_TRUE(player->playlist);
  EXPECT_EQ(player->playlist.Get()->playlistName, "Title");
  EXPECT_TRUE(player->currentSource()->isPlaying());
  // Kept to recognise the title clip later, when it is fading out on the other source.
  engine::Ref<AudioClip> title = player->currentSource()->clip;

  engine.StepFrames(3);
  EXPECT_TRUE(PlaylistReader::sceneMusic.empty()) << "the table waits for the title loading";
  // The player checks this flag as frames pass and loads the scene table once it is set, which
  // takes the two frames below.
  LoadedData::TitleLoadingFinished = true;
  engine.StepFrames(2);
  EXPECT_NE(PlaylistReader::GetPlaylist("Lobby"), nullptr);

  // LoadScene takes effect in the next step, and the player then looks up the new scene's name in
  // the table.
  engine::SceneManager::LoadScene("Lobby");
  engine.Step();
  ASSERT_EQ(player->playlist.Get()->playlistName, "Lobby");
  AudioSource* lobby = player->currentSource();
  AudioSource* old = Source(player, 1 - player->currentAudioSource);
  EXPECT_EQ(old->clip, title);
  EXPECT_TRUE(old->isPlaying()) << "cross-fading";
  engine.RunFor(0.6f);
  EXPECT_FALSE(old->isPlaying());
  EXPECT_TRUE(lobby->isPlaying());
  EXPECT_EQ(GameObject::Find(MusicPlayer::OBJECT_NAME), player->gameObject())
      << "the player survives the scene change";

  // A scene without a table entry changes neither the playlist nor the source, so the lobby music
  // goes on.
  engine::SceneManager::LoadScene("Unmapped");
  engine.StepFrames(2);
  EXPECT_EQ(player->playlist.Get()->playlistName, "Lobby");
  EXPECT_EQ(player->currentSource(), lobby);

  player->Mute();
  EXPECT_TRUE(lobby->mute);
  player->Unmute();
  EXPECT_FALSE(lobby->mute);

  // A second player made by a later scene gives way to the first.
  engine::Ref<GameObject> second = GameObject::Create(MusicPlayer::OBJECT_NAME);
  second->AddComponent<MusicPlayer>();
  engine.Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(player->currentSource(), lobby);
}

// The running client's player: the title scene file carries the object named "MusicPlayer" with
// its two sources and the stored volumes' setter before the player, so that the title music
// plays through the mixer at the stored levels.
TEST_F(MusicPlayerTest, TheTitleSceneCarriesThePlayerWithItsSourcesAndTheStoredVolumes) {
  engine::Result<engine::SceneAsset*> title =
      engine::Resources::Load<engine::SceneAsset>("Scenes/Title");
  ASSERT_TRUE(title) << title.errorMessage();
  std::vector<std::string> components;
  int players = 0;
  // Only root objects are examined, so the player has to be at the top level of the scene. A root
  // without a name reads as empty and is passed over.
  for (const engine::Json& root : title.value()->document()["roots"]) {
    if (root.value("name", "") != MusicPlayer::OBJECT_NAME) continue;
    ++players;
    for (const engine::Json& component : root["components"])
      components.push_back(component.value("type", ""));
  }
  EXPECT_EQ(players, 1);
  // The vectors are compared in order, so an extra component fails the check, and so does a volume
  // setter placed after the player.
  EXPECT_EQ(components, (std::vector<std::string>{"AudioSource", "AudioSource", "AudioVolumeSetter",
                                                  "MusicPlayer"}));
}

}  // namespace
