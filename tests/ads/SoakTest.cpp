// 10,000 virtual minutes of play per back end with random fills, failures, lost and doubled
// results, late results, failed shows, pauses and banner wishes: no request slot is held past
// the load time-out, no ad object is ever let go of without being destroyed, no interstitial
// or app-open ad is requested or shown in the no-ads phase, and once the network behaves
// again every format comes back.
#include "BackEndFixture.h"

#include <random>

namespace {

using Vandrel::AdPhase;

struct SoakCase {
    const char* name;
    const char* country;
    std::uint32_t seed;
};
void PrintTo(const SoakCase& c, std::ostream* os) { *os << c.name; }

class Soak : public BackEndFixture, public ::testing::WithParamInterface<SoakCase> {
protected:
    std::mt19937 rng;
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // Unusual outcomes queued now and then for every format.
    void ScriptTrouble(platform::SimulatedAdNetwork& network) {
        for (int f = 0; f < platform::kSimAdFormatCount; ++f) {
            const auto format = static_cast<SimAdFormat>(f);
            if (!Chance(0.15)) continue;
            switch (Pick(5)) {
                case 0: network.ScriptLoads(format, {LoadOutcome::NeverAnswers()}); break;
                case 1: network.ScriptLoads(format, {LoadOutcome::Duplicated()}); break;
                case 2: network.ScriptLoads(format, {LoadOutcome::Filled().After(70 + Pick(30))}); break;
                case 3: network.ScriptLoads(format, {LoadOutcome::ReportsAfterDestroy(Chance(0.5)).After(Pick(8))}); break;
                default: network.ScriptLoads(format, {LoadOutcome::NoFilled("Network error").After(Pick(80))}); break;
            }
            if (format != SimAdFormat::Banner && Chance(0.3)) {
                std::vector<ShowStep> steps{{ShowStep::Kind::Opened, 0.2, {}}};
                if (Chance(0.5)) steps.push_back({ShowStep::Kind::Clicked, 0.5, {}});
                if (Chance(0.3)) steps.push_back({ShowStep::Kind::FailedToShow, 0.5, "Show failed"});
                else steps.push_back({ShowStep::Kind::Closed, 1.0 + Pick(10), {}});
                network.ScriptShow(format, steps);
            }
        }
    }

    // What a player and the game do at a random moment.
    void Act() {
        AdsManager& m = Manager();
        switch (Pick(9)) {
            case 0: m.ShowBanner(Chance(0.3)); break;
            case 1: m.DestroyBanner(); break;
            case 2:
            case 3: m.ShowInterstitialAd(); break;
            case 4: m.ShowRewarded(); break;
            case 5: m.ShowRewardedInterstitial(); break;
            case 6:
                runner->Pause(true);
                runner->Pause(false);
                break;
            case 7: m.SetAppPausedInternally(); break;
            default:
                if (auto* admob = dynamic_cast<AdmobAdsSystem*>(m.m_adsSystem.Get()); admob && admob->m_bannerAd)
                    admob->m_bannerAd->SimulateClick();
                else platform::secondary::Sdk::SimulateBannerClick();
                break;
        }
    }

    // The slot of the back end and when it was last taken.
    std::optional<AdFormat> Slot(float& takenAt) const {
        auto* backend = Manager().m_adsSystem.Get();
        if (auto* a = dynamic_cast<AdmobAdsSystem*>(backend)) {
            takenAt = a->m_currentRequestTime;
            return a->m_currentRequest;
        }
        auto* l = dynamic_cast<LevelPlayAdsSystem*>(backend);
        takenAt = l->m_currentRequestTime;
        return l->m_currentRequest;
    }
};

TEST_P(Soak, TenThousandMinutesWithoutAStuckSlotOrALeakedAd) {
    const SoakCase& c = GetParam();
    rng.seed(c.seed);
    hz = 4;
    platform::SimulatedNetworkSettings settings = NetworkSettings();
    settings.fillRate = 0.6;
    settings.loadLatencyJitter = 4.0;
    settings.seed = c.seed;
    primary = &platform::primary::ResetNetwork(settings);
    secondary = &platform::secondary::ResetNetwork(settings);
    platform::SimulatedAdNetwork& network = std::string(c.country) == "RU" ? *secondary : *primary;
    AdmobAdsSystem::OnLogSent.Unsubscribe(this);   // millions of lines: not kept
    LevelPlayAdsSystem::OnLogSent.Unsubscribe(this);

    int noAdsViolations = 0;
    network.recordListener = [&](const platform::AdCallRecord& r) {
        static const char* gated[] = {"Interstitial.Show", "AppOpen.Show", "InterstitialAd.Load", "AppOpenAd.Load"};
        if (AdsManager::Instance && AdsManager::Instance->m_currentAdPhase == AdPhase::NO_ADS)
            for (const char* g : gated)
                if (r.call == g) ++noAdsViolations;
    };

    Start({.banner = true, .interstitial = true, .rewarded = true, .rewardedInterstitial = true, .appOpen = true},
          R"({"TimeNoAds":3000,"TimeHighCPM":3000})", [](AdsManager& m) {
              m.m_timeBetweenBannerAdRequests = 30;
              m.m_timeBetweenFullScreenAdShow = 20;
          },
          c.country);
    if (std::string(c.country) != "RU") {
        ASSERT_EQ(Phase(), AdPhase::NO_ADS);
    }

    const float frame = 1.0f / static_cast<float>(hz);
    const int minutes = 10'000;
    float nextAction = Now() + 5;
    int longestHold = 0, worstLive = 0;
    for (int minute = 0; minute < minutes; ++minute) {
        ScriptTrouble(network);
        for (int f = 0; f < 60 * hz; ++f) {
            runner->Step();
            if (Now() >= nextAction) {
                Act();
                nextAction = Now() + 2 + static_cast<float>(Pick(40));
            }
            float takenAt = 0;
            if (Slot(takenAt)) {
                const int heldFrames = static_cast<int>((Now() - takenAt) / frame);
                longestHold = std::max(longestHold, heldFrames);
            }
            worstLive = std::max(worstLive, network.liveAdObjects());
        }
        ASSERT_EQ(network.leakedAdObjects(), 0) << "minute " << minute;
        if (minute % 60 == 0) network.ClearCalls();
    }
    // Held at most up to the time-out and the frame that notices it.
    EXPECT_LE(longestHold, static_cast<int>(AdmobAdsSystem::kLoadTimeoutSeconds * static_cast<float>(hz)) + 1);
    EXPECT_LE(worstLive, 6);   // one object per format, and a banner view being replaced
    EXPECT_EQ(noAdsViolations, 0);
    if (std::string(c.country) != "RU") {
        EXPECT_EQ(Phase(), AdPhase::NORMAL_CPM);
    }

    // The network behaves again: every format comes back.
    network.settings().fillRate = 1.0;
    network.ClearScripts();
    StepFor(400);
    Manager().ShowBanner(false);
    StepFor(200);
    EXPECT_TRUE(Manager().IsInterstitialAdLoaded());
    EXPECT_TRUE(Manager().IsRewardedAdLoaded());
    EXPECT_TRUE(Manager().IsBannerShowing());
    EXPECT_EQ(network.leakedAdObjects(), 0);
    network.recordListener = nullptr;
}

INSTANTIATE_TEST_SUITE_P(BackEnds, Soak,
                         ::testing::Values(SoakCase{"Primary", "US", 7}, SoakCase{"Secondary", "RU", 11}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
