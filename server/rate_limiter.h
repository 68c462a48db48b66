// Per-player posting limit: a burst is allowed, then one post per interval (a generic cell rate
// algorithm, in whole microseconds so limits are exact).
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
    // Returns the allowance taken by the last acquire() of `key` (for a post that was not stored).
    void give_back(std::string_view key);

private:
    void forget_idle(MicroTime now);

    MicroTime interval_;   // 0: no limit
    MicroTime tolerance_;  // how far ahead of the steady rate a burst may run
    std::mutex mutex_;
    std::unordered_map<std::string, MicroTime> next_free_;  // per key: when its allowance is whole again
    MicroTime last_forget_ = 0;
};

}  // namespace qv
