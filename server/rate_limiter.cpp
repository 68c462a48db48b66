// Token buckets keyed by device identifier; full buckets are forgotten so the map stays small.
#include "server/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
constexpr std::size_t forget_threshold = 10000;
}

RateLimiter::RateLimiter(double per_minute, int burst)
    : tokens_per_micro_(per_minute / 60e6), burst_(std::max(1, burst)) {}

int RateLimiter::acquire(std::string_view key, MicroTime now) {
    if (tokens_per_micro_ <= 0) return 0;
    std::lock_guard lock(mutex_);
    // A sweep is linear, so under a flood of new keys it runs at most once a second.
    if (buckets_.size() >= forget_threshold && now - last_forget_ >= 1'000'000) forget_idle(now);
    auto [it, fresh] = buckets_.try_emplace(std::string(key), Bucket{burst_, now});
    Bucket& bucket = it->second;
    if (!fresh) {
        const double elapsed = double(std::max<MicroTime>(0, now - bucket.updated));
        bucket.tokens = std::min(burst_, bucket.tokens + elapsed * tokens_per_micro_);
        bucket.updated = now;
    }
    if (bucket.tokens >= 1) {
        bucket.tokens -= 1;
        return 0;
    }
    const double wait_micros = (1 - bucket.tokens) / tokens_per_micro_;
    return std::max(1, int(std::ceil(wait_micros / 1e6)));
}

void RateLimiter::forget_idle(MicroTime now) {
    last_forget_ = now;
    std::erase_if(buckets_, [&](const auto& item) {
        const Bucket& b = item.second;
        return b.tokens + double(now - b.updated) * tokens_per_micro_ >= burst_;
    });
}

}  // namespace qv
