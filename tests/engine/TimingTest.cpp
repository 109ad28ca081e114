// Routines, sequences, delayed calls and the main-thread executor on the virtual clock.
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Sequence.h"
#include "engine/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace eng;
using namespace std::chrono_literals;

namespace {

// A component whose routines record the frame on which they resumed.
class Waiter : public Component {
public:
    std::int64_t resumedFrame = -1;
    int steps = 0;
    bool flag = false;

    Routine WaitSecondsCo(float s) {
        co_await WaitSeconds(s);
        resumedFrame = Time::frameCount();
    }
    Routine WaitUntilFlagCo() {
        auto flagSet = [this] { return flag; };
        co_await WaitUntil(flagSet);
        resumedFrame = Time::frameCount();
    }
    Routine CountFramesCo() {
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    }
    Routine EndOfFrameCo(std::vector<std::string>* log) {
        co_await WaitEndOfFrame();
        log->push_back("end");
    }
    void LateUpdate() override {
        if (lateLog) lateLog->push_back("late");
    }
    std::vector<std::string>* lateLog = nullptr;

    Sequence DelayedMark(int ms, std::vector<std::int64_t>* marks) {
        co_await Delay(ms);
        marks->push_back(Time::frameCount());
        ++steps;  // touches this component: must never run once it is gone
    }
    Sequence ThrowAfter(int ms) {
        co_await Delay(ms);
        throw std::runtime_error("boom");
    }
};

class TimingTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner.BuildScene([this] { waiter = GameObject::Create("w")->AddComponent<Waiter>(); });
        runner.Step();  // frame 1: Start has run
    }
    HeadlessRunner runner;
    Waiter* waiter = nullptr;
};

}  // namespace

TEST_F(TimingTest, WaitSecondsResumesOnExactFrameAt60Hz) {
    // Started during frame 1 (t = 1/60 s): 1.5 s later is frame 91 exactly.
    waiter->StartCoroutine(waiter->WaitSecondsCo(1.5f));
    runner.Step(89);
    EXPECT_EQ(waiter->resumedFrame, -1);
    runner.Step();
    EXPECT_EQ(waiter->resumedFrame, 91);
}

TEST_F(TimingTest, SatisfiedWaitUntilResumesOnNextFrame) {
    waiter->flag = true;
    waiter->StartCoroutine(waiter->WaitUntilFlagCo());
    EXPECT_EQ(waiter->resumedFrame, -1);
    runner.Step();
    EXPECT_EQ(waiter->resumedFrame, 2);
}

TEST_F(TimingTest, RoutinesStopWithTheirObjectAndByHandle) {
    RoutineHandle h = waiter->StartCoroutine(waiter->CountFramesCo());
    runner.Step(3);
    EXPECT_EQ(waiter->steps, 4);
    waiter->gameObject()->SetActive(false);
    waiter->gameObject()->SetActive(true);   // reactivation does not revive it
    runner.Step(3);
    EXPECT_EQ(waiter->steps, 4);
    waiter->StopCoroutine(h);                // stopping a finished one is harmless
    h = waiter->StartCoroutine(waiter->CountFramesCo());
    runner.Step(2);
    waiter->StopCoroutine(h);
    runner.Step(2);
    EXPECT_EQ(waiter->steps, 7);
    EXPECT_EQ(runner.engine().scheduler().routineCount(), 0u);
}

TEST_F(TimingTest, EndOfFrameRoutineRunsAfterLateHandlers) {
    std::vector<std::string> log;
    waiter->lateLog = &log;
    runner.Step();
    log.clear();
    waiter->StartCoroutine(waiter->EndOfFrameCo(&log));
    runner.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"late", "end"}));
}

TEST_F(TimingTest, SequenceResumesOnFirstFrameAtOrAfterItsDelay) {
    std::vector<std::int64_t> marks;
    waiter->DelayedMark(100, &marks);   // due at 1/60 + 0.1 s = 116.67 ms -> frame 7 (116.67 ms)
    runner.Step(10);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0], 7);
}

TEST_F(TimingTest, SequenceWhoseObjectWasDestroyedMidDelayEndsQuietly) {
    std::vector<std::int64_t> marks;
    waiter->DelayedMark(100, &marks);
    runner.Step(2);
    Destroy(waiter->gameObject());
    runner.Step(20);   // the object has been freed; the continuation must not touch it
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(runner.engine().scheduler().pendingSequenceCount(), 0u);
}

TEST_F(TimingTest, ExceptionEscapingASequenceIsLogged) {
    LogCapture capture;
    waiter->ThrowAfter(10);
    runner.Step(3);
    EXPECT_EQ(capture.Count("boom"), 1);
}

