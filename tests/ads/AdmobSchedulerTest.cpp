// The primary back end's request scheduler on the virtual clock: priority order, one request
// a frame, the phase gate, strict intervals, retries, who owns the slot, and the load time-out
// that frees a slot whose result never comes.
#include "BackEndFixture.h"

namespace {

using Vandrel::AdPhase;
using Vandrel::Metrics;

// Reads the simulated back end's call record, in which requests appear by call name and results as
// entries starting with "event".
class AdmobSchedulerTest : public BackEndFixture {
protected:
    // The full-screen load calls made so far, in order.
    std::vector<platform::AdCallRecord> FullScreenLoads() const {
        std::vector<platform::AdCallRecord> out;
        // Keeps names that end in ".Load". "BannerView.LoadAd" does not, so banner requests stay
        // out, and the length test keeps the subtraction from wrapping on short names.
        for (const auto& r : primary->calls())
            if (r.call.size() > 5 && r.call.compare(r.call.size() - 5, 5, ".Load") == 0 &&
                r.call.rfind("event", 0) != 0)
                out.push_back(r);
        return out;
    }
    int Loads(const std::string& call) const { return primary->CountCalls(call); }
    static int Value(const Metrics& m, Metrics::AdMetric which) { return m.GetValue(which); }
};

TEST_F(AdmobSchedulerTest, FormatsAreRequestedOneAtATimeInPriorityOrder) {
    Start({.interstitial = true, .rewarded = true, .rewardedInterstitial = true, .appOpen = true});
    // Waits for the format with the lowest priority; by then the other three must have had their
    // turn.
    ASSERT_TRUE(StepUntil([&] { return Loads("RewardedInterstitialAd.Load") == 1; }, 30));
    const auto loads = FullScreenLoads();
    // Exactly four also rules out a repeated request for an earlier format.
    ASSERT_EQ(loads.size(), 4u);
    EXPECT_EQ(loads[0].call, "InterstitialAd.Load");
    EXPECT_EQ(loads[1].call, "AppOpenAd.Load");
    EXPECT_EQ(loads[2].call, "RewardedAd.Load");
    EXPECT_EQ(loads[3].call, "RewardedInterstitialAd.Load");
    // Only three results are needed, because no request follows the fourth.
    const char* results[] = {"event InterstitialAd.Loaded", "event AppOpenAd.Loaded", "event RewardedAd.Loaded"};
    for (int i = 1; i < 4; ++i) {
        // The next request waits for the result that empties the slot.
        const auto result = Calls(*primary, results[i - 1]);
        ASSERT_EQ(result.size(), 1u);
        // The next request may go out in the very frame that delivers the result, but two requests
        // never share a frame, hence GE here and GT below.
        EXPECT_GE(loads[i].frame, result[0].frame) << loads[i].call;
        EXPECT_GT(loads[i].frame, loads[i - 1].frame) << loads[i].call;
    }
    // All four ready: nothing more is requested.
    StepFor(120);
    EXPECT_EQ(FullScreenLoads().size(), 4u);
    EXPECT_TRUE(Admob().IsInterstitialAdLoaded());
    EXPECT_TRUE(Admob().IsRewardedAdLoaded());
    EXPECT_TRUE(Admob().IsRewardedInterstitialAdLoaded());
    EXPECT_TRUE(Admob().IsAppOpenAdLoaded());
}

struct PhaseCase {
    const char* adSettings;
    AdPhase phase;
    bool interstitialAndAppOpen;   // requested in this phase
};
// Found by GoogleTest through the argument's type, so a failing case prints its phase instead of
// raw bytes.
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << Vandrel::ToString(c.phase); }

class AdmobPhaseGate : public AdmobSchedulerTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(AdmobPhaseGate, NoAdsPhaseRequestsOnlyTheRewardedFormats) {
    const PhaseCase& c = GetParam();
    Start({.interstitial = true, .rewarded = true, .rewardedInterstitial = true, .appOpen = true}, c.adSettings);
    // Confirms that the settings really produced the phase before the counts below are judged by
    // it.
    EXPECT_EQ(Phase(), c.phase);
    StepFor(30);
    EXPECT_EQ(Loads("InterstitialAd.Load"), c.interstitialAndAppOpen ? 1 : 0);
    EXPECT_EQ(Loads("AppOpenAd.Load"), c.interstitialAndAppOpen ? 1 : 0);
    // One, not merely some: the rewarded formats are requested in each phase, and a loaded one is
    // not requested again during the 30 s.
    EXPECT_EQ(Loads("RewardedAd.Load"), 1);
    EXPECT_EQ(Loads("RewardedInterstitialAd.Load"), 1);
}

