// The client's entry point: bootstrap only. Until the client has a window it runs headless for a
// few seconds of frames and prints what it did.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Engine.h"
#include "engine/time/Time.h"

namespace {

void PrintUsage() {
  std::printf(
      "usage: vestrel [--frames N]\n"
      "  --frames N   run N frames headless (default 120) and exit\n");
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 120;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--help") == 0) {
      PrintUsage();
      return 0;
    } else {
      PrintUsage();
      return 2;
    }
  }

  engine::Engine engine;
  engine.AddSystem(&engine::HttpClient::Shared());
  engine.AddSystem(&engine::Preferences::Shared());
  engine::PhysicsWorld2D physics;  // steps itself in the fixed step
  engine::SceneFile::Install();     // scenes from the compiled-in resources
  engine::SceneManager::RegisterScene("Title", [](engine::Scene&) {
    engine::GameObject::Create("TitleRoot");
    return engine::Ok();
  });
  if (auto loaded = engine::SceneManager::LoadSceneNow("Title"); !loaded) {
    engine::Log::Error(loaded.errorMessage());
    return 1;
  }
  for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60.0f);
  std::printf("vestrel: ran %lld frames headless (%.2f s of game time) in scene \"%s\"\n",
              static_cast<long long>(engine::Time::frameCount()), engine::Time::time(),
              engine::SceneManager::activeSceneName().c_str());
  return 0;
}
