// The game's models, made by the scripts in art/ (Blender, headless) and built into the game from their
// committed glTF binaries in art/models/, so playing and testing need no Blender. Each is read once.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/model/gltf_model.h"

namespace game {

struct ModelFile {
  std::string_view name;  // the script's name: art/<name>.py made art/models/<name>.glb
  std::span<const uint8_t> bytes;
};

// Every model built in, in a fixed order.
std::vector<ModelFile> builtInModels();
// The heroine, read on first use; the process keeps it. Throws std::runtime_error when the built-in file cannot
// be read (a broken build: the art test catches it first).
std::shared_ptr<const qv::GltfModel> heroineModel();

}  // namespace game
