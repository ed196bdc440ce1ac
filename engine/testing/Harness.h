#pragma once
// engine::testing: a headless engine with a fixed clock for tests. No window, no devices.
//
//   engine::testing::TestEngine engine;          // becomes Engine::Current()
//   auto* go = engine::GameObject::Create("Unit");
//   engine.Step();                               // one frame of `frameDelta` seconds
//   engine.RunFor(1.5f);                         // frames until 1.5 s of real time have passed
//   engine.RunUntil([&] { return done; });       // false when maxFrames ran out first

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::testing {

class TestEngine : public Engine {
 public:
  explicit TestEngine(float frameDelta = 0.02f) : frameDelta_(frameDelta) {}

  float frameDelta() const { return frameDelta_; }
  void SetFrameDelta(float seconds) { frameDelta_ = seconds; }

  void Step() { Tick(frameDelta_); }
  void Step(float realDelta) { Tick(realDelta); }
  void StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
  }
  // Runs whole frames until at least `seconds` of real time have passed.
  void RunFor(float seconds) {
    double end = clocks().realtime + seconds - CLOCK_SLACK;
    while (clocks().realtime < end) Step();
  }
  // Runs frames until `done` returns true (checked before each frame); false if it never did.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 10000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

 private:
  float frameDelta_;
};

}  // namespace engine::testing
