// The render system: registration, the frame plan, particles, captures and read-backs.
#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/headless_render_backend.h"
#include "engine/render/light.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/renderer.h"

namespace qv {

namespace {

// Keeps lists of registered components, which it does not own, and turns them into pictures
// through a backend. Components enter and leave through add() and remove(); drawFrame() then asks
// for the cameras in order, and the backend can query visibleRenderers() and activeLights() for
// each. Captures queue up in requestCapture() until endOfFrame() draws and writes them, while
// readPixels() may draw earlier. The drawing_ flag and the number of the last drawn frame tie
// these paths together. The two list helpers make repeated adds and removes harmless.
template <class T>
void addOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void removeFrom(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<RenderBackend> backend, RenderSettings settings)
    : engine_(engine), backend_(std::move(backend)), settings_(std::move(settings)) {
  // Together with setBackend() this keeps backend_ from being null, which the drawing code relies
  // on.
  if (!backend_) backend_ = std::make_unique<HeadlessRenderBackend>();
}

RenderSystem::~RenderSystem() {
  // Components that outlive the system must not call back into it.
  for (Camera* c : cameras_) c->detachFromSystem();
  for (Renderer* r : renderers_) r->detachFromSystem();
  for (Light* l : lights_) l->detachFromSystem();
}

void RenderSystem::setBackend(std::unique_ptr<RenderBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<HeadlessRenderBackend>();
}

// At least 1 x 1, so callers may divide by the size.
glm::ivec2 RenderSystem::screenSize() const { return glm::max(engine_.input().screenSize(), glm::ivec2(1)); }

void RenderSystem::add(Camera& c) { addOnce(cameras_, &c); }
void RenderSystem::remove(Camera& c) { removeFrom(cameras_, &c); }
void RenderSystem::add(Light& l) { addOnce(lights_, &l); }
void RenderSystem::remove(Light& l) { removeFrom(lights_, &l); }

void RenderSystem::add(Renderer& r) {
  addOnce(renderers_, &r);
  // An emitter sits in both lists: renderers_ for drawing, emitters_ for its simulation step.
  if (r.kind() == RendererKind::Particles) addOnce(emitters_, static_cast<ParticleEmitter*>(&r));
}

void RenderSystem::remove(Renderer& r) {
  removeFrom(renderers_, &r);
  // Called from destructors too, where kind() is no longer safe: look the pointer up by address only.
  emitters_.erase(std::remove_if(emitters_.begin(), emitters_.end(),
                                 [&r](ParticleEmitter* e) { return static_cast<Renderer*>(e) == &r; }),
                  emitters_.end());
}

std::vector<Camera*> RenderSystem::camerasInDrawOrder() const {
  std::vector<Camera*> out;
  for (Camera* c : cameras_)
    if (c->isActiveAndEnabled()) out.push_back(c);
  // Sorting a filtered copy leaves the registration order untouched; stability keeps cameras of
  // equal depth in that order.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  return out;
}

int RenderSystem::renderQueue(const Renderer& r) {
  // A shared material decides the queue; the renderer's kind matters only without one.
  if (const auto& m = r.sharedMaterial()) return m->renderQueue();
  bool blended = r.kind() == RendererKind::Sprite || r.kind() == RendererKind::Particles;
  return blended ? Material::kQueueTransparent : Material::kQueueGeometry;
}

int RenderSystem::sortingLayerOrder(std::string_view layer) const {
  for (size_t i = 0; i < settings_.sortingLayers.size(); ++i)
    if (settings_.sortingLayers[i] == layer) return static_cast<int>(i);
  // Also the index of the first layer, so an unknown name sorts along with it.
  return 0;
}

std::vector<Renderer*> RenderSystem::visibleRenderers(const Camera& camera) const {
  struct Entry {
    Renderer* r;
    int queue, layer, order;
    float distance;
  };
  glm::vec3 eye = camera.transform().position();
  std::vector<Entry> opaque, blended;
  for (Renderer* r : renderers_) {
    if (!r->isActiveAndEnabled() || !camera.seesLayer(r->layer())) continue;
    // Sort keys are worked out once per renderer, so the comparisons need no further calls or
    // layer searches.
    Entry e{r, renderQueue(*r), sortingLayerOrder(r->sortingLayer()), r->sortingOrder(),
            glm::distance(eye, r->transform().position())};
    (e.queue >= Material::kQueueFirstTransparent ? blended : opaque).push_back(e);
  }
  // Opaque entries compare by queue alone; equal ones stay in registration order.
  std::stable_sort(opaque.begin(), opaque.end(), [](const Entry& a, const Entry& b) { return a.queue < b.queue; });
  std::stable_sort(blended.begin(), blended.end(), [](const Entry& a, const Entry& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    // Farther first, so nearer surfaces blend over those behind. Distance counts only when queue,
    // layer and order are equal.
    return a.distance > b.distance;
  });
  std::vector<Renderer*> out;
  out.reserve(opaque.size() + blended.size());
  for (const Entry& e : opaque) out.push_back(e.r);
  for (const Entry& e : blended) out.push_back(e.r);
  return out;
}

std::vector<Light*> RenderSystem::activeLights() const {
  std::vector<Light*> out;
  for (Light* l : lights_)
    if (l->isActiveAndEnabled() && l->intensity() > 0.0f) out.push_back(l);
  return out;
}

void RenderSystem::animate(float dt) {
  std::vector<ParticleEmitter*> list = emitters_;  // a step never adds emitters, but stay safe
  for (ParticleEmitter* e : list)
    if (e->gameObject().activeInHierarchy()) e->simulate(dt);
}

void RenderSystem::drawFrame() {
  // A rendered hook that calls back in here returns at once instead of starting a frame inside a
  // frame.
  if (drawing_) return;
  drawing_ = true;
  backend_->beginFrame(*this);
  // The list is a copy made before the first camera, so cameras registered by a hook wait for the
  // next draw.
  for (Camera* c : camerasInDrawOrder()) {
    backend_->drawCamera(*this, *c);
    if (c->onRendered()) c->onRendered()(*c, *this);
  }
  backend_->endFrame(*this);
  drawing_ = false;
  ++framesDrawn_;
  // Lets readPixels() reuse this picture for the rest of the engine frame.
  drawnInFrame_ = engine_.time().frameCount;
}

Image RenderSystem::readPixels(const PixelRect& rect) {
  // Inside a hook the current camera's picture is read as it stands. Otherwise the first read in
  // an engine frame draws, and a second one reuses the result.
  if (!drawing_ && drawnInFrame_ != engine_.time().frameCount) drawFrame();
  return backend_->readPixels(rect);
}

void RenderSystem::requestCapture(std::filesystem::path path, CaptureDone done) {
  if (path.empty()) {
    engine_.log().line("screen capture: no file name given");
    // Reported immediately, before this function returns; accepted requests hear back from
    // writeCaptures().
    if (done) done(false, "no file name given");
    return;
  }
  if (path.is_relative()) path = engine_.platform().dataDir() / path;
  captures_.push_back({std::move(path), std::move(done)});
}

void RenderSystem::endOfFrame() {
  // Draws again even if readPixels() already did, so a capture shows the state at the end of the
  // frame.
  if (backend_->drawsEveryFrame() || settings_.drawEveryFrame || !captures_.empty()) drawFrame();
  writeCaptures();
}

void RenderSystem::writeCaptures() {
  std::vector<PendingCapture> due;
  // Emptying the queue first lets a done callback request another capture without changing the
  // list being walked; that one waits for the next endOfFrame().
  due.swap(captures_);
  for (const PendingCapture& c : due) {
    std::string error;
    bool written = backend_->capture(c.path, screenSize(), &error);
    if (written)
      engine_.log().line("screen captured to " + c.path.string());
    else
      engine_.log().line("screen capture to " + c.path.string() + " failed: " + error);
    // Called for failures too, and one failed file does not stop the rest.
    if (c.done) c.done(written, error);
  }
}

}  // namespace qv
