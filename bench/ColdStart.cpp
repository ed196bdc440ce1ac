// Cold start to the lobby, headless, against the stand-in server: milliseconds from the load of the
// start scene to the lobby's first frame, the way a returning player starts the client: the title,
// the sign-in with the stored refresh token (the re-authentication scene and back), the
// catalogue behind the progress bar and the game-start snapshot, the touch on "touch to start"
// once the prompt shows, and the transition to the lobby. Beside it, the catalogue load alone
// (from nothing, on an engine of its own). Goal: the cold start within 1.5x of the catalogue load.
//
// Every iteration starts from nothing: a fresh engine (empty catalogue, no scene), no access
// token, a preferences store holding only the account's sign-in entries. Frames are stepped back
// to back (frames of 1/60 s: the transition's half second of real time is 30 frames), so the time
// is the work of the start, not its animations. The account (made from the sample seed account,
// tutorial finished) is signed in once before.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "bench/BenchWorlds.h"
#include "client/auth/SignInSupport.h"
#include "client/net/AuthConstants.h"
#include "client/net/Request.h"
#include "client/net/controllers/UserController.h"
#include "client/scene/SceneZeroBehaviour.h"
#include "client/state/MyInfo.h"
#include "client/title/TitleLoader.h"
#include "client/util/DataStore.h"
#include "data/catalogue/LoadedData.h"
#include "devserver/DevServer.h"
#include "devserver/SeedAccount.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Crypto.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneFile.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"

namespace {

using Clock = std::chrono::steady_clock;
using Vestrel::LoadedData;
using Vestrel::Client::SignInSupport;
using Vestrel::Client::Utils::DataStore;
using Vestrel::Client::Utils::Request;

// The server and the account's sign-in entries, carried from one start to the next (every
// sign-in hands out a new refresh token).
struct Account {
  std::unique_ptr<devserver::DevServer> server;
  std::string platformUserId = "bench-" + engine::crypto::NewUuid();
  std::string refreshToken;
};

// The settings of one engine: the server's address, the bundles' folder, the sign-in entries.
void Prepare(const Account& account) {
  benchsupport::Quiet();
  engine::Settings::Global().Set(engine::build::SERVER_URL_SETTING, account.server->Url());
  engine::Settings::Global().Set(engine::build::STORAGE_URL_SETTING, account.server->Url());
  LoadedData::bundlesPath = (engine::Paths::StreamingAssetsFolder() / "AssetBundles").string();
  if (!account.refreshToken.empty()) {
    DataStore::SetString(SignInSupport::REFRESH_TOKEN_KEY, account.refreshToken);
    DataStore::SetString(SignInSupport::PLATFORM_USER_ID_KEY, account.platformUserId);
    DataStore::SetString(SignInSupport::GUEST_KEY, "True");
  }
  Request::accessToken.reset();
  Vestrel::Client::MyInfo::Reset();
}

// The first sign-in of the account (a guest), for its refresh token.
bool SignUp(Account& account) {
  engine::testing::TestEngine engine;
  engine::HttpClient client;
  engine.AddSystem(&client);
  Request::SetHttpClient(&client);
  Prepare(account);
  auto* host = engine::GameObject::Create("Host")->AddComponent<benchsupport::BenchHost>();
  std::optional<bool> signedIn;
  Vestrel::Client::Models::RequestTokenInfo guest;
  guest.grantType = std::string(VestrelServer::Common::Constants::GrantTypes::PlatformAuthCode);
  guest.platformUserId = account.platformUserId;
  guest.guest = true;
  host->StartRoutine(Vestrel::Client::Controllers::UserController::Auth(
      guest,
      [&](const Vestrel::Client::Models::RequestTokenResult& tokens) {
        account.refreshToken = tokens.refreshToken;
        signedIn = !account.refreshToken.empty();
      },
      [&](const Vestrel::Client::Utils::RequestError&) { signedIn = false; }));
  benchsupport::StepUntil(
      engine, [&] { return signedIn.has_value(); }, 30);
  Request::SetHttpClient(nullptr);
  return signedIn.value_or(false);
}

Account* TheAccount() {
  static Account* account = [] {
    auto* a = new Account();
    devserver::Options options;
    engine::Result<devserver::json> seed =
        devserver::ReadSeedAccount(devserver::DefaultSeedAccountPath());
    if (!seed) return static_cast<Account*>(nullptr);
    options.seedAccount = seed.value();
    a->server = std::make_unique<devserver::DevServer>(options);
    if (!a->server->Start() || !SignUp(*a)) return static_cast<Account*>(nullptr);
    return a;
  }();
  return account;
}

// One start: milliseconds to the lobby's first frame, and to the touch prompt; negative when the
// lobby was not reached within a minute.
struct Start {
  double lobbyMs = -1;
  double promptMs = -1;
};

Start OneStart(Account& account) {
  engine::testing::TestEngine engine(1.0f / 60.0f);
  engine::HttpClient client;
  engine.AddSystem(&client);
  Request::SetHttpClient(&client);
  Prepare(account);
  engine::SceneFile::Install();
  Vestrel::SceneZeroBehaviour::firstScene = Vestrel::SceneZeroBehaviour::TITLE_SCENE;
  Start result;
  const Clock::time_point start = Clock::now();
  const Clock::time_point limit = start + std::chrono::seconds(60);
  auto since = [&] {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  engine::Ref<Vestrel::Client::TitleLoader> title;
  if (engine::SceneManager::LoadSceneNow(Vestrel::SceneZeroBehaviour::START_SCENE)) {
    while (Clock::now() < limit) {
      engine.Step();
      if (engine::SceneManager::activeSceneName() == "Lobby") {
        engine.Step();  // the lobby's components start: its panels are built
        result.lobbyMs = since();
        break;
      }
      // The title's loader, looked up once per title scene (a search of every object between
      // every two frames was a tenth of the measured time).
      if (result.promptMs < 0 && !title.Get() &&
          engine::SceneManager::activeSceneName() == Vestrel::SceneZeroBehaviour::TITLE_SCENE)
        title = engine::FindObjectOfType<Vestrel::Client::TitleLoader>();
      if (result.promptMs < 0 && title.Get()) {
        engine::Button* button = title->button.Get();
        if (button && button->interactable()) {
          result.promptMs = since();
          title->TitleButtonClicked();
        }
      }
      std::this_thread::yield();  // the replies and bundles come on other threads
    }
  }
  account.refreshToken = DataStore::GetString(SignInSupport::REFRESH_TOKEN_KEY, "");
  Request::SetHttpClient(nullptr);
  return result;
}

void BM_ColdStartToLobby(benchmark::State& state) {
  Account* account = TheAccount();
  if (!account) return state.SkipWithError("the stand-in server or the sign-up failed");
  double prompt = 0, total = 0;
  for (auto _ : state) {
    const Start start = OneStart(*account);
    if (start.lobbyMs < 0) return state.SkipWithError("the lobby was not reached");
    state.SetIterationTime(start.lobbyMs / 1000.0);
    prompt += start.promptMs;
    total += start.lobbyMs;
  }
  // The catalogue load alone, as the title's progress bar runs it, best of three.
  double catalogue = 1e9;
  for (int i = 0; i < 3; ++i) {
    const double load = benchsupport::TimeCatalogueLoad([&] { Prepare(*account); });
    if (load >= 0) catalogue = std::min(catalogue, load);
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["prompt_ms"] = prompt / iterations;
  state.counters["catalogue_ms"] = catalogue;
  state.counters["x_catalogue"] = total / iterations / catalogue;
}
BENCHMARK(BM_ColdStartToLobby)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
