// The bounded pool: a full queue refuses at once, and stopping runs what was queued.
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "server/work_pool.h"

namespace qv {
namespace {

TEST(WorkPool, AFullQueueRefusesAtOnceAndStoppingRunsWhatWasQueued) {
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::promise<void> started;
    std::atomic<int> ran{0};
    WorkPool pool(1, 2);
    ASSERT_TRUE(pool.try_submit([&] {
        started.set_value();
        gate.wait();
        ++ran;
    }));
    started.get_future().wait();  // the only thread is busy
    EXPECT_TRUE(pool.try_submit([&] { ++ran; }));
    EXPECT_TRUE(pool.try_submit([&] { ++ran; }));
    EXPECT_FALSE(pool.try_submit([&] { ran += 100; }));  // two waiting already
    release.set_value();
    pool.stop();
    EXPECT_EQ(ran.load(), 3);
    EXPECT_FALSE(pool.try_submit([&] { ran += 100; }));
    EXPECT_EQ(ran.load(), 3);
}

}  // namespace
}  // namespace qv
