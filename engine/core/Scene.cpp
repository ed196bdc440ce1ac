/*
 * Sets up a scene without objects and destroys its root objects with it, where GameObject is
 * complete.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}

Scene::~Scene() { roots_.clear(); }

}  // namespace engine
