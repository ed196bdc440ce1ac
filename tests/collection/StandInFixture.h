#pragma once
// A collection test signed in to the stand-in server over loopback HTTP: the sample content's
// catalogue is loaded (it also fills the checker tables the stand-in pays by), the seeded account
// is served, a guest signs in and the caches hold its snapshot. `Base` is the screen fixture the
// test builds on (CollectionTest or one derived from it, with `engine` and `StepUntil`).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/net/AuthConstants.h"
#include "client/net/Request.h"
#include "client/net/controllers/GameController.h"
#include "client/net/controllers/UserController.h"
#include "devserver/DevServer.h"
#include "devserver/SeedAccount.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Settings.h"
#include "tests/collection/CollectionFixture.h"

namespace collectiontest {

// Runs the sign-in and snapshot routines; kept across scene loads.
class StandInHost : public engine::Behaviour {
  VESTREL_OBJECT(StandInHost, engine::Behaviour)
};

template <typename Base>
class SignedInOnStandIn : public Base {
 protected:
  explicit SignedInOnStandIn(std::string guestId) : guestId_(std::move(guestId)) {}

  void SetUp() override {
    Base::SetUp();
    if (::testing::Test::HasFatalFailure()) return;
    this->engine.AddSystem(client.get());
    Client::Utils::Request::SetHttpClient(client.get());
    host = GameObject::Create("Host")->AddComponent<StandInHost>();
    engine::DontDestroyOnLoad(host->gameObject());
    LoadedData::bundlesPath =
        (std::filesystem::path(VESTREL_BINARY_DIR) / "StreamingAssets" / "AssetBundles").string();
    bool loaded = false;
    host->StartRoutine(LoadedData::Load([&loaded] { loaded = true; }, nullptr));
    ASSERT_TRUE(this->StepUntil([&] { return loaded; }, 120));
    engine::Result<devserver::Options> options = devserver::SeededOptions();
    ASSERT_TRUE(options) << options.errorMessage();
    server = std::make_unique<devserver::DevServer>(options.value());
    engine::Result<int> port = server->Start();
    ASSERT_TRUE(port) << port.errorMessage();
    engine::Settings::Global().Set(engine::build::SERVER_URL_SETTING, server->Url());
    engine::Settings::Global().Set(engine::build::STORAGE_URL_SETTING, server->Url());

    Client::Models::RequestTokenInfo info;
    info.grantType = VestrelServer::Common::Constants::GrantTypes::PlatformAuthCode;
    info.platformUserId = guestId_;
    info.guest = true;
    bool signedIn = false;
    host->StartRoutine(Client::Controllers::UserController::Auth(
        info,
        [&](const Client::Models::RequestTokenResult& token) {
          Client::Utils::Request::accessToken = token.accessToken;
          signedIn = true;
        },
        nullptr));
    ASSERT_TRUE(this->StepUntil([&] { return signedIn; }));
    MyInfo::ApplySnapshot(Snapshot());
    ASSERT_TRUE(MyInfo::Inventory && MyInfo::MyMaids);
  }

  void TearDown() override {
    this->engine.RemoveSystem(client.get());
    Client::Utils::Request::SetHttpClient(nullptr);
    client.reset();
    Client::Utils::Request::accessToken.reset();
    engine::Settings::Global().Unset(engine::build::SERVER_URL_SETTING);
    engine::Settings::Global().Unset(engine::build::STORAGE_URL_SETTING);
    Base::TearDown();
  }

  // The account as the server has it now.
  Client::Controllers::GameController::Total Snapshot() {
    Client::Controllers::GameController::Total total;
    bool done = false;
    host->StartRoutine(Client::Controllers::GameController::Start(
        [&](const Client::Controllers::GameController::Total& t) {
          total = t;
          done = true;
        },
        [&](const Client::Utils::RequestError&) { done = true; }));
    EXPECT_TRUE(this->StepUntil([&] { return done; }));
    return total;
  }

  std::unique_ptr<engine::HttpClient> client = std::make_unique<engine::HttpClient>();
  std::unique_ptr<devserver::DevServer> server;
  StandInHost* host = nullptr;

 private:
  std::string guestId_;
};

}  // namespace collectiontest