TEST_F(TimingTest, DelayedCallsRunInDueOrderAndSkipDeadOwners) {
    std::vector<int> order;
    waiter->Invoke([&] { order.push_back(2); }, 0.5f);
    waiter->Invoke([&] { order.push_back(1); }, 0.25f);
    waiter->Invoke([&] { order.push_back(3); }, 0.5f);   // same due time: in the order asked
    runner.Step(31);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    waiter->Invoke([&] { order.push_back(4); }, 0.1f);
    Destroy(waiter);
    runner.Step(10);
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(TimingTest, ManyDelayedCallsRunOnTheirFrameByDueTimeThenByTheOrderMade) {
    // Calls made over several frames with few distinct delays (many equal due times), some made
    // by running calls, some cancelled with their owner: each must run on the first frame whose
    // game time reaches its due time, earliest first, equal times in the order made.
    struct Made {
        Micros due;
        int id;
    };
    std::vector<Made> made;
    std::vector<std::pair<int, Micros>> ran;   // id, game time when it ran
    Waiter* doomed = GameObject::Create("doomed")->AddComponent<Waiter>();
    std::uint32_t seed = 777;
    auto next = [&](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
    };
    const float delays[] = {0.0f, 0.05f, 0.1f, 0.1f, 0.25f};
    std::function<void(Component*, bool)> make = [&](Component* owner, bool mayChain) {
        const int id = static_cast<int>(made.size());
        const float delay = delays[next(5)] + (owner == doomed ? 1.0f : 0.0f);   // due after its owner is gone
        const bool chain = mayChain && next(4) == 0;
        made.push_back({Engine::Get().clock().gameTime() + SecondsToMicros(delay), owner == doomed ? -1 - id : id});
        owner->Invoke(
            [&, id, chain] {
                ran.emplace_back(id, Engine::Get().clock().gameTime());
                if (chain) make(waiter, false);
            },
            delay);
    };
    for (int frame = 0; frame < 12; ++frame) {
        for (int i = next(6); i > 0; --i) make(frame < 6 && next(5) == 0 ? doomed : waiter, true);
        if (frame == 6) Destroy(doomed);
        runner.Step();
    }
    runner.Step(90);
    std::vector<Made> expected;
    for (const Made& m : made)
        if (m.id >= 0) expected.push_back(m);   // the doomed owner's calls never run
    std::stable_sort(expected.begin(), expected.end(), [](const Made& a, const Made& b) { return a.due < b.due; });
    ASSERT_EQ(ran.size(), expected.size());
    Micros previousFrameTime = 0;
    for (std::size_t i = 0; i < ran.size(); ++i) {
        EXPECT_EQ(ran[i].first, expected[i].id) << "call " << i;
        EXPECT_GE(ran[i].second, expected[i].due) << "call " << i;
        // On the first frame that reaches it: a frame earlier, its time had not come.
        EXPECT_LT(ran[i].second - kMicrosPerSecond / 60 - 1, expected[i].due) << "call " << i;
        EXPECT_GE(ran[i].second, previousFrameTime);
        previousFrameTime = ran[i].second;
    }
}

TEST_F(TimingTest, DelayedCallThatCancelsItsOwnersCallsStopsTheWaitingOnesAndLaterCallsStillRun) {
    std::vector<std::string> log;
    Scheduler& scheduler = Engine::Get().scheduler();
    waiter->Invoke(
        [&] {
            log.push_back("a");
            waiter->CancelInvoke();
        },
        0.1f);
    waiter->Invoke([&] { log.push_back("b"); }, 0.5f);
    EXPECT_TRUE(scheduler.HasDelayedCalls(waiter->handle()));
    runner.Step(10);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(scheduler.HasDelayedCalls(waiter->handle()));
    waiter->Invoke([&] { log.push_back("c"); }, 0.0f);
    runner.Step(40);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

TEST_F(TimingTest, DelayedCallRunsBeforePerFrameHandlersOfTheSameFrame) {
    struct Probe : Component {
        std::vector<std::string>* log;
        explicit Probe(std::vector<std::string>* l) : log(l) {}
        void Update() override { log->push_back("update"); }
    };
    std::vector<std::string> log;
    waiter->AddComponent<Probe>(&log);
    runner.Step();
    log.clear();
    waiter->Invoke([&] { log.push_back("invoke"); }, 0.0f);
    runner.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"invoke", "update"}));
}

TEST_F(TimingTest, ExecutorRunsPostsFromAnotherThreadInOrderOnTheNextFrame) {
    std::vector<int> seen;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) runner.engine().Post([&seen, i] { seen.push_back(i); });
    });
    worker.join();
    EXPECT_TRUE(seen.empty());
    runner.Step();
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
}

// Frames with nothing posted skip the queue; work posted after them, or by posted work itself,
// still runs on the next frame.
TEST_F(TimingTest, ExecutorRunsWorkPostedAfterEmptyFramesAndByPostedWorkOnTheNextFrame) {
    std::vector<std::string> seen;
    runner.Step(3);
    std::thread worker([&] { runner.engine().Post([&] { seen.push_back("worker"); }); });
    worker.join();
    runner.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"worker"}));
    runner.engine().Post([&] {
        seen.push_back("first");
        runner.engine().Post([&] { seen.push_back("second"); });
    });
    runner.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"worker", "first"}));
    runner.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"worker", "first", "second"}));
    runner.Step(2);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(TimingTest, TimeScaleSlowsGameTimeButNotRealTime) {
    const float real0 = Time::realtimeSinceStartup();
    const float game0 = Time::time();
    Time::SetTimeScale(0.5f);
    runner.Step(60);
    EXPECT_NEAR(Time::realtimeSinceStartup() - real0, 1.0f, 1e-4);
    EXPECT_NEAR(Time::time() - game0, 0.5f, 1e-4);
}
