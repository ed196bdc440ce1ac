#pragma once
// The frame loop the request layer runs on, for tests: a headless engine that polls an HTTP
// client of the test's own in step 2, a behaviour to own routines, and the server address
// pointed at a loopback server. Each test starts without an access token and with the network
// reachable. The client goes away in TearDown, before the test's servers: its kept-alive
// connections close with it, so a server stops at once instead of waiting them out.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "client/net/Request.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Settings.h"
#include "engine/testing/Harness.h"

namespace Vestrel::Client::Testing {

// Owns the routines of a test.
class RoutineHost : public engine::Behaviour {
  VESTREL_OBJECT(RoutineHost, engine::Behaviour)
};

class NetTest : public ::testing::Test {
 protected:
  NetTest() {
    engine.AddSystem(client.get());
    Utils::Request::SetHttpClient(client.get());
  }
  void TearDown() override { CloseClient(); }
  ~NetTest() override {
    CloseClient();
    engine::Settings::Global().Unset(engine::build::SERVER_URL_SETTING);
    Utils::Request::accessToken.reset();
  }
  void CloseClient() {
    if (!client) return;
    engine.RemoveSystem(client.get());
    Utils::Request::SetHttpClient(nullptr);
    client.reset();
  }

  void PointAt(const std::string& serverUrl) {
    engine::Settings::Global().Set(engine::build::SERVER_URL_SETTING, serverUrl);
  }

  // Runs frames, a millisecond apart so the server's threads can answer, until `done` holds.
  // The limit only keeps a broken test from hanging.
  bool StepUntil(const std::function<bool()>& done, double limitSeconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  engine::testing::TestEngine engine;
  std::unique_ptr<engine::HttpClient> client = std::make_unique<engine::HttpClient>();
  engine::GameObject* hostObject = engine::GameObject::Create("RequestHost");
  RoutineHost* host = hostObject->AddComponent<RoutineHost>();
};

// What one request handed to its handlers.
struct Outcome {
  int callbacks = 0;
  int errors = 0;
  std::string body;
  Utils::RequestError error;
  std::string errorCode;     // error.code()
  std::string errorMessage;  // error.message()

  bool done() const { return callbacks + errors > 0; }
  Utils::Request::TextCallback Text() {
    return [this](const std::string& b) {
      ++callbacks;
      body = b;
    };
  }
  template <typename T>
  Utils::Request::Callback<T> Typed(T* into) {
    return [this, into](const T& reply) {
      ++callbacks;
      *into = reply;
    };
  }
  Utils::Request::ErrorCallback Error() {
    return [this](const Utils::RequestError& e) {
      ++errors;
      error = e;
      errorCode = e.code();
      errorMessage = e.message();
    };
  }
};

}  // namespace Vestrel::Client::Testing
