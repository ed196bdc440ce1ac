#pragma once
// The story battle on the null renderer against the stand-in server: a seeded stand-in account
// signed in as a guest, its snapshot applied, the sample content's catalogue and stage bundle
// loaded from the built bundles, the compiled-in scene files, and the persistent data folder in a
// temporary folder of the test's own. OpenBattle fills the story carrier and loads "Battle";
// OpenArena and OpenObelisk do the same for "Arena" and "Obelisk".

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/ArenaStageManager.h"
#include "battle/flow/BattleLogger.h"
#include "battle/flow/ObeliskStageManager.h"
#include "battle/flow/PVEStageManager.h"
#include "devserver/DevServer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/testing/Harness.h"
#include "tests/data/RecordingAlertBoxCreator.h"

namespace flowtest {

// Runs the loading routines of the fixture.
class Runner : public engine::Behaviour {
  VESTREL_OBJECT(Runner, engine::Behaviour)
};

class BattleFlowWorld : public ::testing::Test {
 protected:
  static constexpr const char* ROVEZOD = "MAID_ROVEZOD_NAME";
  static constexpr const char* AKINA = "MAID_AKINA_NAME";

  void SetUp() override;
  void TearDown() override;
  // What a fixture changes of the stand-in's options before it opens (its battle drop, say).
  virtual void ChangeStandIn(devserver::Options&) {}

  // Fills the carrier (squad, stage) and loads the scene "Battle"; the manager, or null.
  Vestrel::PVEStageManager* OpenBattle(const std::vector<std::string>& squad,
                                       Vestrel::StageDataModel* stage);
  Vestrel::StageDataModel* Stage(const std::string& name);
  // Fills the arena carrier and loads "Arena"; the manager, or null.
  Vestrel::ArenaStageManager* OpenArena(const std::vector<std::string>& team);
  // Fills the obelisk carrier and loads "Obelisk"; one frame runs the manager's start step.
  Vestrel::ObeliskStageManager* OpenObelisk(const std::vector<std::string>& squad,
                                            Vestrel::ObeliskFloorDataModel* floor);
  Vestrel::ObeliskFloorDataModel* Floor(const std::string& name);
  // A private copy of floor `name`, renamed `rename` when given, with `timeLimit` when not 0.
  Vestrel::ObeliskFloorDataModel* FloorCopy(const std::string& name, const std::string& rename,
                                            uint32_t timeLimit);
  // A private stage like `name` with its own wave list.
  Vestrel::StageDataModel* StageWithPhases(const std::string& name,
                                           std::vector<Vestrel::Phase> phases);
  // Frames of the fixed step, a millisecond apart so that the server can answer, until `done`
  // or `limitFrames`.
  bool StepUntil(const std::function<bool()>& done, int limitFrames);
  void StepFrames(int frames);
  // Frames a millisecond apart until `done` or `seconds` of wall time (loading, replies).
  bool WaitUntil(const std::function<bool()>& done, double seconds);
  Vestrel::BattleLogger* Logger();
  std::vector<engine::GameObject*> Children(const std::string& path);
  std::vector<std::string> LogFiles() const;

  std::unique_ptr<engine::testing::TestEngine> engine;
  std::unique_ptr<engine::PhysicsWorld2D> physics;
  std::unique_ptr<engine::HttpClient> client;
  std::unique_ptr<devserver::DevServer> server;
  std::unique_ptr<RecordingAlertBoxCreator> boxes;
  std::unique_ptr<engine::LogCapture> messages;
  std::filesystem::path dataFolder;
  std::vector<std::unique_ptr<Vestrel::StageDataModel>> privateStages;
  std::vector<std::unique_ptr<Vestrel::ObeliskFloorDataModel>> privateFloors;
  int battleStarts = 0;
  int wins = 0;
  int losses = 0;
};

}  // namespace flowtest
