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

// Every model in art/models, built in (in the order of their names). A new art/<name>.py needs no code here:
// scripts/art writes art/models/<name>.glb and the next build carries it.
std::vector<ModelFile> builtInModels();
// A built-in model by its name, read on first use; the process keeps it. Throws std::runtime_error for a name
// not built in or a file that cannot be read (a broken build: the art test catches both first).
std::shared_ptr<const qv::GltfModel> builtInModel(std::string_view name);
// builtInModel("heroine").
std::shared_ptr<const qv::GltfModel> heroineModel();

}  // namespace game
