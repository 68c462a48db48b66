// Texture uploads and render targets.
#include "engine/desktop/gl_texture_cache.h"

#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace qv {

namespace {

GLint wrapMode(TextureWrap w) {
  switch (w) {
    case TextureWrap::Clamp: return GL_CLAMP_TO_EDGE;
    case TextureWrap::Mirror: return GL_MIRRORED_REPEAT;
    case TextureWrap::Repeat: break;
  }
  return GL_REPEAT;
}

void applySampling(const Texture& t) {
  bool mips = t.mipmaps() && t.filter() != TextureFilter::Point;
  GLint mag = t.filter() == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
  GLint min = t.filter() == TextureFilter::Point ? GL_NEAREST
              : !mips                             ? GL_LINEAR
              : t.filter() == TextureFilter::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                        : GL_LINEAR_MIPMAP_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode(t.wrap()));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode(t.wrap()));
}

}  // namespace

GlTextureCache::GlTextureCache() {
  // White is sampled like a painted texture of the library (two mipmap levels, bilinear, repeating): a
  // software driver generates a shader's code once per kind of sampling, and the surfaces drawn with it then
  // share the textured surfaces' code.
  const uint8_t px[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  flatNormal_ = solid(128, 128, 255, 255);
}

GlTextureCache::~GlTextureCache() {
  for (auto& [t, e] : entries_) glDeleteTextures(1, &e.id);
  for (auto& [rt, entry] : targets_) {
    glDeleteFramebuffers(1, &entry.target.framebuffer);
    glDeleteTextures(1, &entry.target.color);
    glDeleteRenderbuffers(1, &entry.target.depth);
  }
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &flatNormal_);
}

GLuint GlTextureCache::solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  GLuint id = 0;
  const uint8_t px[4] = {r, g, b, a};
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return id;
}

GLuint GlTextureCache::get(const std::shared_ptr<const Texture>& t) {
  if (!t) return white_;
  if (auto it = targets_.find(t.get()); it != targets_.end() && !it->second.alive.expired())
    return it->second.target.color;  // drawn on the GPU: sample that
  Entry& e = entries_[t.get()];
  if (e.alive.expired()) {
    e.alive = t;
    e.revision = 0;  // a texture never seen here, even if an old one had the same address
  }
  if (e.id == 0 || e.revision != t->revision()) upload(*t, e);
  return e.id;
}

void GlTextureCache::upload(const Texture& t, Entry& e) {
  const Image& px = t.pixels();
  bool fresh = e.id == 0;
  if (fresh) glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows are stored bottom first, which is where GL starts too.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, px.width(), px.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, px.pixels().data());
  // The smaller levels are made here rather than by glGenerateMipmap: a software rasteriser draws those with
  // a shader it compiles first, a good part of the first frame's time, while halving a picture costs little.
  GLint last = 0;
  if (t.mipmaps() && t.filter() != TextureFilter::Point) {
    Image level = px.halved();
    for (Image smaller; !level.empty(); level = std::move(smaller)) {
      glTexImage2D(GL_TEXTURE_2D, ++last, GL_RGBA8, level.width(), level.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   level.pixels().data());
      if (level.width() == 1 && level.height() == 1) break;
      smaller = level.halved();
    }
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, last);  // levels left from a larger picture are unused
  applySampling(t);
  e.revision = t.revision();
  ++uploads_;
  t.releasePixels();  // the GPU has them now; a painted picture is painted again if the CPU looks
}

const GlTextureCache::Target& GlTextureCache::target(const std::shared_ptr<RenderTexture>& texture) {
  const RenderTexture& rt = *texture;
  TargetEntry& entry = targets_[&rt];
  Target& tg = entry.target;
  if (entry.alive.expired()) entry.alive = texture;
  if (tg.framebuffer && tg.width == rt.width() && tg.height == rt.height()) return tg;
  if (!tg.framebuffer) {
    glGenFramebuffers(1, &tg.framebuffer);
    glGenTextures(1, &tg.color);
    glGenRenderbuffers(1, &tg.depth);
  }
  tg.width = rt.width();
  tg.height = rt.height();
  glBindTexture(GL_TEXTURE_2D, tg.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tg.width, tg.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  applySampling(rt);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);  // no mipmaps are made for it
  glBindRenderbuffer(GL_RENDERBUFFER, tg.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, tg.width, tg.height);
  glBindFramebuffer(GL_FRAMEBUFFER, tg.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tg.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, tg.depth);
  return tg;
}

void GlTextureCache::collect() {
  std::erase_if(entries_, [](auto& kv) {
    bool gone = kv.second.alive.expired();
    if (gone && kv.second.id) glDeleteTextures(1, &kv.second.id);
    return gone;
  });
  std::erase_if(targets_, [](auto& kv) {
    const Target& t = kv.second.target;
    bool gone = kv.second.alive.expired();
    if (gone) {
      glDeleteFramebuffers(1, &t.framebuffer);
      glDeleteTextures(1, &t.color);
      glDeleteRenderbuffers(1, &t.depth);
    }
    return gone;
  });
}

}  // namespace qv
