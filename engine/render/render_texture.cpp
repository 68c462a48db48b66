// Render textures: targets of cameras.
#include "engine/render/render_texture.h"

#include <algorithm>

namespace qv {

// Sets up a camera target as a clamped texture without mipmaps, and swaps in each finished picture
// whole, through a fresh image of the texture's own size.
RenderTexture::RenderTexture(std::string name, int width, int height, int depthBits)
    : Texture(std::move(name), width, height, colors::clear), depthBits_(std::clamp(depthBits, 0, 32)) {
  setMipmaps(false);
  setWrap(TextureWrap::Clamp);
}

void RenderTexture::storePicture(const Image& picture) {
  Image copy(width(), height());
  copy.blit(picture, 0, 0);
  setPixels(std::move(copy));
  ++framesDrawn_;
}

}  // namespace qv