// A length of 100000 keeps the clock inside a phase for the whole test, and a length of 0 skips
// that phase. The second case thus passes the no-ads phase at once and stays in HIGH_CPM.
INSTANTIATE_TEST_SUITE_P(Phases, AdmobPhaseGate,
                         ::testing::Values(PhaseCase{R"({"TimeNoAds":100000})", AdPhase::NO_ADS, false},
                                           PhaseCase{R"({"TimeNoAds":0,"TimeHighCPM":100000})", AdPhase::HIGH_CPM, true},
                                           PhaseCase{kNormalPhase, AdPhase::NORMAL_CPM, true}),
                         [](const auto& info) { return std::string(Vandrel::ToString(info.param.phase)); });

TEST_F(AdmobSchedulerTest, AdUnitFollowsThePhase) {
    Start({.interstitial = true}, R"({"TimeNoAds":0,"TimeHighCPM":100000})");
    ASSERT_TRUE(StepUntil([&] { return Loads("InterstitialAd.Load") == 1; }, 5));
    // rfind with position 0 tests for a prefix, since the ad unit may be followed by more detail.
    EXPECT_EQ(FullScreenLoads()[0].detail.rfind("inter-high", 0), 0u);
    EXPECT_TRUE(Logged("HIGH CPM"));
}

TEST_F(AdmobSchedulerTest, TestModeUsesThePublishedTestUnitsInEveryPhase) {
    int consentCalls = 0;
    // The start value -1 tells a listener that never ran from one that ran before the request
    // configuration, which would store 0.
    int configurationCallsBefore = -1;
    Start({.banner = true, .interstitial = true}, R"({"TimeNoAds":0,"TimeHighCPM":100000})", [&](AdsManager& m) {
        m.m_admobTestMode = true;
        m.m_admobMediatedNetworksUserConsent.AddListener([&] {
            ++consentCalls;
            configurationCallsBefore = primary->CountCalls("MobileAds.SetRequestConfiguration");
        });
    });
    EXPECT_EQ(consentCalls, 1);   // while initialising: after the request configuration, before the start
    EXPECT_EQ(configurationCallsBefore, 1);
    EXPECT_EQ(primary->CountCalls("MobileAds.Initialize"), 1);
    Manager().ShowBanner(false);
    EXPECT_EQ(Calls(*primary, "BannerView.Create")[0].detail.rfind(platform::primary::TestAdUnits::Banner, 0), 0u);
    EXPECT_EQ(FullScreenLoads()[0].detail, platform::primary::TestAdUnits::Interstitial);
    // Test mode puts the same unit in both fields, so the phase set above makes no difference to
    // the request.
    EXPECT_EQ(Admob().m_interstitialID.m_highCPM, Admob().m_interstitialID.m_normalCPM);
}

TEST_F(AdmobSchedulerTest, BannerUnitFollowsThePhase) {
    Start({.banner = true}, R"({"TimeNoAds":0,"TimeHighCPM":100000})");
    Manager().ShowBanner(false);
    // The blank after the name makes the whole unit match, not just the beginning of a longer one.
    EXPECT_EQ(Calls(*primary, "BannerView.Create")[0].detail.rfind("banner-high ", 0), 0u);
}

// One failing load: the configured interval, the time until the failure arrives, and the resulting
// distance between the two requests.
struct IntervalCase {
    float interval;
    double latency;
    double expectedGap;   // from the failed request to the next one
};
void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.interval << " s"; }

class AdmobRetryInterval : public AdmobSchedulerTest, public ::testing::WithParamInterface<IntervalCase> {};

