// Shader sources. The lighting follows the shading rules of render_backend.h, so the headless raster and the
// window agree on what is lit; the window adds smooth band edges, a soft rim light and outlines.
#include "engine/desktop/gl_shaders.h"

namespace qv::gl_shaders {

// One source, built in variants (see GlSceneRenderer): TEX samples the main texture; LIT adds the toon
// lighting of DIRS directional lights and POSITIONALS point and spot lights (numbers fixed per variant, so the
// loops unroll); BUMP lights everything per pixel through a normal map; OUTLINE draws the inverted hull in
// one colour. A software rasteriser spends most of a frame in the
// fragment stage and runs both sides of every branch there, so what a surface does not need is compiled out.
//
// Directional lights: N.L per vertex (it only changes with the normal), the toon bands per pixel from the
// interpolated value, so band edges stay crisp for a few vector operations a pixel. Point and spot lights
// change across a flat wall, so they are lit per pixel (four at most; the rest, and directional lights past
// the fourth, are summed smoothly per vertex). No discard anywhere: it would turn off early depth testing.
const char* const kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat2 uUvRotation;
uniform vec4 uUvST;
uniform vec4 uColor;
uniform float uOutlineWidth;  // pixels
uniform vec2 uViewport;       // pixels
uniform vec3 uEye;
uniform float uRim;
uniform vec3 uAmbient;
uniform vec4 uDir[8];          // the direction each directional light shines along
uniform vec4 uDirColor[8];     // rgb colour times intensity
uniform vec4 uPos[8];          // xyz position, w type: 1 point, 2 spot
uniform vec4 uPosDir[8];       // xyz direction a spot shines along, w 1 / range squared
uniform vec4 uPosColor[8];
uniform vec2 uPosCone[8];      // the spot's cone as scale and offset of cos(angle): 0 at the rim, 1 inside

// Few varyings: a software rasteriser interpolates every one of them at every pixel.
out vec3 vWorld;
out vec4 vNormalRim;  // the normal, and the rim light's strength
out vec2 vUv;
out vec4 vTint;       // the material's colour times the vertex colour
out vec4 vNdl;        // N.L of the first four directional lights
out vec3 vLight;      // the ambient plus the lights summed per vertex

float falloff(int i, vec3 p) {
  vec3 d = p - uPos[i].xyz;
  float t2 = min(dot(d, d) * uPosDir[i].w, 1.0);
  float f = (1.0 - t2) * (1.0 - t2);
  if (uPos[i].w > 1.5) f *= clamp(dot(normalize(d), uPosDir[i].xyz) * uPosCone[i].x + uPosCone[i].y, 0.0, 1.0);
  return f;
}

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 n = normalize(uNormalMatrix * aNormal);
  vec4 clip = uViewProj * world;
#ifdef OUTLINE
  // Push the hull out along the normal's direction on screen by a fixed number of pixels.
  vec4 ahead = uViewProj * (world + vec4(n * 0.01, 0.0));
  vec2 d = ahead.xy / max(ahead.w, 1e-5) - clip.xy / max(clip.w, 1e-5);
  float len = length(d);
  if (len > 1e-7) clip.xy += (d / len) * (2.0 * uOutlineWidth / uViewport) * clip.w;
#endif
  gl_Position = clip;
  vWorld = world.xyz;
  vUv = (uUvRotation * (aUv - vec2(0.5)) + vec2(0.5)) * uUvST.xy + uUvST.zw;
  vTint = uColor * aColor;
  vNdl = vec4(-1.0);
  vLight = uAmbient;
  float rim = 0.0;
#if defined(LIT) && !defined(BUMP)
  for (int i = 0; i < DIRS; ++i) {
    float ndl = dot(n, -uDir[i].xyz);
    if (i < 4) vNdl[i] = ndl;
    else vLight += uDirColor[i].rgb * 0.65 * clamp(ndl * 2.0, 0.0, 1.0);
  }
  for (int i = 4; i < POSITIONALS; ++i) {
    float ndl = dot(n, normalize(uPos[i].xyz - world.xyz));
    vLight += uPosColor[i].rgb * falloff(i, world.xyz) * 0.65 * clamp(ndl * 2.0, 0.0, 1.0);
  }
#endif
#ifdef LIT
  rim = smoothstep(0.6, 1.0, 1.0 - max(dot(n, normalize(uEye - world.xyz)), 0.0)) * uRim;
#endif
  vNormalRim = vec4(n, rim);
}
)";

