/*
 * Steps a Scene by hand and checks in which frame each coroutine task goes on. Calling a coroutine
 * runs it at once up to its first unfinished wait; from there the scene's steps resume it through
 * a scheduler shared by the whole process. Results and exceptions pass from an inner task to the
 * one awaiting it. The string log records the order of events.
 */
#include "engine/task/task.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

class TaskTest : public ::testing::Test {
protected:
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) scene.Step(dt);
    }
    Scene scene;
    std::vector<std::string> log;
};

// The log reference lives in the coroutine's frame until the task ends, so the vector must outlive
// every task started here, including one whose handle was dropped.
Task<int> WaitFrames(int frames, int value, std::vector<std::string>& log) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
    log.push_back("produced " + std::to_string(value));
    co_return value;
}

Task<int> Fails() {
    co_await NextFrame{};
    throw std::runtime_error("load failed");
}

}  // namespace

TEST_F(TaskTest, CompletedTaskGoesOnAtOnce) {
    auto outer = [&]() -> Task<int> {
        int v = co_await FromResult(41);
        log.push_back("after");
        co_return v + 1;
    };
    Task<int> t = outer();
    EXPECT_TRUE(t.IsDone());
    EXPECT_EQ(t.Result(), 42);
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

TEST_F(TaskTest, UnfinishedTaskResumesAwaiterInTheFrameItFinishes) {
    // The coroutine reaches its captures through the closure object, so the lambda needs a name
    // that outlives the task. A temporary closure would be gone at the first resumption.
    auto outer = [&]() -> Task<int> {
        int v = co_await WaitFrames(2, 7, log);
        log.push_back("resumed at frame " + std::to_string(scene.FrameCount()));
        co_return v;
    };
    Task<int> t = outer();
    EXPECT_FALSE(t.IsDone());
    EXPECT_THROW(t.Result(), std::logic_error);
    Frames(1);
    EXPECT_TRUE(log.empty());
    Frames(1);  // the inner task ends in frame 2 and its awaiter goes on right after it
    EXPECT_EQ(log, (std::vector<std::string>{"produced 7", "resumed at frame 2"}));
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(t.Result(), 7);
    EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
}

TEST_F(TaskTest, SecondsFollowScaledSceneTime) {
    auto waiter = [&]() -> Task<> {
        co_await Seconds(1.0);
        // Adding 0.5 before the cast rounds to the nearest tenth, so ten steps of 0.1f that sum to
        // slightly under 1.0 still print 10.
        log.push_back("t=" + std::to_string(static_cast<int>(Clock::Main().Time() * 10 + 0.5)));
    };
    Task<> t = waiter();
    Frames(9);  // 0.9 s
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"t=10"}));

    log.clear();
    // Each 0.1 s step now advances scene time by 0.05 s, so the same one-second wait takes 20
    // frames instead of 10.
    Clock::Main().SetTimeScale(0.5f);
    Task<> t2 = waiter();
    Frames(19);  // 0.95 s of scene time
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log.size(), 1u);

    // A zero wait still takes one frame.
    bool done = false;
    auto zero = [&]() -> Task<> {
        co_await Seconds(0);
        done = true;
    };
    Task<> t3 = zero();
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(TaskTest, ExceptionTravelsToTheAwaiter) {
    auto outer = [&]() -> Task<std::string> {
        try {
            // Fails throws in a later frame, yet the exception comes out of this co_await, inside
            // the try block.
            co_await Fails();
        } catch (const std::runtime_error& e) {
            co_return std::string("caught ") + e.what();
        }
        co_return "not caught";
    };
    Task<std::string> t = outer();
    Frames(3);
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(t.Result(), "caught load failed");

    // With nobody awaiting, the exception stays in the task instead of escaping from Step, and
    // Result throws it again.
    Task<int> direct = Fails();
    Frames(1);
    EXPECT_TRUE(direct.IsFaulted());
    EXPECT_THROW(direct.Result(), std::runtime_error);
}

TEST_F(TaskTest, TaskNobodyAwaitsStillRunsToItsEnd) {
    { auto dropped = WaitFrames(3, 5, log); }  // handle gone at once
    EXPECT_TRUE(log.empty());
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"produced 5"}));
    EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
}

// If a wait posted while a frame runs were served in that same frame, the ticker would count to 3
// in a single step.
TEST_F(TaskTest, ResumptionsPostedDuringAFrameWaitForTheNext) {
    int ticks = 0;
    auto ticker = [&]() -> Task<> {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame{};
            ++ticks;
        }
    };
    Task<> t = ticker();
    Frames(1);
    EXPECT_EQ(ticks, 1);
    Frames(1);
    EXPECT_EQ(ticks, 2);
    bool flag = false;
    auto until = [&]() -> Task<> {
        co_await Until([&] { return flag; });
        log.push_back("flag");
    };
    Task<> u = until();
    Frames(3);
    EXPECT_TRUE(log.empty());
    flag = true;
    Frames(1);  // Until sees the flag, and its awaiter goes on in the same frame
    EXPECT_EQ(log, (std::vector<std::string>{"flag"}));
}

namespace {

// A component whose start-up awaits a load that never ends, as a screen's start-up
// waits for a reply.
class Loader : public Component {
public:
    void Start() override { _task = Run(); }
    static inline int finished = 0;

private:
    Task<> Run() {
        co_await Forever();
        ++finished;
    }
    static Task<> Forever() {
        for (;;) co_await Seconds(1);
    }
    Task<> _task;
};

}  // namespace

TEST(TaskTeardownTest, TheScenesEndTakesTheUnfinishedStartUpsWithIt) {
    // The list of live frames is global, so the test compares against its size on entry.
    const size_t before = detail::LiveFrames().size();
    {
        Scene scene;
        scene.Root()->AddChild("Loader")->AddComponent<Loader>();
        for (int i = 0; i < 5; ++i) scene.Step(0.5f);
        // The two frames are Run and the Forever it awaits. Only Forever waits on the scheduler,
        // hence one pending entry; Run hangs on Forever's end.
        EXPECT_EQ(detail::LiveFrames().size(), before + 2);
        EXPECT_EQ(Scheduler::Main().PendingCount(), 1u);
    }
    // Both frames are freed (the leak check of the sanitizer build sees them otherwise)
    // and nothing is left to resume into the gone component.
    EXPECT_EQ(detail::LiveFrames().size(), before);
    EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
    EXPECT_EQ(Loader::finished, 0);
}
