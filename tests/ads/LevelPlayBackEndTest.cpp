// The secondary back end, chosen for Russia: consent and child-directed metadata, the request
// scheduler without a phase gate, the slot taken before the SDK is asked, the banner that
// shows on load with its retry, heights, the load time-out and leaving the SDK's events.
#include "BackEndFixture.h"

namespace {

using platform::SimAdFormat;
using Vandrel::LevelPlayBannerSize;
using Vandrel::Metrics;

class LevelPlayBackEndTest : public BackEndFixture {
protected:
    // The country RU is what makes the manager pick the secondary back end.
    void StartInRussia(Formats formats, const std::function<void(AdsManager&)>& configure = {}) {
        Start(formats, kNormalPhase, configure, "RU");
    }
    // Hides the fixture's Calls, which returns the records themselves, so tests that need frames,
    // times or details have to write BackEndFixture::Calls.
    int Calls(const std::string& call) const { return secondary->CountCalls(call); }
    static int Value(const Metrics& m, Metrics::AdMetric which) { return m.GetValue(which); }
};

TEST_F(LevelPlayBackEndTest, RussiaGetsTheSecondaryBackEndWithoutAPhase) {
    StartInRussia({.interstitial = true});
    EXPECT_EQ(Manager().m_adsSystem->NetworkName(), Vandrel::AdNetwork::LEVELPLAY);
    EXPECT_FALSE(Phase().has_value());
    // Metadata has to reach the SDK before Init, so it must be the very first recorded call.
    EXPECT_EQ(secondary->calls().front().call, "SetMetaData");
    EXPECT_EQ(Calls("Init"), 1);
    EXPECT_EQ(BackEndFixture::Calls(*secondary, "Init")[0].detail, "app-key");   // trimmed
    EXPECT_TRUE(Logged("Initializing LevelPlay SDK..."));
    EXPECT_TRUE(Logged("[OnLevelPlayInitializedEvent]: version " + platform::secondary::Sdk::PluginVersion()));
    EXPECT_EQ(Calls("ValidateIntegration"), 1);
    EXPECT_EQ(primary->calls().size(), 0u);
}

struct ConsentCase {
    const char* name;
    bool childDirected;
    // Empty means that no choice is set; consent then follows the child-directed setting, as the
    // first two rows show.
    std::optional<bool> consentSetting;
    bool optOutSent;
    const char* childDirectedValue;
    bool consent;
};
void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }

class LevelPlayConsent : public LevelPlayBackEndTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(LevelPlayConsent, MetadataAndConsentFollowTheChildDirectedSetting) {
    const ConsentCase& c = GetParam();
    SetDevice("RU", 4096);
    // Launched by hand rather than through StartInRussia, because m_userConsent belongs to the
    // back end: it can be set only once the manager has created that component, and must be set
    // before the remote configuration lets it start.
    LaunchAt(hz, kNormalPhase, [&](AdsManager& m) { m.m_levelPlayTagForChildDirectedTreatment = c.childDirected; });
    ASSERT_TRUE(StepUntil([] { return AdsManager::Instance->m_adsSystem.Get() != nullptr; }, 1));
    LevelPlay().m_userConsent = c.consentSetting;   // before the manager starts the back end
    WaitForRemote();
    const auto& meta = platform::secondary::Sdk::MetaData();
    // An absent key is not the same as a key set to false: without the child-directed setting the
    // opt-out must not be sent at all.
    EXPECT_EQ(meta.count("is_deviceid_optout") == 1, c.optOutSent);
    if (c.optOutSent) {
        EXPECT_EQ(meta.at("is_deviceid_optout"), "true");
    }
    EXPECT_EQ(meta.at("is_child_directed"), c.childDirectedValue);
    EXPECT_EQ(platform::secondary::Sdk::Consent(), c.consent);
}

