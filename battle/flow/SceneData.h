#pragma once
// The scene-data carriers: what a lobby screen hands to the battle scene it opens. Each is a
// component without behaviour on the scene object named "DataHolder", which survives scene
// changes; a lobby takes the carrier of its mode from the holder (adding it the first time), fills
// it and loads the battle scene, whose stage manager reads it when it starts. One holder carries a
// carrier of each mode at once; a carrier keeps its last values between battles of its mode and is
// overwritten for each new one.
//
//   BattleSceneData& data = SceneData::Carrier<BattleSceneData>();
//   data.stage = stage;
//   ScreenTransition::...LoadScene("Battle");

#include <cstdint>
#include <string>
#include <vector>

#include "data/definitions/ObeliskFloorDataModel.h"
#include "data/definitions/StageDataModel.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vestrel {

// The story battle ("Battle"): the squad in the order of the player's maid list, the stage, and
// whether the stage's story dialogues play.
class BattleSceneData : public engine::Behaviour {
  VESTREL_OBJECT(BattleSceneData, engine::Behaviour)
 public:
  std::vector<std::string> maids;
  engine::Ref<StageDataModel> stage;
  bool replayStory = false;
};

// The arena battle ("Arena"): the squad in the order of the player's maid list.
class ArenaSceneData : public engine::Behaviour {
  VESTREL_OBJECT(ArenaSceneData, engine::Behaviour)
 public:
  std::vector<std::string> myTeam;
};

// The obelisk battle ("Obelisk"): the squad in pick order and the floor.
class ObeliskSceneData : public engine::Behaviour {
  VESTREL_OBJECT(ObeliskSceneData, engine::Behaviour)
 public:
  std::vector<std::string> maids;
  engine::Ref<ObeliskFloorDataModel> floor;
};

// The test battle scene: a squad with a level per maid, and the stage (scene data).
class TestBattleSceneData : public engine::Behaviour {
  VESTREL_OBJECT(TestBattleSceneData, engine::Behaviour)
 public:
  std::vector<std::string> maids;
  std::vector<uint32_t> levels;  // the level of the maid at the same position
  engine::Ref<StageDataModel> stage;
};

class SceneData {
 public:
  static constexpr const char* HOLDER_NAME = "DataHolder";

  // The holder object, made when there is none; marked to survive scene changes either way.
  static engine::GameObject* Holder();
  // The holder's carrier of type T, added when it has none yet.
  template <typename T>
  static T& Carrier() {
    engine::GameObject* holder = Holder();
    T* carrier = holder->GetComponent<T>();
    return carrier ? *carrier : *holder->AddComponent<T>();
  }
};

}  // namespace Vestrel