// The interval runs from the request, not from its failure. With 60 s and a failure after 1 s the
// second request comes one frame past 60 s, not at 61 s. If the failure arrives after the interval
// is over, as with 0.5 s, the freed slot alone decides and the gap is 1 s.
TEST_P(AdmobRetryInterval, FailedLoadIsRequestedAgainOnTheFirstFrameAfterTheInterval) {
    const IntervalCase& c = GetParam();
    primary->ScriptLoads(SimAdFormat::Interstitial, {LoadOutcome::NoFilled("No fill").After(c.latency)});
    Start({.interstitial = true}, kNormalPhase, [&](AdsManager& m) { m.m_timeBetweenInterAdRequests = c.interval; });
    ASSERT_TRUE(StepUntil([&] { return Loads("InterstitialAd.Load") == 2; }, c.interval + 10));
    const auto loads = FullScreenLoads();
    // Times are in microseconds. One frame of 1/64 s is exactly 15625 of them, so the gap can be
    // compared without a tolerance.
    const double gap = static_cast<double>(loads[1].time - loads[0].time) / 1e6;
    EXPECT_DOUBLE_EQ(gap, c.expectedGap);
    EXPECT_TRUE(Logged("[Interstitial.OnFailedToLoadEvent]: Code: 3, Message: No fill"));
    const Metrics& m = Admob().GetMetrics(AdFormat::INTERSTITIAL);
    // The second request has been counted but has no result yet, so two requests stand against one
    // no-fill.
    EXPECT_EQ(Value(m, Metrics::AdMetric::REQUEST), 2);
    EXPECT_EQ(Value(m, Metrics::AdMetric::NOFILL), 1);
}

// The name uses ten times the interval as an integer, because a test name may not contain a dot:
// 0.5 becomes "Interval5" and 60 becomes "Interval600".
INSTANTIATE_TEST_SUITE_P(Intervals, AdmobRetryInterval,
                         ::testing::Values(IntervalCase{60.0f, 1.0, 60.0 + 1.0 / 64},   // strict: not at exactly 60 s
                                           IntervalCase{2.0f, 1.0, 2.0 + 1.0 / 64},
                                           IntervalCase{0.5f, 1.0, 1.0},     // at once when the slot frees
                                           IntervalCase{0.0f, 1.0, 1.0}),
                         [](const auto& info) { return "Interval" + std::to_string(static_cast<int>(info.param.interval * 10)); });

TEST_F(AdmobSchedulerTest, BannerTakesTheSlotAndOnlyItsOwnResultFreesIt) {
    // Five seconds keep the banner pending long enough for the interstitial, requested earlier, to
    // finish first.
    primary->ScriptLoads(SimAdFormat::Banner, {LoadOutcome::Filled().After(5.0)});
    Start({.banner = true, .interstitial = true, .rewarded = true});
    ASSERT_EQ(Admob().m_currentRequest, AdFormat::INTERSTITIAL);
    Manager().ShowBanner(false);
    EXPECT_EQ(Admob().m_currentRequest, AdFormat::BANNER);   // taken whatever it held
    ASSERT_TRUE(StepUntil([&] { return Admob().IsInterstitialAdLoaded(); }, 3));
    EXPECT_EQ(Admob().m_currentRequest, AdFormat::BANNER);   // the interstitial's result leaves it
    // The fill is counted even though the slot belongs to the banner by now.
    EXPECT_EQ(Value(Admob().GetMetrics(AdFormat::INTERSTITIAL), Metrics::AdMetric::FILL), 1);
    StepFor(3);
    // The interstitial is done, yet the rewarded request still waits, because the banner holds the
    // slot.
    EXPECT_EQ(Loads("RewardedAd.Load"), 0);
    ASSERT_TRUE(StepUntil([&] { return Admob().IsBannerShowing(); }, 3));
    ASSERT_TRUE(StepUntil([&] { return Loads("RewardedAd.Load") == 1; }, 1));
}