// ConsentWithheld tells the two signals apart: consent is false there while the opt-out stays
// unsent, so the opt-out follows the child-directed setting and not the consent.
INSTANTIATE_TEST_SUITE_P(Consent, LevelPlayConsent,
                         ::testing::Values(ConsentCase{"NotChildDirected", false, std::nullopt, false, "false", true},
                                           ConsentCase{"ChildDirected", true, std::nullopt, true, "true", false},
                                           ConsentCase{"ConsentWithheld", false, false, false, "false", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both formats share one request slot. The rewarded request has to wait for the interstitial's
// answer: it may go out in the very frame of the Ready event, hence GE, but not in the frame of
// the interstitial request, hence GT.
TEST_F(LevelPlayBackEndTest, InterstitialThenRewardedOneRequestAFrame) {
    StartInRussia({.interstitial = true, .rewarded = true});
    ASSERT_TRUE(StepUntil([&] { return Calls("LoadRewardedVideo") == 1; }, 5));
    const auto inter = BackEndFixture::Calls(*secondary, "LoadInterstitial");
    const auto rewarded = BackEndFixture::Calls(*secondary, "LoadRewardedVideo");
    const auto ready = BackEndFixture::Calls(*secondary, "event Interstitial.Ready");
    ASSERT_EQ(inter.size(), 1u);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_GE(rewarded[0].frame, ready[0].frame);
    EXPECT_GT(rewarded[0].frame, inter[0].frame);
    ASSERT_TRUE(StepUntil([&] { return LevelPlay().IsRewardedAdLoaded(); }, 3));
    // With both ads loaded and none shown, two minutes must bring no further request for either
    // format.
    StepFor(120);
    EXPECT_EQ(Calls("LoadInterstitial"), 1);
    EXPECT_EQ(Calls("LoadRewardedVideo"), 1);
    EXPECT_EQ(Value(LevelPlay().GetMetrics(AdFormat::INTERSTITIAL), Metrics::AdMetric::FILL), 1);
}

struct RetryCase {
    const char* name;
    SimAdFormat format;
    float interval;
    double expectedGap;   // from the failed request to the next one
};
void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }

class LevelPlayRetryInterval : public LevelPlayBackEndTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(LevelPlayRetryInterval, FailedLoadIsRequestedAgainOnTheFirstFrameAfterTheInterval) {
    const RetryCase& c = GetParam();
    const bool inter = c.format == SimAdFormat::Interstitial;
    secondary->ScriptLoads(c.format, {LoadOutcome::NoFilled("No fill").After(1.0)});
    // Only the tested format is switched on, so nothing else can take the slot and stretch the gap
    // between the two requests.
    StartInRussia({.interstitial = inter, .rewarded = !inter}, [&](AdsManager& m) {
        m.m_timeBetweenInterAdRequests = c.interval;
        m.m_timeBetweenRewardedAdRequests = c.interval;
    });
    const std::string load = inter ? "LoadInterstitial" : "LoadRewardedVideo";
    ASSERT_TRUE(StepUntil([&] { return Calls(load) == 2; }, c.interval + 10));
    const auto loads = BackEndFixture::Calls(*secondary, load);
    // Record times are in microseconds. For an interval of 60 the gap is 60015625, or 60.015625 s,
    // which a double holds exactly.
    EXPECT_DOUBLE_EQ(static_cast<double>(loads[1].time - loads[0].time) / 1e6, c.expectedGap);
    const AdFormat format = inter ? AdFormat::INTERSTITIAL : AdFormat::REWARDED;
    EXPECT_EQ(Value(LevelPlay().GetMetrics(format), Metrics::AdMetric::NOFILL), 1);
    EXPECT_EQ(Value(LevelPlay().GetMetrics(format), Metrics::AdMetric::REQUEST), 2);
}

// The interval runs from the request, not from the failure, and has to be exceeded: at exactly 60
// s the scheduler still waits, and the next frame, 1/64 s later, sends the request. With an
// interval of 0 the slot sets the limit, as it stays taken until the failure arrives after 1.0 s.
INSTANTIATE_TEST_SUITE_P(Intervals, LevelPlayRetryInterval,
                         ::testing::Values(RetryCase{"Interstitial60", SimAdFormat::Interstitial, 60, 60 + 1.0 / 64},
                                           RetryCase{"Interstitial0", SimAdFormat::Interstitial, 0, 1.0},
                                           RetryCase{"Rewarded20", SimAdFormat::Rewarded, 20, 20 + 1.0 / 64},
                                           RetryCase{"Rewarded0", SimAdFormat::Rewarded, 0, 1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelPlayBackEndTest, SlotIsTakenBeforeTheSdkIsAsked) {
    std::vector<std::string> slotAtLoad;
    // Runs as the SDK records a load and so sees the slot as it is at that moment. A back end that
    // filled the slot only after the call would put "empty" in the list.
    secondary->recordListener = [&](const platform::AdCallRecord& r) {
        if (r.call != "LoadInterstitial" && r.call != "LoadRewardedVideo" && r.call != "LoadBanner") return;
        auto* backend = dynamic_cast<LevelPlayAdsSystem*>(AdsManager::Instance->m_adsSystem.Get());
        slotAtLoad.push_back(backend && backend->m_currentRequest ? std::string(Vandrel::ToString(*backend->m_currentRequest))
                                                                 : "empty");
    };
    StartInRussia({.banner = true, .interstitial = true, .rewarded = true});
    Manager().ShowBanner(false);
    StepFor(5);
    // The listener holds a reference to slotAtLoad, a local, so it has to go before the test body
    // ends.
    secondary->recordListener = nullptr;
    // The banner is asked for after the start, yet its load goes ahead of the rewarded one: the
    // interstitial comes first in line, then the banner, then the rewarded ad.
    EXPECT_EQ(slotAtLoad, (std::vector<std::string>{"INTERSTITIAL", "BANNER", "REWARDED"}));
}

TEST_F(LevelPlayBackEndTest, ClickForcesTheNextInterstitialRequestAndACloseDoesNot) {
    // Scripted shows are used up in order: the first closes without a click, the second is clicked
    // before it closes.
    secondary->ScriptShow(SimAdFormat::Interstitial, {{ShowStep::Kind::Opened, 0.1, {}}, {ShowStep::Kind::Closed, 1, {}}});
    secondary->ScriptShow(SimAdFormat::Interstitial, {{ShowStep::Kind::Opened, 0.1, {}},
                                                      {ShowStep::Kind::Clicked, 0.1, {}},
                                                      {ShowStep::Kind::Closed, 1, {}}});
    StartInRussia({.interstitial = true}, [](AdsManager& m) { m.m_timeBetweenFullScreenAdShow = 0; });
    ASSERT_TRUE(StepUntil([&] { return LevelPlay().IsInterstitialAdLoaded(); }, 3));
    const float firstRequest = Now() - 1;
    Manager().ShowInterstitialAd();
    ASSERT_TRUE(StepUntil([&] { return Logged("[Interstitial.OnClosedEvent]"); }, 3));
    // The limit of 70 s leaves room for the full 60 s interval. A close that forced a request
    // would end this wait early and fail the next check.
    ASSERT_TRUE(StepUntil([&] { return Calls("LoadInterstitial") == 2; }, 70));
    EXPECT_GT(Now(), firstRequest + 60);   // the close did not shorten the interval
    ASSERT_TRUE(StepUntil([&] { return LevelPlay().IsInterstitialAdLoaded(); }, 3));
    Manager().ShowInterstitialAd();
    ASSERT_TRUE(StepUntil([&] { return Logged("[Interstitial.OnAdClickedEvent]"); }, 3));
    ASSERT_TRUE(StepUntil([&] { return Calls("LoadInterstitial") == 3; }, 3));   // forced by the click
}

TEST_F(LevelPlayBackEndTest, RewardedUnavailableCountsANoFillWhenEverItComes) {
    StartInRussia({.rewarded = true});
    ASSERT_TRUE(StepUntil([&] { return LevelPlay().IsRewardedAdLoaded(); }, 3));
    Manager().ShowRewarded();
    ASSERT_TRUE(StepUntil([&] { return Logged("[Rewarded.OnAdClosedEvent]"); }, 10));
    EXPECT_TRUE(Logged("[Rewarded.OnAdRewardedEvent]"));
    EXPECT_TRUE(Logged("[Rewarded.OnAdUnavailable]"));   // the shown ad is used up
    const Metrics& m = LevelPlay().GetMetrics(AdFormat::REWARDED);
    // One request yields both a fill and a no-fill: the unavailable event raised once the shown ad
    // is used up counts as a no-fill, even though the request itself was filled.
    EXPECT_EQ(Value(m, Metrics::AdMetric::FILL), 1);
    EXPECT_EQ(Value(m, Metrics::AdMetric::NOFILL), 1);
    ASSERT_TRUE(StepUntil([&] { return Calls("LoadRewardedVideo") == 2; }, 2));   // forced by the close
}

TEST_F(LevelPlayBackEndTest, BannerShowsOnLoadAndRetriesAfterAFailure) {
    secondary->ScriptLoads(SimAdFormat::Banner, {LoadOutcome::NoFilled("No banner fill")});
    // The second interstitial load takes 20 s to fill, which keeps the slot busy when the banner's
    // 10 s wait runs out.
    secondary->ScriptLoads(SimAdFormat::Interstitial, {LoadOutcome::Filled(), LoadOutcome::Filled().After(20)});
    StartInRussia({.banner = true, .interstitial = true}, [](AdsManager& m) {
        m.m_timeBetweenBannerAdRequests = 10;
        m.m_timeBetweenInterAdRequests = 5;
        m.m_timeBetweenFullScreenAdShow = 0;
    });
    Manager().ShowBanner(true);   // the secondary has no collapsible banner
    ASSERT_TRUE(StepUntil([&] { return Logged("Banner temporarily DISABLED"); }, 3));
    EXPECT_TRUE(Logged("[Banner.OnFailedToLoadEvent]: No banner fill"));
    // A failed load stops the banner system but does not withdraw the wish, which is why a second
    // LoadBanner follows without another ShowBanner.
    EXPECT_FALSE(LevelPlay().m_isBannerSystemRunning);
    Manager().ShowInterstitialAd();   // the next interstitial load (20 s) holds the slot past the wait
    ASSERT_TRUE(StepUntil([&] { return Calls("LoadInterstitial") == 2; }, 10));
    ASSERT_TRUE(StepUntil([&] { return Calls("LoadBanner") == 2; }, 40));
    // Even with its wait over, the retry may not overtake the load that holds the slot; the
    // earliest frame allowed is the one in which the second interstitial becomes ready.
    EXPECT_GE(BackEndFixture::Calls(*secondary, "LoadBanner")[1].frame,
              BackEndFixture::Calls(*secondary, "event Interstitial.Ready")[1].frame);
    ASSERT_TRUE(StepUntil([&] { return LevelPlay().IsBannerShowing(); }, 3));
    EXPECT_TRUE(platform::secondary::Sdk::IsBannerVisible());
    EXPECT_TRUE(Logged("[Banner.OnLoadedEvent]"));
    Manager().DestroyBanner();
    EXPECT_FALSE(platform::secondary::Sdk::IsBannerVisible());
    EXPECT_TRUE(Logged("Banner destroyed"));
}

TEST_F(LevelPlayBackEndTest, LoadThatNeverAnswersFreesTheSlotAfterTheTimeOut) {
    secondary->ScriptLoads(SimAdFormat::Interstitial, {LoadOutcome::NeverAnswers()});
    // The long interval keeps the interstitial from asking again as soon as its slot is freed;
    // being first in line, it would otherwise go before the rewarded ad.
    StartInRussia({.interstitial = true, .rewarded = true}, [](AdsManager& m) { m.m_timeBetweenInterAdRequests = 100; });
    // One second short of the time-out the slot must still be taken; the two seconds stepped
    // afterwards end one second past it.
    StepFor(LevelPlayAdsSystem::kLoadTimeoutSeconds - 1);
    EXPECT_EQ(LevelPlay().m_currentRequest, AdFormat::INTERSTITIAL);
    EXPECT_EQ(Calls("LoadRewardedVideo"), 0);
    StepFor(2);
    EXPECT_TRUE(Logged("Interstitial load timed out. Request slot released"));
    EXPECT_EQ(Calls("LoadRewardedVideo"), 1);
    // A time-out is counted like a load that brought no ad.
    EXPECT_EQ(Value(LevelPlay().GetMetrics(AdFormat::INTERSTITIAL), Metrics::AdMetric::NOFILL), 1);
}

TEST_F(LevelPlayBackEndTest, BackEndThatGoesLeavesTheSdkEvents) {
    StartInRussia({.banner = true, .interstitial = true});
    // Gives the zero below its meaning: the back end must have had listeners to take off.
    EXPECT_GT(platform::secondary::Sdk::events().ListenerCount(), 0);
    Manager().ShowBanner(false);
    eng::Destroy(&LevelPlay());
    runner->Step();
    EXPECT_EQ(platform::secondary::Sdk::events().ListenerCount(), 0);
    StepFor(3);   // the load results find nobody
}

struct HeightCase {
    const char* name;
    LevelPlayBannerSize size;
    float dpi;
    int screenHeight;
    float expected;
};
void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.name; }

class LevelPlayBannerHeights : public LevelPlayBackEndTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(LevelPlayBannerHeights, HeightIsAShareOfTheScreen) {
    const HeightCase& c = GetParam();
    StartInRussia({.banner = true}, [&](AdsManager& m) { m.m_levelPlayBannerSize = c.size; });
    // Set after the start, so the height has to be worked out from the screen at the time of the
    // call and not kept from start-up.
    runner->engine().screenDpi = c.dpi;
    runner->engine().screenHeight = c.screenHeight;
    EXPECT_FLOAT_EQ(Manager().GetBannerHeight(), c.expected);
}

// The share is the banner's height in density-independent units times dpi / 160, over the screen's
// pixels. SmartPhone: 50 * 2 / 1280 = 0.078125. SmartTall is 1000 units high instead of 640 and
// gets the taller banner, 90 / 1000. Rectangle: 250 * 3 / 2400 = 0.3125. NoScreen must give 0
// rather than divide by a height of 0.
INSTANTIATE_TEST_SUITE_P(Heights, LevelPlayBannerHeights,
                         ::testing::Values(HeightCase{"SmartPhone", LevelPlayBannerSize::SMART, 320, 1280, 0.078125f},
                                           HeightCase{"SmartTall", LevelPlayBannerSize::SMART, 160, 1000, 0.09f},
                                           HeightCase{"Rectangle", LevelPlayBannerSize::RECTANGLE, 480, 2400, 0.3125f},
                                           HeightCase{"Banner", LevelPlayBannerSize::BANNER, 160, 500, 0.1f},
                                           HeightCase{"Large", LevelPlayBannerSize::LARGE, 160, 900, 0.1f},
                                           HeightCase{"NoScreen", LevelPlayBannerSize::SMART, 320, 0, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelPlayBackEndTest, BannerSwitchedOffLeavesTheWishAndHasNoHeight) {
    StartInRussia({.interstitial = true});
    // The refused call must leave nothing behind: no wish, no height and no load.
    Manager().ShowBanner(false);
    EXPECT_TRUE(Logged("Not using banners. Show banner cancelled"));
    EXPECT_FALSE(LevelPlay().ShouldShowBanner());
    EXPECT_EQ(Manager().GetBannerHeight(), 0.0f);
    EXPECT_EQ(Calls("LoadBanner"), 0);
}

}  // namespace
