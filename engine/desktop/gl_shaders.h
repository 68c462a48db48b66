// The GLSL of the desktop renderer, written to the subset GLSL ES 3.00 shares with GLSL 3.30.
#pragma once

namespace qv::gl_shaders {

// Meshes, skinned meshes, sprites and particles: toon, unlit and blended, with the inverted-hull outline
// pass selected by uOutlinePass.
extern const char* const kSceneVertex;
extern const char* const kSceneFragment;
// The sky gradient a camera clears to.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The 3D frame drawn at a smaller size, scaled up to the window.
extern const char* const kUpscaleVertex;
extern const char* const kUpscaleFragment;
// 2D draw lists (retained UI, immediate-mode GUI, world canvases).
extern const char* const kCanvasVertex;
extern const char* const kCanvasFragment;

inline constexpr int kMaxLights = 8;

}  // namespace qv::gl_shaders
