// The game's interface components over the engine.
//   BM_CounterScreen   one frame of a screen of 200 counters and currency displays (sliding
//                      numbers, countdown texts, command power and arena ticket counters,
//                      garnet and silver texts) whose texts change every frame: the wallet
//                      changes once a frame, so every currency display redraws through its change
//                      event; built through the null renderer (goal < 0.5 ms per frame)
//   BM_MusicOneSource  one frame of the music player with one source playing (mix included)
//   BM_MusicCrossFade  the same while two sources cross-fade, every frame (goal <= 2x the above)
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/state/MyInfo.h"
#include "client/ui/GarnetTextBehaviour.h"
#include "client/ui/MusicPlayer.h"
#include "client/ui/PlaylistReader.h"
#include "client/ui/SilverTextBehaviour.h"
#include "client/ui/SlidingNumberCounter.h"
#include "client/ui/TimeUntil.h"
#include "client/ui/WalletCounterBehaviour.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Preferences.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace {

using namespace Vestrel;

using namespace engine;

constexpr int COUNTERS = 200;

void QuietLog() {
  Log::SetMinimumLevel(LogLevel::Error);
  Preferences::SetShared(Preferences::OpenInMemory());
  SceneManager::RegisterScene("Bench", [](Scene&) { return Ok(); });
  (void)SceneManager::LoadSceneNow("Bench");
}

void BM_CounterScreen(benchmark::State& state) {
  testing::TestEngine engine(1.0f / 60);
  QuietLog();
  auto backend = std::make_unique<NullRenderBackend>(1280, 720);
  backend->SetRecording(false);
  RenderSystem render(std::move(backend));
  // The wallet the currency displays read (command power below its cap, so its counters poll).
  const DateTime now(2026, 3, 10, 12, 0, 0);
  Client::MyInfo::SetTimes(now, now);
  Client::Models::User user;
  user.silver = 1200;
  user.freeGarnet = 30;
  user.paidGarnet = 12;
  user.commandPower = 40;
  user.lastUseCommandPowerTime = now;
  user.arenaTicketCount = 3;
  user.lastUseArenaTicketTime = now;
  Client::MyInfo::Wallet = std::make_shared<Client::MyWallet>(user);
  GameObject* canvas = UiFactory::CreateCanvas("Counters");
  std::vector<SlidingNumberCounter*> sliding;
  std::vector<TimeUntil*> countdowns;
  int currencies = 0;
  for (int i = 0; i < COUNTERS; ++i) {
    Vector2 at(static_cast<float>(i % 20) * 60 - 570, static_cast<float>(i / 20) * 60 - 270);
    Text* text = UiFactory::CreateText(canvas, "Counter", "", at, {56, 40}, 12);
    GameObject* go = text->gameObject();
    // Of every four: a sliding number, a countdown, and two currency displays.
    switch (i % 4) {
      case 0: sliding.push_back(go->AddComponent<SlidingNumberCounter>()); break;
      case 1: {
        auto* countdown = go->AddComponent<TimeUntil>();
        countdown->targetDay = i % 7;
        countdown->hour = 5;
        countdowns.push_back(countdown);
        break;
      }
      default:
        go->SetActive(false);
        switch (currencies++ % 4) {
          case 0: go->AddComponent<CommandPowerTextBehaviour>(); break;
          case 1: go->AddComponent<ArenaTicketTextBehaviour>(); break;
          case 2: go->AddComponent<GarnetTextBehaviour>()->totalGarnet = text; break;
          default: go->AddComponent<SilverTextBehaviour>(); break;
        }
        go->SetActive(true);
        break;
    }
  }
  engine.Step();
  uint32_t end = 1;
  for (auto _ : state) {
    end = end % 5000 + 37;
    // One earning a frame: every currency display redraws through the change event.
    if (end % 2 == 0)
      Client::MyInfo::Wallet->EarnSilver(1);
    else
      Client::MyInfo::Wallet->EarnGarnet(1);
    for (SlidingNumberCounter* counter : sliding)
      if (counter->currentNumber == 0) counter->SetToNumber(end);
    for (TimeUntil* countdown : countdowns) {
      int32_t d, h, m, s;
      countdown->GetDHMS(d, h, m, s);
      countdown->text->SetText(std::to_string(d) + ":" + std::to_string(h) + ":" +
                               std::to_string(m) + ":" + std::to_string(s));
    }
    engine.Step();
  }
  state.counters["texts"] = COUNTERS;
  state.counters["currencyDisplays"] = currencies;
  Client::MyInfo::Wallet.reset();
}
BENCHMARK(BM_CounterScreen)->Unit(benchmark::kMicrosecond);

struct MusicFixture {
  testing::TestEngine engine{1.0f / 60};
  AudioSystem audio{std::make_unique<NullAudioOutput>(48000)};
  std::vector<std::unique_ptr<AudioClip>> clips;
  std::vector<std::unique_ptr<Playlist>> playlists;
  MusicPlayer* player = nullptr;

  MusicFixture() {
    QuietLog();
    engine.AddSystem(&audio);
    std::vector<Ref<Playlist>> refs;
    for (const char* name : {"A", "B"}) {
      std::vector<float> tone(2 * 48000 * 10);
      for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.1f * std::sin(0.02f * float(i));
      clips.push_back(std::move(AudioClip::Create(name, 2, 44100, tone)).value());
      auto playlist = std::make_unique<Playlist>();
      playlist->playlistName = name;
      playlist->tracks.push_back({clips.back().get(), true});
      refs.emplace_back(playlist.get());
      playlists.push_back(std::move(playlist));
    }
    PlaylistReader::Load(refs, "Key,Playlist\nA,A\nB,B\n");
    GameObject* go = GameObject::Create(MusicPlayer::OBJECT_NAME);
    go->SetActive(false);
    player = go->AddComponent<MusicPlayer>();
    player->playlist = playlists[0].get();
    go->SetActive(true);
    engine.RunFor(1);
  }
  ~MusicFixture() { PlaylistReader::Reset(); }
  bool Fading() const {
    const AudioSource* other = player->audioSources[1 - player->currentAudioSource].Get();
    return other && other->isPlaying();
  }
};

void BM_MusicOneSource(benchmark::State& state) {
  MusicFixture music;
  for (auto _ : state) music.engine.Step();
}
BENCHMARK(BM_MusicOneSource)->Unit(benchmark::kMicrosecond);

void BM_MusicCrossFade(benchmark::State& state) {
  MusicFixture music;
  bool onA = true;
  int64_t fadingFrames = 0;
  for (auto _ : state) {
    if (!music.Fading()) {
      onA = !onA;
      MusicPlayer::playlistChangeEvent.Invoke(onA ? "A" : "B");
    }
    music.engine.Step();
    fadingFrames += music.Fading() ? 1 : 0;
  }
  state.counters["fading"] =
      benchmark::Counter(static_cast<double>(fadingFrames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MusicCrossFade)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
