// A small CPU triangle rasteriser for the headless backend: clip-space triangles with near-plane clipping,
// a depth buffer, face culling, perspective-correct texture coordinates and alpha blending.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/color.h"
#include "engine/render/image.h"
#include "engine/render/material.h"

namespace qv {

class Texture;

class SoftwareRasterizer {
 public:
  struct Vertex {
    glm::vec4 clip{0.0f};
    glm::vec2 uv{0.0f};
    Color color = colors::white;  // lit vertex colour, interpolated across the triangle
  };
  struct Shading {
    const Texture* texture = nullptr;
    glm::mat2 uvRotation{1.0f};   // about (0.5, 0.5), before the scale and offset
    glm::vec4 uvST{1, 1, 0, 0};   // scale.xy, offset.xy
    CullMode cull = CullMode::Back;
    bool blend = false;           // alpha blending, no depth writes
  };

  // Draws into `target` within `viewport` (pixels, from the bottom-left). The depth buffer is kept between
  // calls while the target size stays the same.
  void begin(Image& target, const PixelRect& viewport);
  void clearColor(Color c);
  // A vertical gradient over the viewport (a plain sky).
  void clearGradient(Color bottom, Color top);
  void clearDepth();
  void drawTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Shading& s);
  size_t trianglesDrawn() const { return drawn_; }

 private:
  struct ScreenVertex {
    glm::vec2 p;      // pixels
    float z;          // NDC depth
    float invW;
    glm::vec2 uvW;    // uv / w
    Color colorW;     // colour / w
  };
  void rasterize(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const Shading& s);
  ScreenVertex toScreen(const Vertex& v) const;
  Color shade(const Shading& s, glm::vec2 uv, const Color& vertexColor) const;

  Image* target_ = nullptr;
  PixelRect viewport_;
  std::vector<float> depth_;
  size_t drawn_ = 0;
};

}  // namespace qv
