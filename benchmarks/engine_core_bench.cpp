// Cost of the frame loop itself: many active components, and many pending timed waits.
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Sequence.h"
#include "engine/headless/HeadlessRunner.h"

#include <benchmark/benchmark.h>

using namespace eng;

namespace {

// Update does a single addition, so nearly all the time measured is the loop's own cost of
// visiting each component.
class Spinner : public Component {
public:
    float angle = 0;
    void Update() override { angle += Time::deltaTime(); }
};

// Both coroutines loop for ever and go back to waiting whenever they wake, so neither finishes and
// the number pending doesn't fall during a run.
class Sleeper : public Component {
public:
    Routine SleepCo() {
        for (;;) co_await WaitSeconds(1000.0f);
    }
    Sequence SleepSeq() {
        for (;;) co_await Delay(1000000);
    }
};

void BM_FrameWith1000Components(benchmark::State& state) {
    HeadlessRunner runner;
    runner.BuildScene([] {
        for (int i = 0; i < 1000; ++i) GameObject::Create("spinner")->AddComponent<Spinner>();
    });
    // One untimed step, so that work done only on the first frame stays out of the measurement.
    runner.Step();
    for (auto _ : state) runner.Step();
}
BENCHMARK(BM_FrameWith1000Components);

void BM_FrameWith10000PendingRoutinesAndSequences(benchmark::State& state) {
    HeadlessRunner runner;
    runner.BuildScene([] {
        for (int i = 0; i < 100; ++i) GameObject::Create("sleeper")->AddComponent<Sleeper>();
    });
    runner.Step();
    int n = 0;
    for (auto* s : GameObject::Find("sleeper")->GetComponents<Sleeper>()) (void)s;
    for (auto& go : runner.engine().world().objects())
        for (auto& c : go->components())
            if (auto* s = dynamic_cast<Sleeper*>(c.get()))
                for (int k = 0; k < 50; ++k) {
                    // 100 sleepers times 50 passes start 5,000 routines and 5,000 sequences, so n
                    // ends at 10,000, the number in the benchmark's name.
                    s->StartCoroutine(s->SleepCo());
                    s->SleepSeq();
                    n += 2;
                }
    runner.Step();
    state.counters["pending"] = n;
    for (auto _ : state) runner.Step();
}
BENCHMARK(BM_FrameWith10000PendingRoutinesAndSequences);

}  // namespace

BENCHMARK_MAIN();
