// vestrel_export: runs the static-data exporter headless over a folder of bundle files.
//
//   vestrel_export <bundles folder> <output folder>
//
// Writes "<output folder>/JSON ScriptableObjects/..." (one JSON record per asset). The build runs
// it on the sample bundles and packs the result into the compiled-in resources under
// "TextAssets/". The language whose cartoon bundle is opened is Korean; the preferences stay in
// memory, so a run touches nothing of the player's. Exit code 0 when every record was written,
// 1 when something failed (the reasons are on standard error), 2 for wrong arguments.

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "client/ui/Localizer.h"
#include "data/exporter/ScriptableObjectsJsonCreator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

using namespace Vestrel;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vestrel_export <bundles folder> <output folder>\n");
    return 2;
  }
  engine::Preferences::SetShared(engine::Preferences::OpenInMemory());
  Localizer::SetTableReader([](std::string_view) -> engine::Result<std::string> {
    return std::string("Key\tKorean\tEnglish\tJapanese\n");
  });
  Localizer::SetLanguage(Language::Korean);

  engine::Engine engine;
  ScriptableObjectsJsonCreator::bundlesPath = argv[1];
  engine::GameObject* tool = engine::GameObject::Create("ScriptableObjectsJsonCreator");
  auto* creator = tool->AddComponent<ScriptableObjectsJsonCreator>();
  creator->persistentDataPath = argv[2];

  // Frames until the run ends; the bundle files are read on worker threads meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (!creator->result() && std::chrono::steady_clock::now() < deadline) {
    engine.Tick(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!creator->result()) {
    std::fprintf(stderr, "vestrel_export: the export did not finish\n");
    return 1;
  }
  if (!creator->result()->ok()) {
    std::fprintf(stderr, "vestrel_export: %s\n", creator->result()->errorMessage().c_str());
    return 1;
  }
  return 0;
}
