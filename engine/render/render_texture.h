// A texture a camera draws into (a mirror's 400x300 picture). Its pixels hold the last drawn picture on
// backends that read it back (the headless software raster); a GPU backend keeps it on the GPU instead.
#pragma once
#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace qv {

class RenderTexture : public Texture {
 public:
  RenderTexture(std::string name, int width, int height, int depthBits = 24);
  static std::shared_ptr<RenderTexture> create(std::string name, int width, int height, int depthBits = 24) {
    return std::make_shared<RenderTexture>(std::move(name), width, height, depthBits);
  }

  int depthBits() const { return depthBits_; }
  // Frames drawn into it so far (a test or a backend can see that the camera rendered).
  uint64_t framesDrawn() const { return framesDrawn_; }

  // --- used by render backends ---
  // Stores a finished picture (the texture keeps its size whatever is handed in) and counts the frame.
  void storePicture(const Image& picture);
  // Counts a frame drawn on the GPU only.
  void countFrame() { ++framesDrawn_; }

 private:
  int depthBits_;
  uint64_t framesDrawn_ = 0;
};

}  // namespace qv
