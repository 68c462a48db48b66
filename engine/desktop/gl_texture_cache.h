// GPU copies of the engine's textures, uploaded again when a texture's revision changes, dropped once the
// texture is gone. Render textures that a camera draws into live on the GPU only: their colour buffer is
// what materials sample.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

namespace qv {

class RenderTexture;
class Texture;

class GlTextureCache {
 public:
  GlTextureCache();
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  // The GL texture for `t`, uploaded if its pixels changed; plain white for null.
  GLuint get(const std::shared_ptr<const Texture>& t);
  GLuint white() const { return white_; }
  GLuint flatNormal() const { return flatNormal_; }

  // A camera's render target: framebuffer and colour texture, made or resized as needed.
  struct Target {
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  const Target& target(const std::shared_ptr<RenderTexture>& rt);
  // Whether a camera draws this texture (its picture can change every frame).
  bool isTarget(const Texture* t) const { return targets_.count(t) != 0; }

  // Frees the copies of textures that no longer exist. Call once a frame.
  void collect();
  size_t size() const { return entries_.size(); }
  size_t uploads() const { return uploads_; }

 private:
  // Keyed by address; the weak pointer tells a texture apart from a later one at the same address.
  struct Entry {
    std::weak_ptr<const Texture> alive;
    GLuint id = 0;
    uint64_t revision = 0;
  };
  struct TargetEntry {
    std::weak_ptr<const RenderTexture> alive;
    Target target;
  };
  void upload(const Texture& t, Entry& e);
  static GLuint solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

  std::unordered_map<const Texture*, Entry> entries_;
  std::unordered_map<const Texture*, TargetEntry> targets_;
  GLuint white_ = 0, flatNormal_ = 0;
  size_t uploads_ = 0;
};

}  // namespace qv
