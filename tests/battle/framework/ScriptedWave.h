#pragma once
// A scripted wave on a fixed clock and a fixed random source: a grunt, a specter, a test boss and
// an enemy tower against two ranged sample maids, a melee fighter and a summon. The wave-fight
// test compares its log with a golden file; the fixture-fight benchmark times it.

#include <map>
#include <string>
#include <vector>

#include "battle/framework/NurseBehaviour.h"
#include "tests/battle/framework/BattleTestWorld.h"

class ScriptedWave : public BattleTestWorld {
 protected:
  void SetUp() override;
  void TearDown() override;

  template <typename T = Vestrel::NurseBehaviour>
  T* SpawnEnemy(const std::string& name, float x, float y);

  // Spawns the wave and plays it until it is won or lost, at most two minutes of battle time;
  // false when a unit could not be spawned or the battle did not end.
  bool Play();

  // The units' instance ids as the log's names ("left", "boss", ...).
  std::map<int32_t, std::string> names;
  // The boss's skill clips in the order it began them.
  std::vector<std::string> skills;
  int frames = 0;
};
