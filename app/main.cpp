// The client's entry point: bootstrap only. It makes the engine and its services, opens the
// window (or runs headless), and loads the first scene.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/DeveloperStart.h"
#include "client/net/Config.h"
#include "client/scene/SceneZeroBehaviour.h"
#include "client/ui/TemplateAlertBoxCreator.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/FramePacer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

using namespace Vestrel;

namespace {

struct Options {
  bool headless = false;
  int frames = 120;   // headless only
  std::string scene;  // --scene: opened directly once signed in, with the snapshot and catalogue
  std::string screenshot;
  int screenshotFrame = 10;
};

void PrintUsage() {
  std::printf(
      "usage: vestrel [--headless [--frames N]] [--scene NAME]\n"
      "               [--screenshot PATH [--screenshot-frame N]]\n"
      "  --headless           no window: run N frames (default 120) and print what ran\n"
      "  --scene NAME         developer start: sign in a stand-in guest, take the snapshot and\n"
      "                       the catalogue, and open scene NAME instead of the title\n"
      "  --screenshot PATH    save a drawn frame as PNG (after --screenshot-frame frames,\n"
      "                       default 10, of the first scene or of scene NAME) and quit\n");
}

bool ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) {
      options.headless = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      options.frames = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc) {
      options.scene = argv[++i];
    } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      options.screenshot = argv[++i];
    } else if (std::strcmp(argv[i], "--screenshot-frame") == 0 && i + 1 < argc) {
      options.screenshotFrame = std::max(1, std::atoi(argv[++i]));
    } else {
      return false;
    }
  }
  return true;
}

// How long the developer start may take before a screenshot run gives up (real seconds).
constexpr double SCENE_START_LIMIT = 120;

// The screen of the developer start until scene NAME opens: which server it talks to.
engine::Result<void> BuildWaiting(engine::Scene&) {
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->AddComponent<engine::Camera>();
  engine::GameObject* canvas = engine::UiFactory::CreateCanvas("WaitingCanvas");
  engine::Text* server = engine::UiFactory::CreateText(
      canvas, "Server", "server: " + Vestrel::Client::Config::ServerUrl(), {0, 0}, {800, 40}, 20);
  server->SetColor(engine::Color::white());
  server->SetAlignment(engine::TextAnchor::MiddleCenter);
  return engine::Ok();
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArguments(argc, argv, options)) {
    PrintUsage();
    return 2;
  }

  engine::Engine engine;
  engine.AddSystem(&engine::HttpClient::Shared());
  engine.AddSystem(&engine::Preferences::Shared());
  engine::PhysicsWorld2D physics;  // steps itself in the fixed step
  // The mixer: the sound device, or the silent output when none opens (headless machines).
  engine::AudioSystem audio(engine::OpenAudioOutput());
  engine.AddSystem(&audio);
  engine::InputSystem input;
  engine::EventSystem events;
  engine::SceneFile::Install();  // scenes from the compiled-in resources
  AlertBoxCreator::Install(&TemplateAlertBoxCreator::Shared());  // the game's modal boxes

  std::unique_ptr<engine::RenderBackend> backend;
  if (!options.headless) {
    auto window = engine::SdlRenderBackend::Create({});
    if (window) {
      backend = std::move(window.value());
    } else {
      engine::Log::Error("vestrel: no window (" + window.errorMessage() + "); running headless");
      options.headless = true;
    }
  }
  if (!backend) backend = std::make_unique<engine::NullRenderBackend>();
  engine::RenderSystem render(std::move(backend));
  // The screenshot is of the first scene, or of scene NAME once the developer start opened it.
  std::unique_ptr<engine::FrameCapture> capture;
  auto arm = [&] {
    if (!options.screenshot.empty() && !capture)
      capture = std::make_unique<engine::FrameCapture>(options.screenshot, options.screenshotFrame);
  };
  if (options.scene.empty()) {
    arm();
  } else {
    engine::SceneManager::sceneLoaded().Add([&](engine::Scene& scene) {
      if (scene.name() == options.scene) arm();
    });
  }

  // The start scene comes first: it holds the surviving loading overlay and opens the title, whose
  // sign-in watchdog takes the player through "Reauth" (or "Login") and back. With --scene the
  // developer start signs in a stand-in guest itself and opens scene NAME directly.
  using Vestrel::SceneZeroBehaviour;
  if (!options.scene.empty()) {
    engine::SceneManager::RegisterScene("DeveloperStart", BuildWaiting);
    SceneZeroBehaviour::firstScene = "DeveloperStart";
  }
  if (auto loaded = engine::SceneManager::LoadSceneNow(SceneZeroBehaviour::START_SCENE); !loaded) {
    engine::Log::Error(loaded.errorMessage());
    return 1;
  }
  if (!options.scene.empty()) DeveloperStart::Begin(options.scene);

  if (options.headless && options.screenshot.empty()) {
    for (int i = 0; i < options.frames; ++i) engine.Tick(1.0f / 60.0f);
    std::printf("vestrel: ran %lld frames headless (%.2f s of game time) in scene \"%s\"\n",
                static_cast<long long>(engine::Time::frameCount()), engine::Time::time(),
                engine::SceneManager::activeSceneName().c_str());
    return 0;
  }
  engine::FramePacer pacer;
  while (!engine::Screen::closeRequested()) {
    engine.Tick(pacer.WaitForNextFrame());
    if (!options.scene.empty() && !options.screenshot.empty() && !capture &&
        engine::Time::realtimeAsDouble() > SCENE_START_LIMIT) {
      engine::Log::Error("vestrel: scene \"" + options.scene + "\" did not open; no screenshot");
      return 1;
    }
  }
  if (capture && !render.backend().lastCaptureResult()) {
    engine::Log::Error("vestrel: screenshot failed: " +
                       render.backend().lastCaptureResult().errorMessage());
    return 1;
  }
  return 0;
}
