// Shader sources. The lighting follows the shading rules of render_backend.h, so the headless raster and the
// window agree on what is lit; the window adds smooth band edges, a soft rim light and outlines.
#include "engine/desktop/gl_shaders.h"

namespace qv::gl_shaders {

// The lighting is split between the stages. Per vertex: each light's N.L and its falloff, the rim factor, and
// the sum of the lights past the fourth (smoothly, without bands). Per pixel: the toon bands of the first four
// lights from their interpolated N.L, so the band edges stay crisp while a pixel costs a few vector operations
// (a software rasteriser spends most of a frame in the fragment stage). The BUMP variant lights per pixel.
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
uniform float uOutlineWidth;  // pixels
uniform vec2 uViewport;       // pixels
uniform vec3 uEye;
uniform float uRim;
uniform int uLightCount;
uniform vec4 uLightPos[8];     // xyz position, w type: 0 directional, 1 point, 2 spot
uniform vec4 uLightDir[8];     // xyz direction it shines along, w range
uniform vec4 uLightColor[8];   // rgb colour times intensity
uniform vec2 uLightCone[8];    // cos of the outer and inner half angles

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vNdl;     // N.L of the first four lights
out vec4 vFalloff; // and how much of each reaches the vertex
out vec3 vExtra;   // the other lights, already summed
out float vRim;

float falloff(int i, vec3 p) {
  float type = uLightPos[i].w;
  if (type < 0.5) return 1.0;
  vec3 d = p - uLightPos[i].xyz;
  float dist = length(d);
  float t = min(dist / uLightDir[i].w, 1.0);
  float f = (1.0 - t * t);
  f *= f;
  if (type > 1.5) {
    float c = dot(d / max(dist, 1e-6), uLightDir[i].xyz);
    float outer = uLightCone[i].x, inner = uLightCone[i].y;
    f *= clamp((c - outer) / max(inner - outer, 1e-4), 0.0, 1.0);
  }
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
  vNormal = n;
  vUv = (uUvRotation * (aUv - vec2(0.5)) + vec2(0.5)) * uUvST.xy + uUvST.zw;
  vColor = aColor;
  vNdl = vec4(-1.0);
  vFalloff = vec4(0.0);
  vExtra = vec3(0.0);
  vRim = 0.0;
#ifdef LIT
  for (int i = 0; i < 8; ++i) {
    if (i >= uLightCount) break;
    vec3 toLight = uLightPos[i].w < 0.5 ? -uLightDir[i].xyz : uLightPos[i].xyz - world.xyz;
    float ndl = dot(n, normalize(toLight));
    float f = falloff(i, world.xyz);
    if (i < 4) {
      vNdl[i] = ndl;
      vFalloff[i] = f;
    } else {
      vExtra += uLightColor[i].rgb * f * clamp(ndl * 2.0, 0.0, 1.0);
    }
  }
  vRim = smoothstep(0.6, 1.0, 1.0 - max(dot(n, normalize(uEye - world.xyz)), 0.0)) * uRim;
#endif
}
)";

// Variants: OUTLINE (one colour), LIT (toon bands, rim) and BUMP (LIT with a normal map); none is unlit.
// No discard anywhere: it would turn off early depth testing, which software rasterisers lean on.
const char* const kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vNdl;
in vec4 vFalloff;
in vec3 vExtra;
in float vRim;

uniform sampler2D uMainTex;
uniform sampler2D uBumpMap;
uniform vec4 uColor;
uniform vec4 uOutlineColor;
uniform vec3 uAmbient;
uniform vec4 uLightPos[8];
uniform vec4 uLightDir[8];
uniform vec4 uLightColor[8];

layout(location = 0) out vec4 fragColor;

#ifdef BUMP
vec3 bumped(vec3 n, vec3 p, vec2 uv) {
  // A tangent frame from screen derivatives: our meshes carry no tangents.
  vec3 dp1 = dFdx(p), dp2 = dFdy(p);
  vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
  vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
  vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
  vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
  float m = max(max(dot(t, t), dot(b, b)), 1e-20);
  float inv = inversesqrt(m);
  vec3 mapN = texture(uBumpMap, uv).xyz * 2.0 - 1.0;
  return normalize(mat3(t * inv, b * inv, n) * mapN);
}
#endif

void main() {
#ifdef OUTLINE
  fragColor = uOutlineColor;
#else
  vec4 base = uColor * vColor * texture(uMainTex, vUv);
#ifdef LIT
  vec4 ndl = vNdl;
#ifdef BUMP
  vec3 n = bumped(normalize(gl_FrontFacing ? vNormal : -vNormal), vWorld, vUv);
  for (int i = 0; i < 4; ++i) {
    vec3 toLight = uLightPos[i].w < 0.5 ? -uLightDir[i].xyz : uLightPos[i].xyz - vWorld;
    ndl[i] = vFalloff[i] > 0.0 ? dot(n, normalize(toLight)) : -1.0;
  }
#else
  if (!gl_FrontFacing) ndl = -ndl;
#endif
  // Two toon bands over the ambient (full above 0.4, 0.55 above 0), with edges one pixel soft.
  vec4 w = max(fwidth(ndl), vec4(1e-3));
  vec4 band = 0.55 * smoothstep(-w, w, ndl) + 0.45 * smoothstep(0.4 - w, 0.4 + w, ndl);
  vec4 k = band * vFalloff;
  vec3 light = uAmbient + vExtra + uLightColor[0].rgb * k.x + uLightColor[1].rgb * k.y + uLightColor[2].rgb * k.z +
               uLightColor[3].rgb * k.w;
  light = min(light, vec3(1.5));
  fragColor = vec4(base.rgb * light + vec3(1.0, 0.96, 0.98) * vRim * base.a, base.a);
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
out vec3 vColour;
void main() {
  // One triangle over the whole viewport; its top vertex lies at twice the viewport's height.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vColour = mix(uHorizon, uTop, p.y * 0.5 + 0.5);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vColour;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColour, 1.0); }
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

const char* const kCanvasFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace qv::gl_shaders
