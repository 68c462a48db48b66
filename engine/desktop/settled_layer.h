// Which solid things have settled: a renderer whose look (its place, mesh, materials, textures, property
// block, and the camera and lights of the pass) has not changed for a number of frames is drawn once into a
// layer that every later frame copies in, and only what still moves is drawn each frame. The depth buffer
// makes the two sets' order irrelevant for opaque surfaces, so the picture is the same as drawing everything.
// On a software rasteriser that turns a room's wall, floor and furniture (most of the screen's pixels) into
// one copy a frame.
//
// This is the bookkeeping only (no GL): the renderer hands in a signature per solid renderer each frame and
// gets back whether it belongs to the layer, and a key that changes whenever the layer must be drawn again.
#pragma once
#include <cstddef>
#include <bit>
#include <cstdint>
#include <unordered_map>

namespace qv {

class SettledSet {
 public:
  // Frames a renderer must stay unchanged before it joins the layer: a thing that moves now and then (a
  // tapped toy, a switched background) is left out while it moves rather than redrawing the layer each frame.
  static constexpr int kSettleFrames = 12;

  // With `mostFrames` above `settleFrames`, a thing that changes again soon after joining the layer (a level
  // that ticks down every few frames) must stay unchanged twice as long the next time, up to `mostFrames`, so
  // that it stops drawing the layer again twice a tick; one that stayed long enough starts afresh.
  explicit SettledSet(int settleFrames = kSettleFrames, int mostFrames = 0)
      : settleFrames_(settleFrames), mostFrames_(mostFrames) {}

  // Starts a frame of the pass whose camera, lights and settings hash to `pass`.
  void beginFrame(uint64_t pass);
  // Whether this renderer, whose look hashes to `signature`, is drawn from the layer this frame. A signature
  // of 0 never settles (particles, things showing a live camera picture).
  bool settled(const void* renderer, uint64_t signature) { return settled(std::bit_cast<uintptr_t>(renderer), signature); }
  // The same for anything else with a lasting id (a UI item).
  bool settled(uint64_t id, uint64_t signature);
  // Forgets renderers not seen this frame (destroyed, hidden, culled): the next key differs if they were in.
  void endFrame();

  // Changes whenever the layer's content would: the pass and every settled renderer with its signature, in
  // the order they were asked about.
  uint64_t key() const { return key_; }
  size_t settledCount() const { return count_; }

 private:
  struct Track {
    uint64_t signature = 0;
    int stableFrames = 0;
    uint64_t seen = 0;
    int need = 0;  // frames unchanged before it joins
  };
  int settleFrames_, mostFrames_;
  std::unordered_map<uint64_t, Track> tracks_;
  uint64_t frame_ = 0, key_ = 0;
  size_t count_ = 0;
};

// Mixes a value into a running 64-bit hash (FNV-1a over the value's bytes would do; this is quicker).
inline uint64_t mixHash(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xBF58476D1CE4E5B9ull;
}

}  // namespace qv
