#pragma once
// The set-ups the screen benchmarks share: the catalogue loaded on the start scene's surviving
// overlay, the player snapshots they apply, a room of many pieces and maids (and the mansion open
// over it), a session signed in on the stand-in server with the sample seed account, and the
// software renderer offscreen.
//
//   engine::testing::TestEngine engine;
//   benchsupport::Quiet();
//   if (!benchsupport::LoadCatalogue(engine)) ...;      // "Empty" after the start scene
//   auto snapshot = benchsupport::PlayerSnapshot();
//   benchsupport::AddFullRoom(snapshot, 100, 10);
//   Client::MyInfo::ApplySnapshot(snapshot);
//
// Header only: every benchmark program is one source file.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/net/controllers/GameController.h"
#include "client/scene/LoadingCanvasBehaviour.h"
#include "client/scene/SceneZeroBehaviour.h"
#include "client/state/MyInfo.h"
#include "data/catalogue/LoadedData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/scene/SceneFile.h"
#include "engine/testing/Harness.h"

namespace benchsupport {

using Snapshot = Vestrel::Client::Controllers::GameController::Total;

// An object for routines of the benchmark's own (DontDestroyOnLoad keeps it across scenes).
class BenchHost : public engine::Behaviour {
  VESTREL_OBJECT(BenchHost, engine::Behaviour)
};
VESTREL_TYPE(BenchHost) {}

// Errors only in the log, and an in-memory preferences store (each engine has its own).
inline void Quiet() {
  engine::Log::SetMinimumLevel(engine::LogLevel::Error);
  engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
}

// Frames a millisecond apart (the bundles and replies come on other threads) until `done`, for at
// most `seconds` of wall time; whether `done` came true.
inline bool StepUntil(engine::testing::TestEngine& engine, const std::function<bool()>& done,
                      double seconds = 60) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The start scene (its overlay survives), then the empty scene "Empty" instead of the title, and
// the catalogue from the bundles the build packed, loaded on the overlay. Run from the build tree.
inline bool LoadCatalogue(engine::testing::TestEngine& engine) {
  engine::SceneFile::Install();
  engine::SceneManager::RegisterScene("Empty", [](engine::Scene&) { return engine::Ok(); });
  Vestrel::SceneZeroBehaviour::firstScene = "Empty";
  if (!engine::SceneManager::LoadSceneNow(Vestrel::SceneZeroBehaviour::START_SCENE)) return false;
  engine.StepFrames(2);
  Vestrel::LoadedData::bundlesPath =
      (engine::Paths::StreamingAssetsFolder() / "AssetBundles").string();
  Vestrel::LoadingCanvasBehaviour* overlay = Vestrel::LoadingCanvasBehaviour::Find();
  if (!overlay) return false;
  bool loaded = false;
  overlay->StartRoutine(Vestrel::LoadedData::Load([&loaded] { loaded = true; }, nullptr));
  return StepUntil(engine, [&] { return loaded; });
}

// One load of the whole catalogue from nothing, on a fresh engine whose end closes the bundles
// and empties the catalogue again: milliseconds from the start of LoadedData::Load to its
// callback, frames stepped back to back; negative when the load did not finish. `prepare` makes
// the engine's settings (the bundles' folder, the language) before the load.
inline double TimeCatalogueLoad(const std::function<void()>& prepare) {
  engine::testing::TestEngine engine;
  prepare();
  BenchHost* host = engine::GameObject::Create("LoadingCanvasManager")->AddComponent<BenchHost>();
  bool done = false;
  const auto start = std::chrono::steady_clock::now();
  host->StartRoutine(Vestrel::LoadedData::Load([&done] { done = true; }, nullptr));
  while (!done) engine.Step();
  const double elapsed =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return Vestrel::LoadedData::TitleLoadingFinished ? elapsed : -1;
}

// One of the loader's extra bundles (LoadedData::LoadStageBundle, LoadMansionBundle), run on
// `host` (the overlay, or an object of the benchmark's that survives scene loads), until
// `loaded` says it is there.
inline bool LoadBundle(engine::testing::TestEngine& engine, engine::Behaviour& host,
                       engine::Routine routine, const std::function<bool()>& loaded) {
  host.StartRoutine(std::move(routine));
  return StepUntil(engine, loaded);
}

// A player who finished the tutorial, at a pinned server time, owning nothing.
inline Snapshot PlayerSnapshot() {
  Snapshot snapshot;
  snapshot.user.id = 1;
  snapshot.user.name = std::string("Bench");
  snapshot.user.doneTutorial = true;
  snapshot.nowServerTime = engine::DateTime(2026, 1, 2, 0, 0, 0, engine::DateTimeKind::Utc);
  snapshot.nowLocalTime = snapshot.nowServerTime;
  return snapshot;
}

// Rooms 10 ("Full": `pieces` pieces over the floor, which may overlap, and the first `maids` of
// ten owned sample maids living in it) and 11 (empty), replacing the snapshot's rooms. The
// pieces and maids take ids from 1000 and 9000 on, clear of the snapshot's own.
inline void AddFullRoom(Snapshot& snapshot, int pieces, int maids) {
  using namespace Vestrel::Client::Models;
  static const char* const TYPES[] = {
      "FURNITURE_SOFA",      "FURNITURE_BED",   "FURNITURE_BOOKSHELF", "FURNITURE_PIANO",
      "FURNITURE_FLOWERPOT", "FURNITURE_CLOCK", "FURNITURE_PAINTING"};
  static const char* const MAIDS[] = {"MAID_ROVEZOD", "MAID_AKINA", "MAID_BREE", "MAID_YUKI",
                                      "MAID_ELENA",   "MAID_GRACE", "MAID_IGNA", "MAID_LASA",
                                      "MAID_MEI",     "MAID_NERO"};
  Mansion::Room full{10, snapshot.user.id, "Full", {}, {}};
  for (int i = 0; i < pieces; ++i) {
    const int64_t id = 1000 + i;
    snapshot.furnitures.push_back(
        Mansion::Furniture{id, snapshot.user.id, TYPES[i % 7], std::nullopt});
    full.roomFurnitures.push_back(
        Mansion::RoomFurniture{id, 10, id, i % 9 - 4, (i / 9) % 9 - 4, i % 2 == 0});
  }
  for (int i = 0; i < maids && i < 10; ++i) {
    Possessions::Maid maid;
    maid.id = 9000 + i;
    maid.userId = snapshot.user.id;
    maid.type = MAIDS[i];
    maid.passiveLevel = maid.activeLevel = maid.ultimateLevel = 1;
    snapshot.maids.push_back(maid);
    full.roomMaids.push_back(Mansion::RoomMaid{100 + i, 10, maid.id});
  }
  snapshot.rooms = {full, Mansion::Room{11, snapshot.user.id, "Empty", {}, {}}};
}

// The mansion headless: the catalogue (LoadCatalogue) and the mansion bundle, a player with the
// rooms of AddFullRoom(pieces, maids), and the scene "Mansion" open, three frames in. False when
// any of it did not load.
inline bool OpenMansion(engine::testing::TestEngine& engine, int pieces, int maids) {
  Quiet();
  if (!LoadCatalogue(engine)) return false;
  if (!LoadBundle(engine, *Vestrel::LoadingCanvasBehaviour::Find(),
                  Vestrel::LoadedData::LoadMansionBundle(),
                  [] { return Vestrel::LoadedData::mansionBundle != nullptr; }))
    return false;
  Snapshot snapshot = PlayerSnapshot();
  AddFullRoom(snapshot, pieces, maids);
  Vestrel::Client::MyInfo::ApplySnapshot(snapshot);
  if (!engine::SceneManager::LoadSceneNow("Mansion")) return false;
  engine.StepFrames(3);
  return true;
}

// The SDL software renderer in an offscreen window of the client's size, as the engine's render
// system: every Step from here on draws its frame.
inline std::unique_ptr<engine::RenderSystem> SoftwareRenderer() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::SdlRenderBackend::Settings settings;
  settings.software = true;
  auto made = engine::SdlRenderBackend::Create(settings);
  if (!made) {
    engine::Log::Error("bench: no software renderer: " + made.errorMessage());
    return nullptr;
  }
  return std::make_unique<engine::RenderSystem>(std::move(made.value()));
}

}  // namespace benchsupport
