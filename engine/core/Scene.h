#pragma once
// Scene: a named set of root objects. The engine keeps two running scenes: the active one
// (replaced by SceneManager::LoadScene) and the persistent one, which holds the objects marked
// with DontDestroyOnLoad and is searched first by name lookups.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name, bool persistent = false);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool persistent() const { return persistent_; }
  const std::vector<std::unique_ptr<GameObject>>& rootObjects() const { return roots_; }
  // Objects of a running scene run their hooks. A scene is not running while it is being built
  // by a load (hooks run together when the build is done) or torn down (objects created then are
  // dropped with it).
  bool running() const { return !loading_ && !tearingDown_; }
  bool loading() const { return loading_; }
  bool tearingDown() const { return tearingDown_; }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Lifecycle;
  friend class Engine;
  friend class TreeCopier;

  std::string name_;
  bool persistent_ = false;
  bool loading_ = false;
  bool tearingDown_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
