// Work posted to the main thread: where in the frame it runs, on which thread, in what order, and what waits.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "tests/engine/core/recorder.h"
#include "tests/support/test_world.h"

namespace qv::test {
namespace {

// Posts from its update: such work must wait for the next frame's drain.
class PostsInUpdate : public Behaviour {
 public:
  PostsInUpdate(Journal& j) : j_(j) {}
  void update() override {
    j_.push_back("poster:update");
    // The work holds this, so the behaviour must still be alive when the next drain runs it.
    engine().mainThread().post([this] { j_.push_back("posted-in-update"); });
  }
  Journal& j_;
};

TEST(MainThreadQueue, RunsAfterInputAndBeforeStartStepsAndUpdates) {
  Journal j;
  TestWorld w;
  w.load("t", [&](Scene& s) { s.create("poster").add<PostsInUpdate>(j); });
  w.step();  // the poster's first update posts
  // This empties the journal but not the queue: the item posted by the first update is still
  // waiting and will run first in the next step.
  j.clear();

  bool pointerSeen = false;
  // The press is set on the platform only; the engine sees it once the next frame samples its
  // input.
  w.platform.pointerDown({5, 5});
  w.engine.mainThread().post([&] {
    pointerSeen = w.engine.input().pointerPressed();
    j.push_back("work");
    // Work that adds a behaviour: its start step comes later in this same frame, its update too.
    w.engine.scene()->create("late").add<Recorder>(j, "late");
    // Posted from inside a drain. If the drain also took new items, work that posts itself again
    // could keep one frame from ever ending.
    w.engine.mainThread().post([&] { j.push_back("re-posted"); });
  });
  w.step();
  EXPECT_TRUE(pointerSeen) << "the work runs after this frame's input was sampled";
  ASSERT_GE(indexOf(j, "work"), 0);
  EXPECT_LT(indexOf(j, "posted-in-update"), indexOf(j, "work")) << "posting order";
  EXPECT_LT(indexOf(j, "work"), indexOf(j, "late:start"));
  EXPECT_LT(indexOf(j, "work"), indexOf(j, "poster:update"));
  EXPECT_EQ(count(j, "re-posted"), 0) << "work posted while draining waits for the next frame";
  EXPECT_EQ(count(j, "posted-in-update"), 1) << "this frame's update posted again, for the next frame";

  w.step();
  EXPECT_EQ(count(j, "re-posted"), 1);
  // The two runs are the item from the first update, drained in the step before, and the item from
  // the second update, drained in this one.
  EXPECT_EQ(count(j, "posted-in-update"), 2);
}

// Posts from another thread while the frame's systems start, as the advert network's worker does.
class PostsFromAThreadAtBeginFrame : public System {
 public:
  PostsFromAThreadAtBeginFrame(Engine& e, std::vector<uint64_t>& ranIn) : engine_(e), ranIn_(ranIn) {}
  void beginFrame() override {
    // Joining at once means the post has landed before beginFrame returns, and the main thread
    // touches nothing while the worker reads the clock or the queue.
    std::thread([this] {
      // The frame number is read when the work runs, not when it is posted, so it can be compared
      // with posted_.
      engine_.mainThread().post([this] { ranIn_.push_back(engine_.time().frameCount); });
    }).join();
    posted_.push_back(engine_.time().frameCount);
  }
  std::vector<uint64_t> posted_;

 private:
  Engine& engine_;
  std::vector<uint64_t>& ranIn_;
};

TEST(MainThreadQueue, WorkPostedOnceTheFrameHasBegunWaitsForTheNextFrame) {
  TestWorld w;
  std::vector<uint64_t> ranIn;
  auto& poster = w.engine.addSystem(std::make_unique<PostsFromAThreadAtBeginFrame>(w.engine, ranIn));
  w.load("t", [](Scene&) {});
  w.step(3);
  ASSERT_EQ(poster.posted_.size(), 3u);
  // A post made in frame n runs in n + 1: the posts of the first two frames have run by the end of
  // the third, and the last has had no later frame.
  ASSERT_EQ(ranIn.size(), 2u) << "the third frame's post is still waiting";
  EXPECT_EQ(ranIn[0], poster.posted_[0] + 1);
  EXPECT_EQ(ranIn[1], poster.posted_[1] + 1);
}

TEST(MainThreadQueue, WorkFromManyThreadsRunsOnTheMainThreadInEachThreadsOrder) {
  TestWorld w;
  w.load("t", [](Scene&) {});
  const auto mainId = std::this_thread::get_id();
  constexpr int kThreads = 4, kEach = 500;
  // One list per posting thread, because order is only promised within a thread; items of
  // different threads may mix freely.
  std::vector<std::vector<int>> seen(kThreads);  // touched only by the main thread
  // Atomic because work run on the wrong threads could raise it from several of them at once.
  std::atomic<int> offMain{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // Each item copies t and i, since the loop variables have changed or gone by the time the
      // item runs.
      for (int i = 0; i < kEach; ++i)
        w.engine.mainThread().post([&, t, i] {
          if (std::this_thread::get_id() != mainId) ++offMain;
          seen[t].push_back(i);
        });
    });
  // Frames run while the threads post.
  for (int f = 0; f < 50; ++f) w.step();
  // After the joins nobody can post any more, so the one step that follows must empty whatever the
  // 50 frames left behind.
  for (auto& th : threads) th.join();
  w.step();
  EXPECT_EQ(offMain.load(), 0);
  for (int t = 0; t < kThreads; ++t) {
    // An ASSERT, so that the indexing in the next loop never runs past a short list.
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach)) << "thread " << t;
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
  EXPECT_EQ(w.engine.mainThread().pending(), 0u);
}

TEST(MainThreadQueue, WaitsWhileTheAppIsPausedAndKeepsTheRestWhenWorkThrows) {
  TestWorld w;
  w.load("t", [](Scene&) {});
  std::vector<int> ran;
  w.engine.pause();
  w.engine.mainThread().post([&] { ran.push_back(1); });
  // Steps taken while paused must not drain the queue, yet the item has to survive them to run
  // after resume.
  w.step(3);
  EXPECT_TRUE(ran.empty()) << "nothing runs while the app is away";
  w.engine.resume();
  w.step();
  EXPECT_EQ(ran, std::vector<int>{1});

  ran.clear();
  w.engine.mainThread().post([&] { ran.push_back(1); });
  w.engine.mainThread().post([] { throw std::runtime_error("boom"); });
  w.engine.mainThread().post([&] { ran.push_back(3); });
  // Calling drain directly lets the test catch the exception itself, with no frame around it.
  EXPECT_THROW(w.engine.mainThread().drain(), std::runtime_error);
  EXPECT_EQ(ran, std::vector<int>{1});
  w.engine.mainThread().post([&] { ran.push_back(4); });
  // This drain does not throw, so the failed item was dropped and not tried again. Item 3 was
  // queued before 4 and keeps its place, which gives 1, 3, 4.
  w.engine.mainThread().drain();
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 4})) << "the work after the failure is kept, ahead of newer work";
}

}  // namespace
}  // namespace qv::test