const char* const kSceneFragment = R"(
in vec3 vWorld;
in vec4 vNormalRim;
in vec2 vUv;
in vec4 vTint;
in vec4 vNdl;
in vec3 vLight;

uniform sampler2D uMainTex;
uniform sampler2D uBumpMap;
uniform vec4 uOutlineColor;
// How steep the band edges are (1 / their width in N.L): about a pixel wide for an object of the size it has
// on screen. A per-pixel derivative would be exact but costs as much as a texture sample on a software GPU.
uniform float uBandSharpness;
uniform vec4 uDir[8];
uniform vec4 uDirColor[8];
uniform vec4 uPos[8];
uniform vec4 uPosDir[8];
uniform vec4 uPosColor[8];
uniform vec2 uPosCone[8];
uniform float uFlipY;  // -1 when the picture is drawn upside down: screen derivatives along y change sign

layout(location = 0) out vec4 fragColor;

#ifdef BUMP
vec3 bumped(vec3 n, vec3 p, vec2 uv) {
  // A tangent frame from screen derivatives: our meshes carry no tangents.
  vec3 dp1 = dFdx(p), dp2 = dFdy(p) * uFlipY;
  vec2 duv1 = dFdx(uv), duv2 = dFdy(uv) * uFlipY;
  vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
  vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
  vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
  float m = max(max(dot(t, t), dot(b, b)), 1e-20);
  float inv = inversesqrt(m);
  vec3 mapN = texture(uBumpMap, uv).xyz * 2.0 - 1.0;
  return normalize(mat3(t * inv, b * inv, n) * mapN);
}
#endif

#ifdef LIT
// Two toon bands over the ambient, as the headless raster has them: 0.65 above N.L 0.4, 0.3 above 0. The
// edges are ramps 1 / `sharp` wide, about a pixel; clamped ramps cost less than smoothstep. No divisions or
// square roots per pixel where a multiply will do: they are the slow instructions of a software rasteriser.
float band(float ndl, float sharp) {
  return 0.3 * clamp(ndl * sharp + 0.5, 0.0, 1.0) + 0.35 * clamp((ndl - 0.4) * sharp + 0.5, 0.0, 1.0);
}

// A point or spot light at this pixel: its band times its falloff.
float positional(int i, vec3 n, vec3 p) {
  vec3 d = uPos[i].xyz - p;
  float d2 = max(dot(d, d), 1e-12);
  vec3 l = d * inversesqrt(d2);
  float t2 = min(d2 * uPosDir[i].w, 1.0);
  float f = (1.0 - t2) * (1.0 - t2);
  if (uPos[i].w > 1.5) f *= clamp(dot(-l, uPosDir[i].xyz) * uPosCone[i].x + uPosCone[i].y, 0.0, 1.0);
  return band(dot(n, l), 30.0) * f;
}
#endif

