// The part every backend shares: a screen capture made from a read-back.
#include "engine/render/render_backend.h"

namespace qv {

bool RenderBackend::capture(const std::filesystem::path& path, glm::ivec2 screenSize, std::string* error) {
  Image shot = readPixels({0, 0, screenSize.x, screenSize.y});
  if (shot.empty()) {
    if (error) *error = "the screen is empty";
    return false;
  }
  shot.makeOpaque();
  return shot.savePng(path, false, error);
}

}  // namespace qv
