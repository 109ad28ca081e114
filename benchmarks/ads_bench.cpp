// Cost of the ads back ends' per-frame request poll, next to an empty frame: a frame with
// the primary or secondary back end polling while a load is in flight, or while every format
// is ready and the poll goes through all its tests; and the poll call alone.
#include "ads/AdmobAdsSystem.h"
#include "ads/AdsManager.h"
#include "ads/LevelPlayAdsSystem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessRunner.h"
#include "platform/PrimaryAdSdk.h"
#include "platform/SecondaryAdSdk.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A headless run with the ads manager's settings and one back end whose SDK has started.
struct PollRun {
    std::unique_ptr<eng::HeadlessRunner> runner;
    Vandrel::IAdsSystem* backend = nullptr;

    PollRun(bool secondary, bool loadInFlight) {
        eng::Log().set_level(spdlog::level::warn);
        runner = std::make_unique<eng::HeadlessRunner>(1280, 720, 60);
        platform::SimulatedNetworkSettings settings;
        settings.fillRate = 1.0;
        settings.loadLatencyJitter = 0;
        settings.seed = 1;
        auto& network = secondary ? platform::secondary::ResetNetwork(settings) : platform::primary::ResetNetwork(settings);
        if (loadInFlight) network.ScriptLoads(platform::SimAdFormat::Interstitial, {platform::LoadOutcome::NeverAnswers()});
        runner->BuildScene([&] {
            eng::GameObject* services = eng::GameObject::Create("Services");
            auto* manager = services->AddComponent<Vandrel::AdsManager>();
            manager->SetEnabled(false);
            manager->m_useInterstitial = manager->m_useRewarded = true;
            manager->m_useRewardedInterstitial = manager->m_useAppOpenAd = !secondary;
            if (secondary) backend = services->AddComponent<Vandrel::LevelPlayAdsSystem>();
            else backend = services->AddComponent<Vandrel::AdmobAdsSystem>();
        });
        backend->Initialize();
        // Started, and (unless a load hangs) everything loaded; well inside the load time-out.
        runner->StepSeconds(10.0f);
    }
};

void BM_EmptyFrame(benchmark::State& state) {
    eng::HeadlessRunner runner(1280, 720, 60);
    runner.BuildScene([] {});
    runner.Step();
    for (auto _ : state) runner.Step();
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithPoll(benchmark::State& state) {
    PollRun run(state.range(0) == 1, state.range(1) == 1);
    for (auto _ : state) run.runner->Step();
    state.SetLabel(std::string(state.range(0) ? "secondary" : "primary") + (state.range(1) ? ", load in flight" : ", all ready"));
}
BENCHMARK(BM_FrameWithPoll)->Args({0, 1})->Args({0, 0})->Args({1, 1})->Args({1, 0});

void BM_PollOnly(benchmark::State& state) {
    PollRun run(state.range(0) == 1, state.range(1) == 1);
    for (auto _ : state) run.backend->Update();
    state.SetLabel(std::string(state.range(0) ? "secondary" : "primary") + (state.range(1) ? ", load in flight" : ", all ready"));
}
BENCHMARK(BM_PollOnly)->Args({0, 1})->Args({0, 0})->Args({1, 1})->Args({1, 0});

}  // namespace

BENCHMARK_MAIN();
