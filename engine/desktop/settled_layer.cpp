// Settled renderers and the layer's key.
#include "engine/desktop/settled_layer.h"

#include <algorithm>

namespace qv {

void SettledSet::beginFrame(uint64_t pass) {
  ++frame_;
  key_ = mixHash(0x51ED, pass);
  count_ = 0;
}

bool SettledSet::settled(uint64_t id, uint64_t signature) {
  Track& t = tracks_[id];
  if (t.need == 0) t.need = settleFrames_;
  // Ask once per id per frame: a second call finds seen already at frame_ and resets the count.
  if (t.seen + 1 != frame_ || t.signature != signature) {  // changed, or back after a gap
    if (mostFrames_ > settleFrames_ && t.seen + 1 == frame_ && t.stableFrames >= t.need) {
      int inLayer = t.stableFrames - t.need;
      // With needs running from 12 to 48, a change after 30 stable frames spent 18 in the layer,
      // under 48, so need becomes 24; after 60 it returns to 12.
      t.need = inLayer < 4 * t.need ? std::min(2 * t.need, mostFrames_) : settleFrames_;
    }
    t.stableFrames = 0;
  } else {
    ++t.stableFrames;
  }
  t.signature = signature;
  t.seen = frame_;
  if (signature == 0 || t.stableFrames < t.need) return false;
  key_ = mixHash(mixHash(key_, id), signature);
  ++count_;
  return true;
}

void SettledSet::endFrame() {
  std::erase_if(tracks_, [this](const auto& kv) { return kv.second.seen != frame_; });
}

}  // namespace qv
