// Shader sources. The lighting follows the shading rules of render_backend.h, so the headless raster and the
// window agree on what is lit; the window adds smooth band edges, a soft rim light and outlines.
#include "engine/desktop/gl_shaders.h"

namespace qv::gl_shaders {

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
uniform int uOutlinePass;
uniform float uOutlineWidth;  // pixels
uniform vec2 uViewport;       // pixels

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 n = normalize(uNormalMatrix * aNormal);
  vec4 clip = uViewProj * world;
  if (uOutlinePass == 1) {
    // Push the hull out along the normal's direction on screen by a fixed number of pixels.
    vec4 ahead = uViewProj * (world + vec4(n * 0.01, 0.0));
    vec2 d = ahead.xy / max(ahead.w, 1e-5) - clip.xy / max(clip.w, 1e-5);
    float len = length(d);
    if (len > 1e-7) clip.xy += (d / len) * (2.0 * uOutlineWidth / uViewport) * clip.w;
  }
  gl_Position = clip;
  vWorld = world.xyz;
  vNormal = n;
  vUv = (uUvRotation * (aUv - vec2(0.5)) + vec2(0.5)) * uUvST.xy + uUvST.zw;
  vColor = aColor;
}
)";

const char* const kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uMainTex;
uniform sampler2D uBumpMap;
uniform int uHasBump;
uniform vec4 uColor;
uniform int uLit;
uniform int uOutlinePass;
uniform vec4 uOutlineColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform float uRim;
uniform int uLightCount;
uniform vec4 uLightPos[8];     // xyz position, w type: 0 directional, 1 point, 2 spot
uniform vec4 uLightDir[8];     // xyz direction it shines along, w range
uniform vec4 uLightColor[8];   // rgb colour times intensity
uniform vec2 uLightCone[8];    // cos of the outer and inner half angles

layout(location = 0) out vec4 fragColor;

vec3 bumped(vec3 n, vec3 p, vec2 uv) {
  // A tangent frame from screen derivatives: our meshes carry no tangents.
  vec3 dp1 = dFdx(p), dp2 = dFdy(p);
  vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
  vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
  vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
  vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
  float m = max(dot(t, t), dot(b, b));
  if (m < 1e-20) return n;
  float inv = inversesqrt(m);
  vec3 mapN = texture(uBumpMap, uv).xyz * 2.0 - 1.0;
  return normalize(mat3(t * inv, b * inv, n) * mapN);
}

float falloff(int i, vec3 p) {
  int type = int(uLightPos[i].w + 0.5);
  if (type == 0) return 1.0;
  vec3 d = p - uLightPos[i].xyz;
  float dist = length(d);
  float range = uLightDir[i].w;
  if (dist >= range) return 0.0;
  float t = dist / range;
  float f = (1.0 - t * t);
  f *= f;
  if (type == 2 && dist > 1e-6) {
    float c = dot(d / dist, uLightDir[i].xyz);
    float outer = uLightCone[i].x, inner = uLightCone[i].y;
    f *= clamp((c - outer) / max(inner - outer, 1e-4), 0.0, 1.0);
  }
  return f;
}

// Two toon bands over the ambient (full above 0.4, 0.55 above 0), with edges one pixel soft.
float band(float ndl) {
  float w = max(fwidth(ndl), 1e-3);
  return 0.55 * smoothstep(-w, w, ndl) + 0.45 * smoothstep(0.4 - w, 0.4 + w, ndl);
}

void main() {
  if (uOutlinePass == 1) {
    fragColor = uOutlineColor;
    return;
  }
  vec4 base = uColor * vColor * texture(uMainTex, vUv);
  if (uLit == 0) {
    if (base.a < 0.004) discard;
    fragColor = base;
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  if (uHasBump == 1) n = bumped(n, vWorld, vUv);
  vec3 light = uAmbient;
  for (int i = 0; i < 8; ++i) {
    if (i >= uLightCount) break;
    int type = int(uLightPos[i].w + 0.5);
    vec3 toLight = type == 0 ? -uLightDir[i].xyz : uLightPos[i].xyz - vWorld;
    float len = length(toLight);
    if (len < 1e-6) continue;
    light += uLightColor[i].rgb * falloff(i, vWorld) * band(dot(n, toLight / len));
  }
  light = min(light, vec3(1.5));
  vec3 v = normalize(uEye - vWorld);
  float rim = smoothstep(0.6, 1.0, 1.0 - max(dot(n, v), 0.0)) * uRim;
  fragColor = vec4(base.rgb * light + vec3(1.0, 0.96, 0.98) * rim * base.a, base.a);
}
)";

const char* const kSkyVertex = R"(
out float vHeight;
void main() {
  // One triangle over the whole viewport.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vHeight = p.y * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in float vHeight;
uniform vec3 uHorizon;
uniform vec3 uTop;
layout(location = 0) out vec4 fragColor;
void main() {
  vec3 c = mix(uHorizon, uTop, clamp(vHeight, 0.0, 1.0));
  // Half a step of noise: pastel gradients band visibly in 8 bits.
  float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
  fragColor = vec4(c + n / 255.0, 1.0);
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

const char* const kCanvasFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace qv::gl_shaders
