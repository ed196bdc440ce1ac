/*
 * Loads the scene named by firstScene from Awake, so another name must be set before this
 * component is created.
 */
#include "client/scene/SceneZeroBehaviour.h"

#include "engine/core/EngineContext.h"
#include "engine/core/SceneManager.h"

namespace Vestrel {

std::string SceneZeroBehaviour::firstScene = SceneZeroBehaviour::TITLE_SCENE;
VESTREL_ENGINE_STATE(SceneZeroBehaviour::firstScene);

void SceneZeroBehaviour::Awake() { engine::SceneManager::LoadScene(firstScene); }

VESTREL_TYPE(SceneZeroBehaviour) {}

}  // namespace Vestrel
