// The posting limit; keys whose allowance is whole again are forgotten so the map stays small.
#include "server/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
constexpr std::size_t forget_threshold = 10000;
constexpr MicroTime micros_per_second = 1'000'000;
}  // namespace

RateLimiter::RateLimiter(double per_minute, int burst)
    : interval_(per_minute > 0 ? std::max<MicroTime>(1, std::llround(60e6 / per_minute)) : 0),
      tolerance_(interval_ * (std::max(1, burst) - 1)) {}

int RateLimiter::acquire(std::string_view key, MicroTime now) {
    if (interval_ == 0) return 0;
    std::lock_guard lock(mutex_);
    // A sweep is linear, so under a flood of new keys it runs at most once a second.
    if (next_free_.size() >= forget_threshold && now - last_forget_ >= micros_per_second) forget_idle(now);
    auto [it, fresh] = next_free_.try_emplace(std::string(key), now);
    const MicroTime next_free = std::max(it->second, now);
    const MicroTime allowed_at = next_free - tolerance_;
    if (now < allowed_at) return int((allowed_at - now + micros_per_second - 1) / micros_per_second);
    it->second = next_free + interval_;
    return 0;
}

void RateLimiter::give_back(std::string_view key) {
    if (interval_ == 0) return;
    std::lock_guard lock(mutex_);
    if (auto it = next_free_.find(std::string(key)); it != next_free_.end()) it->second -= interval_;
}

void RateLimiter::forget_idle(MicroTime now) {
    last_forget_ = now;
    std::erase_if(next_free_, [now](const auto& item) { return item.second <= now; });
}

}  // namespace qv
