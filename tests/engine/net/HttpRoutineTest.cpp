/*
 * Runs a coroutine that sends an HTTP request to a loopback server and checks in which frame it
 * resumes, or that it never does. A test starts Fetch on a Screen, steps the engine by hand and
 * reads the outcome from trace, which Fetch fills through a pointer. The frame loop resumes a
 * waiting routine, so tests poll with StepUntil instead of blocking.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LoopbackHttpServer.h"

namespace engine {
namespace {

using testing::LoopbackHttpServer;
using testing::ScriptedReply;

class Screen : public Behaviour {
  VESTREL_OBJECT(Screen, Behaviour)
};
VESTREL_TYPE(Screen) {}

// What a screen's request routine does: send, wait on the frame loop, look at the reply.
Routine Fetch(HttpClient* client, std::string url, Ref<Object> owner,
              std::vector<std::string>* trace) {
  std::shared_ptr<HttpRequest> request = client->Send({.url = std::move(url), .owner = owner});
  co_await WaitFor(*request);
  // The frame number tells a test when the routine resumed: a failure without a body in frame 12
  // reads "failed:@12".
  trace->push_back(
      Str(request->succeeded() ? "ok:" : "failed:", request->body(), "@", Time::frameCount()));
}

class HttpRoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.running()) << server.startError();
    engine.AddSystem(&client);
  }
  // Frames with a little real time between them, so the server's replies can arrive.
  bool StepUntil(const std::function<bool()>& done) {
    // Bounded at 5000 rounds of at least 1 ms, so a missing reply returns false instead of
    // hanging.
    for (int i = 0; i < 5000 && !done(); ++i) {
      engine.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  LoopbackHttpServer server;
  testing::TestEngine engine;
  HttpClient client;
  GameObject* go = GameObject::Create("Screen");
  Screen* screen = go->AddComponent<Screen>();
  std::vector<std::string> trace;
};

TEST_F(HttpRoutineTest, ARoutineWaitsForTheReplyOnTheFrameLoop) {
  server.Route("GET", "/api/Game/Start", ScriptedReply{.body = "snapshot"});
  screen->StartRoutine(Fetch(&client, server.Url("/api/Game/Start"), Ref<Object>(screen), &trace));
  EXPECT_TRUE(trace.empty());
  ASSERT_TRUE(StepUntil([&] { return !trace.empty(); }));
  EXPECT_TRUE(trace[0].starts_with("ok:snapshot@")) << trace[0];
}

TEST_F(HttpRoutineTest, OfflineFailsInTheFrameTheRoutineStarts) {
  client.SetReachability([](const std::string&) { return false; });
  engine.Step();
  screen->StartRoutine(Fetch(&client, server.Url("/api/Game/Start"), Ref<Object>(screen), &trace));
  // No step lies between the start and this line, so a match shows the routine ran to its end
  // inside StartRoutine.
  EXPECT_EQ(trace, std::vector<std::string>{Str("failed:@", Time::frameCount())});
  EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(HttpRoutineTest, DestroyingTheScreenStopsItsRoutineAndItsRequest) {
  server.Route("GET", "/slow", ScriptedReply{.body = "late", .delaySeconds = 0.2});
  screen->StartRoutine(Fetch(&client, server.Url("/slow"), Ref<Object>(screen), &trace));
  // Waits until the server has the request, so the screen is destroyed while the reply is still
  // pending.
  ASSERT_TRUE(StepUntil([&] { return server.RequestCount() == 1; }));
  Destroy(go);
  engine.Step();  // destroy flush
  ASSERT_TRUE(StepUntil([&] { return client.InFlightCount() == 0; }));
  // 300 ms outlasts the 0.2 s reply delay; the frames after it would let a surviving routine write
  // its line.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  engine.StepFrames(3);
  EXPECT_TRUE(trace.empty());
}

}  // namespace
}  // namespace engine
