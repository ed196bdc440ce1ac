// Requests per second of the client's request layer against the stand-in server on loopback,
// one at a time and eight in flight, beside a plain libcurl loop doing the same requests (the
// floor: what the transport and the server cost without the frame loop, routines and decoding).
// Every request is the signed-in GET of the gacha announcement, decoded as its record.
//
// The floor waits the way the request layer does: one multi handle, moved along by
// curl_multi_perform once per "frame" and never blocked in a poll, so the two differ only in
// what the layer adds. Each iteration runs one batch of each, back to back, so a busy machine
// slows both alike; the reported time is the request layer's, and the counter "ratio" is its
// total time over the floor's (goal: 1.2 or less).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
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
  }
  ~CurlGet() {
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

// The floor: `inFlight` transfers on one multi handle, moved along like HttpClient::PollNetwork
// does it (perform, then collect the finished ones), as often as the loop comes round.
struct CurlFloor {
  CURLM* multi = curl_multi_init();
  std::vector<std::unique_ptr<CurlGet>> gets;
  CurlFloor(const Rig& rig, int inFlight) {
    for (int i = 0; i < inFlight; ++i) gets.push_back(std::make_unique<CurlGet>(rig));
  }
  ~CurlFloor() {
    gets.clear();
    curl_multi_cleanup(multi);
  }
  // One batch; false when a transfer failed.
  bool Run() {
    for (auto& get : gets) {
      get->body.clear();
      curl_multi_add_handle(multi, get->easy);
    }
    size_t done = 0;
    bool ok = true;
    while (done < gets.size()) {
      int running = 0;
      curl_multi_perform(multi, &running);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        ok &= message->data.result == CURLE_OK;
        curl_multi_remove_handle(multi, message->easy_handle);
        ++done;
      }
    }
    return ok;
  }
};

// One batch through the request layer, frames as fast as they come; false when one failed.
bool RunLayer(Rig& rig, int inFlight) {
  int done = 0;
  int failures = 0;
  for (int i = 0; i < inFlight; ++i)
    rig.host->StartRoutine(
        GameController::GachaNoti([&](const GameController::GachaNotiResult&) { ++done; },
                                  [&](const Utils::RequestError&) {
                                    ++done;
                                    ++failures;
                                  }));
  while (done < inFlight) rig.engine.Step();
  return failures == 0;
}

void LayerOverFloor(benchmark::State& state, int inFlight) {
  Rig& rig = TheRig();
  if (!rig.ready) {
    state.SkipWithError("the stand-in server did not start or sign in");
    return;
  }
  using Clock = std::chrono::steady_clock;
  CurlFloor floor(rig, inFlight);
  double layerSeconds = 0;
  double floorSeconds = 0;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    bool floorOk = floor.Run();
    Clock::time_point t1 = Clock::now();
    bool layerOk = RunLayer(rig, inFlight);
    Clock::time_point t2 = Clock::now();
    if (!floorOk || !layerOk) {
      state.SkipWithError(floorOk ? "requests failed" : "curl failed");
      return;
    }
    double layer = std::chrono::duration<double>(t2 - t1).count();
    floorSeconds += std::chrono::duration<double>(t1 - t0).count();
    layerSeconds += layer;
    state.SetIterationTime(layer);
  }
  state.SetItemsProcessed(state.iterations() * inFlight);
  state.counters["ratio"] = floorSeconds > 0 ? layerSeconds / floorSeconds : 0;
  state.counters["floor_per_s"] =
      floorSeconds > 0 ? static_cast<double>(state.iterations() * inFlight) / floorSeconds : 0;
}

void BM_RequestLayerSequential(benchmark::State& state) { LayerOverFloor(state, 1); }
void BM_RequestLayerEightInFlight(benchmark::State& state) { LayerOverFloor(state, IN_FLIGHT); }

BENCHMARK(BM_RequestLayerSequential)->UseManualTime();
BENCHMARK(BM_RequestLayerEightInFlight)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