void main() {
#ifdef OUTLINE
  fragColor = uOutlineColor;
#else
#ifdef TEX
  vec4 base = vTint * texture(uMainTex, vUv);
#else
  vec4 base = vTint;
#endif
#ifdef LIT
  vec3 light = vLight;
#ifdef BUMP
  vec3 n = bumped(normalize(gl_FrontFacing ? vNormalRim.xyz : -vNormalRim.xyz), vWorld, vUv);
  for (int i = 0; i < DIRS; ++i) light += uDirColor[i].rgb * band(dot(n, -uDir[i].xyz), 30.0);
  for (int i = 0; i < POSITIONALS; ++i) light += uPosColor[i].rgb * positional(i, n, vWorld);
#else
#if DIRS > 0
  vec4 ndl = gl_FrontFacing ? vNdl : -vNdl;
  for (int i = 0; i < DIRS && i < 4; ++i) light += uDirColor[i].rgb * band(ndl[i], uBandSharpness);
#endif
#if POSITIONALS > 0
  vec3 n = normalize(gl_FrontFacing ? vNormalRim.xyz : -vNormalRim.xyz);
  for (int i = 0; i < POSITIONALS && i < 4; ++i) light += uPosColor[i].rgb * positional(i, n, vWorld);
#endif
#endif
  // The toon ramp: the light's brightness, at most 1, so the lit band shows the surface's own colour (a pale
  // swatch cannot clip to white), times half the light's tint (a bluish ambient would grey the shade). The
  // shade keeps the surface's hue: its weaker channels darken a little more than its strongest one, so
  // shaded skin stays warm. The rim lightens towards white without reaching it.
  float lum = max(dot(light, vec3(0.3, 0.59, 0.11)), 0.004);
  float level = min(lum, 1.0);
  vec3 tint = mix(vec3(1.0), light * (1.0 / lum), 0.5);
  vec3 hue = base.rgb * (1.0 / max(max(base.r, base.g), max(base.b, 0.004)));
  vec3 shaded = base.rgb * (level * tint) * mix(vec3(1.0), hue, (1.0 - level) * 1.5);
  fragColor = vec4(mix(shaded, vec3(1.0, 0.97, 0.96), vNormalRim.w * 0.6 * base.a), base.a);
#else
  fragColor = base;
#endif
#endif
}
)";

// A gradient from the horizon colour at the bottom of the viewport to the top colour, interpolated between
// the vertices: the cheapest full-screen pass there is.
const char* const kSkyVertex = R"(
uniform vec3 uHorizon;
uniform vec3 uTop;
uniform float uFlipY;  // -1 in a picture drawn upside down
out vec3 vColour;
void main() {
  // One triangle over the whole viewport; its top vertex lies at twice the viewport's height.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vColour = mix(uHorizon, uTop, p.y * 0.5 + 0.5);
  gl_Position = vec4(p.x, p.y * uFlipY, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vColour;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColour, 1.0); }
)";

// The 3D drawn at a smaller size, scaled up to the window (sharp bilinear): each window pixel takes the nearest
// texel, blended with its neighbour only within a window pixel of their border. Edges stay crisp instead of
// the blur of plain bilinear, and without the staircase of nearest, for one texture read a pixel. The picture
// was drawn upside down, so the window's top row reads its first row.
const char* const kUpscaleVertex = R"(
uniform vec2 uSource;  // the picture's size in texels
out vec2 vTexel;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vTexel = vec2(p.x, 1.0 - p.y) * uSource;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUpscaleFragment = R"(
in vec2 vTexel;
uniform sampler2D uFrame;
uniform vec2 uInvSource;
uniform float uSharp;  // window pixels a texel
layout(location = 0) out vec4 fragColor;
void main() {
  vec2 t = vTexel - 0.5;
  vec2 i = floor(t);
  vec2 f = clamp((t - i - 0.5) * uSharp + 0.5, 0.0, 1.0);
  fragColor = vec4(texture(uFrame, (i + f + 0.5) * uInvSource).rgb, 1.0);
}
)";

const char* const kCanvasVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// TEXTURED for pictures and glyphs; without it, plain shapes in their vertex colours.
const char* const kCanvasFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef TEXTURED
  fragColor = vColor * texture(uTexture, vUv);
#else
  fragColor = vColor;
#endif
}
)";

}  // namespace qv::gl_shaders
