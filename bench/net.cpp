// Requests per second of the client's request layer against the stand-in server on loopback,
// one at a time and eight in flight, beside a plain libcurl loop doing the same requests (the
// floor: what the transport and the server cost without the frame loop, routines and decoding).
// Every request is the signed-in GET of the gacha announcement, decoded as its record.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

#include "client/net/Request.h"
#include "client/net/controllers/GameController.h"
#include "client/net/controllers/UserController.h"
#include "devserver/DevServer.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/BuildConfig.h"
#include "engine/platform/Settings.h"
#include "engine/testing/Harness.h"

using namespace Vestrel;

namespace {

using namespace Vestrel::Client;
using Controllers::GameController;
using Utils::Request;

class BenchHost : public engine::Behaviour {
  VESTREL_OBJECT(BenchHost, engine::Behaviour)
};
VESTREL_TYPE(BenchHost) {}

constexpr int IN_FLIGHT = 8;

// One stand-in server, one signed-in guest and one frame loop for the whole run.
struct Rig {
  devserver::DevServer server;
  engine::testing::TestEngine engine;
  engine::HttpClient client;
  BenchHost* host = nullptr;
  std::string url;     // the operation's full address
  std::string bearer;  // "Bearer <token>"
  bool ready = false;

  Rig() {
    if (!server.Start().ok()) return;
    engine::Settings::Global().Set(engine::build::SERVER_URL_SETTING, server.Url());
    engine.AddSystem(&client);
    Request::SetHttpClient(&client);
    host = engine::GameObject::Create("BenchHost")->AddComponent<BenchHost>();
    Models::RequestTokenInfo guest;
    guest.grantType = "PLATFORM_AUTH_CODE";
    guest.platformUserId = "bench-guest";
    guest.guest = true;
    bool signedIn = false;
    host->StartRoutine(
        Controllers::UserController::Auth(guest,
                                          [&](const Models::RequestTokenResult& tokens) {
                                            Request::accessToken = tokens.accessToken;
                                            signedIn = true;
                                          },
                                          {}));
    for (int i = 0; i < 1000000 && !signedIn; ++i) engine.Step();
    url = GameController::URL("GachaNoti");
    bearer = "Bearer " + Request::accessToken.value_or("");
    ready = signedIn;
  }
  ~Rig() {
    engine.RemoveSystem(&client);
    Request::SetHttpClient(nullptr);
  }
};

Rig& TheRig() {
  static Rig rig;
  return rig;
}

void RequestLayer(benchmark::State& state, int inFlight) {
  Rig& rig = TheRig();
  if (!rig.ready) {
    state.SkipWithError("the stand-in server did not start or sign in");
    return;
  }
  int failures = 0;
  for (auto _ : state) {
    int done = 0;
    for (int i = 0; i < inFlight; ++i)
      rig.host->StartRoutine(
          GameController::GachaNoti([&](const GameController::GachaNotiResult&) { ++done; },
                                    [&](const std::string&, const std::string&) {
                                      ++done;
                                      ++failures;
                                    }));
    while (done < inFlight) rig.engine.Step();  // frames as fast as they come
  }
  if (failures) state.SkipWithError("requests failed");
  state.SetItemsProcessed(state.iterations() * inFlight);
}

void BM_RequestLayerSequential(benchmark::State& state) { RequestLayer(state, 1); }
void BM_RequestLayerEightInFlight(benchmark::State& state) { RequestLayer(state, IN_FLIGHT); }

size_t Collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// A reusable easy handle for the same GET with the same header, as the floor's unit of work.
struct CurlGet {
  CURL* easy = curl_easy_init();
  curl_slist* headers = nullptr;
  std::string body;
  explicit CurlGet(const Rig& rig) {
    headers = curl_slist_append(headers, ("Authorization: " + rig.bearer).c_str());
    curl_easy_setopt(easy, CURLOPT_URL, rig.url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
  }
  ~CurlGet() {
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

void BM_PlainCurlSequential(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ready) {
    state.SkipWithError("the stand-in server did not start or sign in");
    return;
  }
  CurlGet get(rig);
  for (auto _ : state) {
    get.body.clear();
    if (curl_easy_perform(get.easy) != CURLE_OK) {
      state.SkipWithError("curl failed");
      break;
    }
    benchmark::DoNotOptimize(get.body.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_PlainCurlEightInFlight(benchmark::State& state) {
  Rig& rig = TheRig();
  if (!rig.ready) {
    state.SkipWithError("the stand-in server did not start or sign in");
    return;
  }
  CURLM* multi = curl_multi_init();
  std::vector<std::unique_ptr<CurlGet>> gets;
  for (int i = 0; i < IN_FLIGHT; ++i) gets.push_back(std::make_unique<CurlGet>(rig));
  for (auto _ : state) {
    for (auto& get : gets) {
      get->body.clear();
      curl_multi_add_handle(multi, get->easy);
    }
    int running = IN_FLIGHT;
    while (running > 0) {
      curl_multi_perform(multi, &running);
      if (running) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    for (auto& get : gets) curl_multi_remove_handle(multi, get->easy);
  }
  gets.clear();
  curl_multi_cleanup(multi);
  state.SetItemsProcessed(state.iterations() * IN_FLIGHT);
}

BENCHMARK(BM_RequestLayerSequential)->UseRealTime();
BENCHMARK(BM_RequestLayerEightInFlight)->UseRealTime();
BENCHMARK(BM_PlainCurlSequential)->UseRealTime();
BENCHMARK(BM_PlainCurlEightInFlight)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
