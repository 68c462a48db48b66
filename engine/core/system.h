// An engine system (physics, animation, audio, UI, rendering...) hooked into fixed points of the frame.
#pragma once

namespace qv {

class Engine;
class Scene;

class System {
 public:
  virtual ~System() = default;
  virtual void sceneLoading(Scene&) {}     // the scene exists, before its builder adds objects
  virtual void sceneLoaded(Scene&) {}      // after the scene's start steps
  virtual void sceneUnloading(Scene&) {}   // before its objects are destroyed
  virtual void beginFrame() {}             // input has been sampled
  virtual void fixedStep(float /*dt*/) {}  // after the behaviours' fixedUpdate of this step
  virtual void animate(float /*dt*/) {}    // after routines and delayed calls
  virtual void gui() {}                    // the GUI passes, after lateUpdate
  virtual void endOfFrame() {}             // after end-of-frame routines: drawing, screen capture
  virtual void pauseChanged(bool /*paused*/) {}
};

}  // namespace qv
