#pragma once
// VisibilityListener: a component that wants to know when its object's renderer comes into or
// goes out of every camera's view. Derive a behaviour from it as well:
//
//   class Missile : public engine::Behaviour, public engine::VisibilityListener {
//     void OnBecameInvisible() override { Hide(); }
//   };
//
// The render system calls the listeners of a renderer's object in step 11, after the frame is
// drawn, when the renderer was seen by no camera this frame but was by some camera before
// (OnBecameInvisible), or the other way round (OnBecameVisible). A renderer that is disabled or
// whose object is deactivated stops being visible without a call; shown again, it starts from
// "not visible". Listeners on disabled behaviours are skipped. Without a render system (headless
// tests without one) nothing is seen and nothing is called.

namespace engine {

class VisibilityListener {
 public:
  virtual ~VisibilityListener() = default;
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
};

}  // namespace engine