TEST_F(AdmobSchedulerTest, LoadThatNeverAnswersFreesTheSlotAfterTheTimeOut) {
    primary->ScriptLoads(SimAdFormat::Interstitial, {LoadOutcome::NeverAnswers()});
    // The long interval stops the interstitial from taking the slot again at the time-out, so the
    // rewarded format gets its turn.
    Start({.interstitial = true, .rewarded = true}, kNormalPhase, [](AdsManager& m) { m.m_timeBetweenInterAdRequests = 100; });
    const float requested = Now();
    ASSERT_EQ(Admob().m_currentRequest, AdFormat::INTERSTITIAL);
    // Stops on the first frame that reaches the time-out. The comparison in the scheduler is
    // strict, so the release needs the one extra step below.
    StepUntil([&] { return Now() >= requested + AdmobAdsSystem::kLoadTimeoutSeconds; }, 70);
    EXPECT_EQ(Admob().m_currentRequest, AdFormat::INTERSTITIAL);   // exactly at the time-out: still held
    EXPECT_EQ(Loads("RewardedAd.Load"), 0);
    runner->Step();
    EXPECT_NE(Admob().m_currentRequest, AdFormat::INTERSTITIAL);
    EXPECT_TRUE(Logged("Interstitial load timed out. Request slot released"));
    // A load that timed out counts as a no-fill, although no result ever came.
    EXPECT_EQ(Value(Admob().GetMetrics(AdFormat::INTERSTITIAL), Metrics::AdMetric::NOFILL), 1);
    EXPECT_EQ(Loads("RewardedAd.Load"), 1);   // the next format goes on at once
    // The interstitial itself waits for its own interval since its request.
    ASSERT_TRUE(StepUntil([&] { return Loads("InterstitialAd.Load") == 2; }, 45));
    // The 100 s count from the request itself; the time-out in between does not restart them.
    EXPECT_GT(Now(), requested + 100);
    EXPECT_TRUE(StepUntil([&] { return Admob().IsInterstitialAdLoaded(); }, 3));
}

TEST_F(AdmobSchedulerTest, LateResultAfterTheTimeOutFollowsTheUsualRules) {
    // The result comes after the time-out has given the slot away. The interval of 600 s below
    // keeps the scheduler from starting a second interstitial load before then.
    primary->ScriptLoads(SimAdFormat::Interstitial, {LoadOutcome::Filled().After(70.0)});
    Start({.interstitial = true, .rewarded = true}, kNormalPhase,
          [](AdsManager& m) { m.m_timeBetweenInterAdRequests = 600; });
    StepFor(AdmobAdsSystem::kLoadTimeoutSeconds + 0.1f);
    EXPECT_EQ(Admob().m_currentRequest, AdFormat::REWARDED);
    StepFor(1.0f);
    ASSERT_TRUE(Admob().IsRewardedAdLoaded());
    // Scripted only after the first rewarded load has finished, so it applies to the next one and
    // keeps the slot occupied when the late interstitial arrives.
    primary->ScriptLoads(SimAdFormat::Rewarded, {LoadOutcome::NeverAnswers()});
    Admob().ShowRewarded();   // its close forces a new rewarded request, which holds the slot
    ASSERT_TRUE(StepUntil([&] { return Loads("RewardedAd.Load") == 2; }, 10));
    ASSERT_TRUE(StepUntil([&] { return Admob().IsInterstitialAdLoaded(); }, 10));
    EXPECT_EQ(Admob().m_currentRequest, AdFormat::REWARDED);   // not the interstitial's to empty
    const Metrics& m = Admob().GetMetrics(AdFormat::INTERSTITIAL);
    EXPECT_EQ(Value(m, Metrics::AdMetric::FILL), 1);
    EXPECT_EQ(Value(m, Metrics::AdMetric::NOFILL), 1);
    // The single load counts as a no-fill at the time-out and as a fill when it finally arrives.
    // That makes 1 + 1 = 2 results, and the request count is raised to match.
    EXPECT_EQ(Value(m, Metrics::AdMetric::REQUEST), 2);   // never below fills plus no-fills
}

TEST_F(AdmobSchedulerTest, BannerDestroyedWhileLoadingDoesNotHoldTheSlotForEver) {
    primary->ScriptLoads(SimAdFormat::Banner, {LoadOutcome::Filled().After(3.0)});
    // With an interval of 0 nothing but the occupied slot can delay the next interstitial request.
    Start({.banner = true, .interstitial = true}, kNormalPhase, [](AdsManager& m) { m.m_timeBetweenInterAdRequests = 0; });
    ASSERT_TRUE(StepUntil([&] { return Admob().IsInterstitialAdLoaded(); }, 3));
    Manager().ShowBanner(false);
    runner->Step();
    Manager().DestroyBanner();   // the destroyed view never reports
    // Showing uses up the loaded interstitial, so a new one is wanted and has to wait for the
    // slot.
    Admob().ShowInterstitialAd();
    ASSERT_TRUE(StepUntil([&] { return primary->CountCalls("event Interstitial.Closed") == 1; }, 10));
    StepFor(10);
    EXPECT_EQ(Admob().m_currentRequest, AdFormat::BANNER);
    // The banner's scripted 3 s are long over, but its destroyed view sent no result, so the slot
    // is still taken.
    EXPECT_EQ(Loads("InterstitialAd.Load"), 1);
    // Only the load time-out ends the wait, which bounds how long a destroyed banner can block
    // other formats.
    ASSERT_TRUE(StepUntil([&] { return Loads("InterstitialAd.Load") == 2; }, AdmobAdsSystem::kLoadTimeoutSeconds));
    EXPECT_EQ(Count("Banner temporarily DISABLED"), 0);   // a destroyed banner is not retried
}

