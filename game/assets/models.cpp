// The built-in models: each .glb is assembled into the library as read-only data (.incbin), so the game ships
// one executable. The build re-reads a model when its file changes (see CMakeLists.txt).
#include "game/assets/models.h"

#include <mutex>
#include <stdexcept>
#include <string>

// QV_MODEL_HEROINE is the .glb's absolute path; QV_MODEL_HEROINE_HASH its hash at configure time, so a changed
// file changes this source and no compiler cache can hand back the old object.
__asm__(".section .rodata\n"
        ".balign 16\n"
        ".global qv_model_heroine\n"
        "qv_model_heroine:\n"
        ".incbin \"" QV_MODEL_HEROINE "\"\n"
        ".global qv_model_heroine_end\n"
        "qv_model_heroine_end:\n"
        ".previous\n");
[[maybe_unused]] static const char* const kHeroineHash = QV_MODEL_HEROINE_HASH;

extern "C" const uint8_t qv_model_heroine[];
extern "C" const uint8_t qv_model_heroine_end[];

namespace game {

std::vector<ModelFile> builtInModels() {
  return {{"heroine", {qv_model_heroine, static_cast<size_t>(qv_model_heroine_end - qv_model_heroine)}}};
}

std::shared_ptr<const qv::GltfModel> heroineModel() {
  static std::once_flag once;
  static std::shared_ptr<const qv::GltfModel> model;
  static std::string error;
  std::call_once(once, [] {
    ModelFile f = builtInModels().front();
    model = qv::GltfModel::fromMemory(f.bytes.data(), f.bytes.size(), &error);
  });
  if (!model) throw std::runtime_error("the built-in heroine model cannot be read: " + error);
  return model;
}

}  // namespace game
