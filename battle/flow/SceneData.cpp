/*
 * Registers the fields of the four carriers by name and supplies the one object they sit on.
 * Carrier in the header calls Holder on every use, so finding, creating and keeping the object all
 * happen in that one place.
 */
#include "battle/flow/SceneData.h"

namespace Vestrel {

engine::GameObject* SceneData::Holder() {
  engine::GameObject* holder = engine::GameObject::Find(HOLDER_NAME);
  if (!holder) holder = engine::GameObject::Create(HOLDER_NAME);
  // Repeated on each call, so a holder that was already placed in a scene is kept as well.
  engine::DontDestroyOnLoad(holder);
  return holder;
}

VESTREL_TYPE(BattleSceneData) {
  type.Field("maids", &BattleSceneData::maids);
  type.Field("stage", &BattleSceneData::stage);
  type.Field("replayStory", &BattleSceneData::replayStory);
}

VESTREL_TYPE(ArenaSceneData) { type.Field("myTeam", &ArenaSceneData::myTeam); }

VESTREL_TYPE(ObeliskSceneData) {
  type.Field("maids", &ObeliskSceneData::maids);
  type.Field("floor", &ObeliskSceneData::floor);
}

VESTREL_TYPE(TestBattleSceneData) {
  type.Field("maids", &TestBattleSceneData::maids);
  type.Field("levels", &TestBattleSceneData::levels);
  type.Field("stage", &TestBattleSceneData::stage);
}

}  // namespace Vestrel