TEST_F(AdmobSchedulerTest, BannerThatNeverAnswersIsRetriedAfterTheTimeOut) {
    primary->ScriptLoads(SimAdFormat::Banner, {LoadOutcome::NeverAnswers()});
    Start({.banner = true});
    Manager().ShowBanner(false);
    ASSERT_TRUE(StepUntil([&] { return Logged("Banner temporarily DISABLED"); }, 70));
    // With the banner as the only enabled format, nothing takes the slot after its release.
    EXPECT_FALSE(Admob().m_currentRequest.has_value());
    ASSERT_TRUE(StepUntil([&] { return Admob().IsBannerShowing(); }, 65));
    // The first view and its retry. The script held a single outcome, so the second load fills.
    EXPECT_EQ(primary->CountCalls("BannerView.Create"), 2);
    EXPECT_EQ(primary->leakedAdObjects(), 0);
}

TEST_F(AdmobSchedulerTest, FailedBannerRetriesAfterItsIntervalOnceTheSlotIsFree) {
    primary->ScriptLoads(SimAdFormat::Banner, {LoadOutcome::NoFilled("Banner no fill")});
    // A slow interstitial load is in flight when the retry's wait ends.
    primary->ScriptLoads(SimAdFormat::Interstitial, {LoadOutcome::Filled().After(1.0), LoadOutcome::Filled().After(30.0)});
    // The banner's 10 s end while the interstitial's 30 s load is still running, which makes the
    // retry wait for the slot as well.
    Start({.banner = true, .interstitial = true}, kNormalPhase, [](AdsManager& m) {
        m.m_timeBetweenBannerAdRequests = 10;
        m.m_timeBetweenInterAdRequests = 40;
    });
    ASSERT_TRUE(StepUntil([&] { return Admob().IsInterstitialAdLoaded(); }, 3));
    Manager().ShowBanner(true);
    ASSERT_TRUE(StepUntil([&] { return Logged("Banner temporarily DISABLED"); }, 3));
    const float failedAt = Now();
    EXPECT_FALSE(Admob().m_isBannerSystemRunning);
    // The wish to show the banner outlives the failure; only the running flag drops while the
    // retry waits.
    EXPECT_TRUE(Admob().ShouldShowBanner());
    // The shown interstitial's close forces the next interstitial request, which takes 30 s.
    Admob().ShowInterstitialAd();
    // This comes well before the 40 s interval is over, because the close forces the request.
    ASSERT_TRUE(StepUntil([&] { return Loads("InterstitialAd.Load") == 2; }, 10));
    ASSERT_TRUE(StepUntil([&] { return primary->CountCalls("BannerView.Create") == 2; }, 60));
    EXPECT_GT(Now(), failedAt + 10);
    const auto interstitialDone = Calls(*primary, "event InterstitialAd.Loaded");
    ASSERT_EQ(interstitialDone.size(), 2u);
    // The new view is created no earlier than the frame of the interstitial's result, although the
    // 10 s had passed long before.
    EXPECT_GE(Calls(*primary, "BannerView.Create")[1].frame, interstitialDone[1].frame);
    // The collapsible choice from ShowBanner(true) carries over to the retried load.
    EXPECT_NE(Calls(*primary, "BannerView.LoadAd")[1].detail.find("collapsible=bottom"), std::string::npos);
    ASSERT_TRUE(StepUntil([&] { return Admob().IsBannerShowing(); }, 3));
}

