// The back ends' per-frame poll allocates nothing, whether a load is in flight or every
// format is ready and the poll goes through all its tests.
#include "ads/AdmobAdsSystem.h"
#include "ads/AdsManager.h"
#include "ads/LevelPlayAdsSystem.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessRunner.h"
#include "platform/PrimaryAdSdk.h"
#include "platform/SecondaryAdSdk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
}  // namespace

// Counts the allocations of this test program while a test asks for it (every plain form of
// new and delete is replaced, so each pair stays matched).
namespace {
void* CountedAlloc(std::size_t size) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace
void* operator new(std::size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAlloc(size); }
// g++ 12 at -O2 takes the free below for a mismatch with the replaced new; both sides use malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using Vandrel::AdFormat;

struct PollCase {
    const char* name;
    bool secondary;
    bool loadInFlight;   // else every format is ready
};
void PrintTo(const PollCase& c, std::ostream* os) { *os << c.name; }

class PollAllocation : public ::testing::TestWithParam<PollCase> {};

TEST_P(PollAllocation, PollAllocatesNothing) {
    const PollCase& c = GetParam();
    eng::HeadlessRunner runner(1280, 720, 64);
    platform::SimulatedNetworkSettings settings;
    settings.fillRate = 1.0;
    settings.loadLatencyJitter = 0;
    settings.seed = 1;
    auto& network = c.secondary ? platform::secondary::ResetNetwork(settings) : platform::primary::ResetNetwork(settings);
    if (c.loadInFlight) network.ScriptLoads(platform::SimAdFormat::Interstitial, {platform::LoadOutcome::NeverAnswers()});
    Vandrel::IAdsSystem* backend = nullptr;
    runner.BuildScene([&] {
        eng::GameObject* services = eng::GameObject::Create("Services");
        auto* manager = services->AddComponent<Vandrel::AdsManager>();
        manager->SetEnabled(false);   // its own start-up is not part of this
        manager->m_useInterstitial = manager->m_useRewarded = true;
        manager->m_useRewardedInterstitial = manager->m_useAppOpenAd = !c.secondary;
        if (c.secondary) backend = services->AddComponent<Vandrel::LevelPlayAdsSystem>();
        else backend = services->AddComponent<Vandrel::AdmobAdsSystem>();
    });
    backend->Initialize();
    auto settled = [&] {
        if (!backend->IsSDKInitialized()) return false;
        if (c.loadInFlight) return true;
        bool ready = backend->IsInterstitialAdLoaded() && backend->IsRewardedAdLoaded();
        if (!c.secondary) ready = ready && backend->IsRewardedInterstitialAdLoaded() && backend->IsAppOpenAdLoaded();
        return ready;
    };
    ASSERT_TRUE(runner.RunUntil(settled, 64 * 20));
    const std::size_t calls = network.calls().size();

    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 1000; ++i) backend->Update();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_EQ(network.calls().size(), calls);   // and it asked the SDK for nothing
}

INSTANTIATE_TEST_SUITE_P(BackEnds, PollAllocation,
                         ::testing::Values(PollCase{"PrimaryInFlight", false, true}, PollCase{"PrimaryAllReady", false, false},
                                           PollCase{"SecondaryInFlight", true, true},
                                           PollCase{"SecondaryAllReady", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
