// Change counters for meshes, textures, materials and property blocks. Each object's counter starts where no
// other object's has been, so an (address, revision) pair names one state of one object even after the object
// is gone and another has taken its address (the desktop renderer's caches rely on it).
#pragma once
#include <atomic>
#include <cstdint>

namespace qv {

inline uint64_t firstRevision() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed) << 24 | 1;  // 16 million changes an object apart
}

}  // namespace qv
