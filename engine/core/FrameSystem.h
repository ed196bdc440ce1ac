#pragma once
// A low-level service that takes part in the frame (HTTP, input, physics, animation, rendering,
// audio, preferences). The engine calls each registered system at its step of Engine::Tick:
//   2 PollNetwork, 3 ProcessInput, 5 FixedStep (after the FixedUpdate calls of that step),
//   8 AdvanceAnimation, 11 Render, then EndOfFrame (after the render and any scene load).
// Systems are called in the order they were added. They never see game classes.

namespace engine {

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void PollNetwork() {}
  virtual void ProcessInput() {}
  virtual void FixedStep(float fixedDeltaTime) {}
  virtual void AdvanceAnimation() {}
  virtual void Render() {}
  virtual void EndOfFrame() {}
};

}  // namespace engine