TEST_F(AdmobSchedulerTest, DestroyDuringTheRetryWaitStopsIt) {
    primary->ScriptLoads(SimAdFormat::Banner, {LoadOutcome::NoFilled()});
    Start({.banner = true}, kNormalPhase, [](AdsManager& m) { m.m_timeBetweenBannerAdRequests = 10; });
    Manager().ShowBanner(false);
    ASSERT_TRUE(StepUntil([&] { return Logged("Banner temporarily DISABLED"); }, 3));
    Manager().DestroyBanner();
    // Three times the retry interval: a wait that had survived the destroy would have created a
    // second view by now.
    StepFor(30);
    EXPECT_EQ(primary->CountCalls("BannerView.Create"), 1);
}

TEST_F(AdmobSchedulerTest, LateEventsOfAnEarlierBannerViewAreNotTheCurrentOnes) {
    // The first view fails 5 s after its request even though it is destroyed after 1 s. The second
    // is requested at about 2 s and fills at about 3 s, so the old failure arrives while the new
    // banner is showing.
    primary->ScriptLoads(SimAdFormat::Banner,
                         {LoadOutcome::ReportsAfterDestroy(/*fill=*/false).After(5.0), LoadOutcome::Filled().After(1.0)});
    Start({.banner = true});
    Manager().ShowBanner(false);
    StepFor(1);
    Manager().DestroyBanner();
    StepFor(1);
    Manager().ShowBanner(false);
    ASSERT_TRUE(StepUntil([&] { return Admob().IsBannerShowing(); }, 3));
    ASSERT_TRUE(StepUntil([&] { return primary->CountCalls("event Banner.LoadFailed") == 1; }, 5));
    // One more step gives the recorded event time to reach the back end before the log is checked.
    runner->Step();
    EXPECT_TRUE(Logged("[Banner.OnFailedToLoadEvent] of an earlier banner view ignored"));
    EXPECT_EQ(Count("Banner temporarily DISABLED"), 0);
    EXPECT_TRUE(Admob().IsBannerShowing());
    // A second destroy would mean the late failure had been taken for one of the current view.
    EXPECT_EQ(primary->CountCalls("BannerView.Destroy"), 1);   // only the first view
    EXPECT_EQ(Value(Admob().GetMetrics(AdFormat::BANNER), Metrics::AdMetric::NOFILL), 0);
}

TEST_F(AdmobSchedulerTest, ReplacedAndDuplicatedAdObjectsAreReleased) {
    // One load delivers two ads, and the one that is replaced has to be destroyed.
    primary->ScriptLoads(SimAdFormat::Interstitial, {LoadOutcome::Duplicated()});
    Start({.interstitial = true}, kNormalPhase, [](AdsManager& m) { m.m_timeBetweenInterAdRequests = 0; });
    ASSERT_TRUE(StepUntil([&] { return primary->CountCalls("event InterstitialAd.Loaded") == 2; }, 3));
    runner->Step();
    EXPECT_EQ(primary->liveAdObjects(), 1);   // the second result took the first one's place
    EXPECT_EQ(primary->CountCalls("Interstitial.Destroy"), 1);
    Admob().ShowInterstitialAd();
    // The third result belongs to the load that follows the shown ad.
    ASSERT_TRUE(StepUntil([&] { return primary->CountCalls("event InterstitialAd.Loaded") == 3; }, 10));
    runner->Step();
    // The shown ad has been released too; only its successor is alive.
    EXPECT_EQ(primary->liveAdObjects(), 1);
    EXPECT_EQ(primary->leakedAdObjects(), 0);
}

TEST_F(AdmobSchedulerTest, CallbacksArrivingAfterTheBackEndIsGoneReleaseTheirAds) {
    Start({.interstitial = true});
    ASSERT_EQ(Admob().m_currentRequest, AdFormat::INTERSTITIAL);
    // Destroyed while its interstitial load is still in flight.
    eng::Destroy(&Admob());
    StepFor(3);   // the load's result arrives for nobody
    // Shows that the result really was delivered, so the zero counts below are not due to a load
    // that never finished.
    EXPECT_EQ(primary->CountCalls("event InterstitialAd.Loaded"), 1);
    EXPECT_EQ(primary->liveAdObjects(), 0);
    EXPECT_EQ(primary->leakedAdObjects(), 0);
}

}  // namespace
