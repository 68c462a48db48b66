// PNG reading and writing for Image, through Debian's stb headers (compiled here, private to this file).
#include "engine/render/image.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>  // Required for: stbi_write_png_to_func
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>  // Required for: stbi_load_from_memory

namespace qv {

namespace {

void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::vector<uint8_t> Image::encodePng(bool withAlpha) const {
  std::vector<uint8_t> out;
  if (empty()) return out;
  int channels = withAlpha ? 4 : 3;
  // Our rows are bottom first; PNG wants the top row first.
  std::vector<uint8_t> rows(static_cast<size_t>(width_) * height_ * channels);
  size_t k = 0;
  for (int y = height_ - 1; y >= 0; --y)
    for (int x = 0; x < width_; ++x) {
      Rgba8 p = pixels_[static_cast<size_t>(y) * width_ + x];
      rows[k++] = p.r;
      rows[k++] = p.g;
      rows[k++] = p.b;
      if (withAlpha) rows[k++] = p.a;
    }
  stbi_write_png_to_func(appendBytes, &out, width_, height_, channels, rows.data(), width_ * channels);
  return out;
}

bool Image::savePng(const std::filesystem::path& path, bool withAlpha, std::string* error) const {
  if (empty()) {
    setError(error, "cannot write an empty image to " + path.string());
    return false;
  }
  std::vector<uint8_t> bytes = encodePng(withAlpha);
  if (bytes.empty()) {
    setError(error, "PNG encoding failed for " + path.string());
    return false;
  }
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // Written beside the target and renamed, so a crash never leaves half a picture under the real name.
  std::filesystem::path tmp = path;
  tmp += ".part";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) {
      setError(error, "cannot open " + path.string() + " for writing");
      return false;
    }
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f.flush()) {
      setError(error, "writing " + path.string() + " failed");
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    setError(error, "cannot move the picture into " + path.string() + ": " + ec.message());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

namespace {

// Walks the chunk list before stb sees it: a chunk claiming more bytes than the file holds would make stb
// grow its buffer towards that size (up to 2 GiB) before it notices the data is missing.
bool chunksFit(const std::vector<uint8_t>& bytes, std::string* why) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    *why = "not a PNG file";
    return false;
  }
  size_t at = 8;
  while (at + 8 <= bytes.size()) {
    uint64_t length = (uint64_t{bytes[at]} << 24) | (uint64_t{bytes[at + 1]} << 16) | (uint64_t{bytes[at + 2]} << 8) |
                      uint64_t{bytes[at + 3]};
    if (length > bytes.size() - at - 8) {
      *why = "a chunk runs past the end of the file";
      return false;
    }
    if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) return true;
    at += 12 + length;  // length, type, data, CRC
  }
  *why = "the file ends before its last chunk";
  return false;
}

}  // namespace

bool Image::decodePng(const std::vector<uint8_t>& bytes, std::string* error) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    setError(error, "no PNG data");
    return false;
  }
  std::string why;
  if (!chunksFit(bytes, &why)) {
    setError(error, "not a readable PNG: " + why);
    return false;
  }
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n) || w <= 0 || h <= 0 ||
      w > kMaxSide || h > kMaxSide) {
    setError(error, "PNG size out of range");
    return false;
  }
  // zlib inflates at most about 1032 to 1, and every row holds a filter byte and at least one bit a pixel:
  // a header claiming more than the data can hold would only make stb allocate for nothing.
  const uint64_t leastRaw = static_cast<uint64_t>(h) * (1 + (static_cast<uint64_t>(w) + 7) / 8);
  if (leastRaw > 1032 * static_cast<uint64_t>(bytes.size()) + 1024) {
    setError(error, "not a readable PNG: its size is more than its data can hold");
    return false;
  }
  stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!data) {
    const char* reason = stbi_failure_reason();  // stb leaves it unset for some failures
    setError(error, std::string("not a readable PNG: ") + (reason ? reason : "bad image data"));
    return false;
  }
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    stbi_image_free(data);
    setError(error, "PNG size out of range");
    return false;
  }
  Image loaded(w, h);
  for (int y = 0; y < h; ++y)
    std::memcpy(&loaded.pixels_[static_cast<size_t>(h - 1 - y) * w], data + static_cast<size_t>(y) * w * 4,
                static_cast<size_t>(w) * 4);
  stbi_image_free(data);
  *this = std::move(loaded);
  return true;
}

bool Image::loadPng(const std::filesystem::path& path, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    setError(error, "cannot open " + path.string());
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (!decodePng(bytes, error)) {
    if (error) *error = path.string() + ": " + *error;
    return false;
  }
  return true;
}

}  // namespace qv
