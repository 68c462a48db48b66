// Per-player token buckets for posting: a burst is allowed, then a steady rate.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/message_time.h"

namespace qv {

class RateLimiter {
public:
    // `per_minute` of 0 turns the limit off.
    RateLimiter(double per_minute, int burst);

    // 0 when `key` may post now (and the post is counted), else whole seconds until it may.
    int acquire(std::string_view key, MicroTime now);

private:
    struct Bucket {
        double tokens;
        MicroTime updated;
    };

    void forget_idle(MicroTime now);

    double tokens_per_micro_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    MicroTime last_forget_ = 0;
};

}  // namespace qv
