// The primary back end's shows and banner: the gap between full-screen advertisements, the
// app-open validity across the 4-hour line, the resume rule with the app's own pauses, the
// banner's request extras, sizes and heights, and two behaviours kept as they are.
#include "BackEndFixture.h"

#include <chrono>

namespace {

namespace AdmobAdPosition = Vandrel::AdmobAdPosition;
using Vandrel::AdmobBannerSize;
namespace AdmobChildDirectedTag = Vandrel::AdmobChildDirectedTag;

// Adds the two helpers the show tests share. The parameterised banner suites further down derive
// from it too, so a change to a helper reaches them all.
class AdmobShowTest : public BackEndFixture {
protected:
    // A pause and a resume of the app, one frame each.
    void LeaveAndComeBack() {
        runner->Pause(true);
        runner->Pause(false);
        runner->Step();
    }
    // `closes` is the total for the whole run, not the number of new closes, and the comparison is
    // exact: asking for 1 after a second close of the same format would run into the time limit.
    // The count comes from the simulated network's record, so tests step one more frame before
    // they read what the app did with the close.
    bool WaitForClose(const char* format, int closes) {
        return StepUntil([&] { return primary->CountCalls(std::string("event ") + format + ".Closed") == closes; }, 10);
    }
};

TEST_F(AdmobShowTest, InterstitialWaitsForTheGapAfterAFullScreenClose) {
    Start({.interstitial = true}, kNormalPhase, [](AdsManager& m) { m.m_timeBetweenFullScreenAdShow = 30; });
    ASSERT_TRUE(StepUntil([&] { return Admob().IsInterstitialAdLoaded(); }, 3));
    EXPECT_TRUE(Admob().WillInterstitialBeShown());   // right after start-up the first one may show
    Manager().ShowInterstitialAd();
    EXPECT_TRUE(Logged("Interstitial is loaded -> Showing interstitial..."));
    ASSERT_TRUE(WaitForClose("Interstitial", 1));
    runner->Step();
    // Reads the stamp the app itself stored instead of the clock, so that the sums below compare
    // against the very value the gap rule uses.
    const float closedAt = Admob().m_lastTimeFullScreenAdShown;
    ASSERT_TRUE(StepUntil([&] { return Admob().IsInterstitialAdLoaded(); }, 3));   // forced re-request
    // The wait ends on the first frame at or past the 30 s mark. The equality check then demands
    // that this frame lies exactly on it, which holds because a frame is 1/64 s and adds up
    // without rounding: 30 s is 1920 frames.
    StepUntil([&] { return Now() >= closedAt + 30; }, 40);
    ASSERT_EQ(Now(), closedAt + 30);
    // The gap must be exceeded, not just reached. At exactly 30 s the show is still refused; one
    // frame later, at 30.015625 s, it goes through.
    EXPECT_FALSE(Admob().WillInterstitialBeShown());
    Manager().ShowInterstitialAd();
    EXPECT_TRUE(Logged("Max interstitial interval has not been reached. Show interstitial cancelled"));
    runner->Step();
    EXPECT_TRUE(Admob().WillInterstitialBeShown());
    Manager().ShowInterstitialAd();
    // The two are the first show and this one. The refused attempt in between logged its own line
    // and did not add to the count.
    EXPECT_EQ(Count("Interstitial is loaded -> Showing interstitial..."), 2);
}

TEST_F(AdmobShowTest, RewardedIgnoresTheGapAndItsCloseStampsIt) {
    Start({.interstitial = true, .rewarded = true}, kNormalPhase, [](AdsManager& m) { m.m_timeBetweenFullScreenAdShow = 30; });
    ASSERT_TRUE(StepUntil([&] { return Admob().IsInterstitialAdLoaded() && Admob().IsRewardedAdLoaded(); }, 5));
    Manager().ShowInterstitialAd();
    ASSERT_TRUE(WaitForClose("Interstitial", 1));
    StepFor(5);
    Manager().ShowRewarded();   // 5 s after a close: not held back
    EXPECT_TRUE(Logged("Rewarded ad is loaded -> Showing rewarded ad..."));
    ASSERT_TRUE(StepUntil([&] { return Logged("[Rewarded.OnUserEarnedRewardEvent]"); }, 10));
    EXPECT_FALSE(Admob().m_rewardedShowing);   // cleared by the reward, before the close
    ASSERT_TRUE(WaitForClose("Rewarded", 1));
    runner->Step();
    // After the extra step the stamp lies exactly one frame back. That proves the rewarded close
    // wrote it, since the interstitial closed more than 5 s earlier.
    EXPECT_EQ(Admob().m_lastTimeFullScreenAdShown, Now() - 1.0f / 64);
    // The short limit matters: a second load within 2 s shows that the close itself asked for the
    // next ad.
    ASSERT_TRUE(StepUntil([&] { return primary->CountCalls("RewardedAd.Load") == 2; }, 2));   // forced
}

TEST_F(AdmobShowTest, ShowRefusalsAreLoggedInOrder) {
    // Only the rewarded format is switched on, and no frames are run to let it load. Its refusal
    // therefore gets past the enabled check and stops at the loaded check, while the other three
    // formats stop at the first.
    Start({.rewarded = true});
    Manager().ShowInterstitialAd();
    EXPECT_TRUE(Logged("Interstitial is not enabled. Show interstitial cancelled"));
    Admob().ShowRewardedInterstitial();
    EXPECT_TRUE(Logged("Rewarded Interstitial ad is not enabled. Show rewarded interstitialad cancelled"));
    Manager().ShowRewarded();
    EXPECT_TRUE(Logged("Rewarded ad not loaded. Show rewarded ad cancelled"));
    Admob().ShowAppOpenAd();
    EXPECT_TRUE(Logged("AppOpenAd is not enabled. Show AppOpenAd cancelled"));
}

TEST_F(AdmobShowTest, AppOpenAdIsValidForFourHours) {
    Start({.appOpen = true});
    ASSERT_TRUE(StepUntil([&] { return Admob().IsAppOpenAdLoaded(); }, 3));
    // The two clock moves add up to 4 hours: 3 h 59 min keeps the ad valid, and the last minute
    // ends it. No frame runs between the second move and the check, so validity is worked out when
    // asked, not by a timer.
    runner->engine().clock().MoveUtc(std::chrono::hours(3) + std::chrono::minutes(59));
    EXPECT_TRUE(Admob().IsAppOpenAdLoaded());
    StepFor(1);
    // A valid ad is not requested again, so the count is still the one from start-up. This is also
    // the base for the count of 2 below.
    EXPECT_EQ(primary->CountCalls("AppOpenAd.Load"), 1);
    runner->engine().clock().MoveUtc(std::chrono::minutes(1));
    EXPECT_FALSE(Admob().IsAppOpenAdLoaded());
    EXPECT_FALSE(Manager().IsAppOpenAdLoaded());
    // The poll asks for a fresh one once its request interval has passed.
    ASSERT_TRUE(StepUntil([&] { return primary->CountCalls("AppOpenAd.Load") == 2; }, 25));
    const auto loads = Calls(*primary, "AppOpenAd.Load");
    // The record's times are in microseconds, so this is 20 s. Together with the 25 s limit above
    // it shows that expiry does not force a request; the normal interval still applies.
    EXPECT_GT(loads[1].time - loads[0].time, 20'000'000);
    ASSERT_TRUE(StepUntil([&] { return Admob().IsAppOpenAdLoaded(); }, 3));
    EXPECT_EQ(primary->CountCalls("AppOpen.Destroy"), 1);   // the old one went back to the SDK
    EXPECT_EQ(primary->leakedAdObjects(), 0);
}

TEST_F(AdmobShowTest, ResumeRuleSkipsTheFirstResumeAndTheAppsOwnPauses) {
    Start({.interstitial = true, .appOpen = true});
    ASSERT_TRUE(StepUntil([&] { return Admob().IsAppOpenAdLoaded() && Admob().IsInterstitialAdLoaded(); }, 5));
    LeaveAndComeBack();   // the first resume after creation shows nothing
    EXPECT_FALSE(Logged("AppOpenAd is loaded -> Showing AppOpenAd..."));
    // The first resume uses up this flag. From here on a return to the app may show an app-open
    // ad.
    EXPECT_FALSE(Admob().m_appJustLaunchedPause);
    LeaveAndComeBack();
    EXPECT_EQ(Count("AppOpenAd is loaded -> Showing AppOpenAd..."), 1);
    EXPECT_FALSE(Manager().m_checkForAppOpenAdAtStartup);
    ASSERT_TRUE(WaitForClose("AppOpen", 1));
    runner->Step();
    EXPECT_TRUE(Logged("[AppOpenAd.OnClosedEvent]"));
    EXPECT_EQ(Admob().m_appOpenAd.get(), nullptr);   // dropped, and given back to the SDK
    EXPECT_EQ(primary->CountCalls("AppOpen.Destroy"), 1);
    // A fresh ad has to be ready before the next part. Otherwise the missing ad, and not the
    // internal pause, could be the reason nothing is shown.
    ASSERT_TRUE(StepUntil([&] { return Admob().IsAppOpenAdLoaded(); }, 3));

    // An interstitial covers the app: its own pause and resume show no app-open ad.
    Manager().ShowInterstitialAd();
    ASSERT_TRUE(WaitForClose("Interstitial", 1));
    // Gives the app time to handle the resume that follows the interstitial's close before the log
    // is read.
    StepFor(0.5f);
    EXPECT_EQ(Count("App paused internally/intentionally. Show AppOpenAd cancelled"), 1);
    // The cancelled show clears the flag, so one internal pause costs one app-open ad. The real
    // return that follows shows the second ad of this run.
    EXPECT_FALSE(Admob().m_appPausedInternally);
    LeaveAndComeBack();
    EXPECT_EQ(Count("AppOpenAd is loaded -> Showing AppOpenAd..."), 2);
    EXPECT_EQ(primary->leakedAdObjects(), 0);
}

TEST_F(AdmobShowTest, SetAppPausedInternallySkipsTheNextAppOpenAdOnce) {
    Start({.appOpen = true});
    ASSERT_TRUE(StepUntil([&] { return Admob().IsAppOpenAdLoaded(); }, 3));
    // Uses up the first-resume exemption. Without it the next return would be skipped for that
    // reason and the internal-pause flag would go untested.
    LeaveAndComeBack();
    Manager().SetAppPausedInternally();
    LeaveAndComeBack();
    EXPECT_EQ(Count("App paused internally/intentionally. Show AppOpenAd cancelled"), 1);
    LeaveAndComeBack();
    // The cancelled show left the loaded ad in place, so the third return can show it without
    // waiting for another load.
    EXPECT_EQ(Count("AppOpenAd is loaded -> Showing AppOpenAd..."), 1);
}

// Kept as built: a show that fails after the ad opened leaves the app-open ad "being shown",
// so no app-open ad is shown again in this run.
TEST_F(AdmobShowTest, FailureAfterTheOpenStopsAppOpenAdsForTheRun) {
    // The order of the steps is the point: the ad reports that it opened and only then fails, so
    // the flag set on opening is already up when the failure arrives.
    primary->ScriptShow(SimAdFormat::AppOpen, {{ShowStep::Kind::Opened, 0.1, {}},
                                               {ShowStep::Kind::FailedToShow, 0.1, "Renderer crashed"}});
    Start({.appOpen = true});
    ASSERT_TRUE(StepUntil([&] { return Admob().IsAppOpenAdLoaded(); }, 3));
    Admob().ShowAppOpenAd();
    ASSERT_TRUE(StepUntil([&] { return Logged("[AppOpenAd.OnFailedToShowEvent]: Code: 1, Message: Renderer crashed"); }, 3));
    // Two separate flags follow the show. The failure clears `m_appOpenShowing` but not
    // `m_isShowingAppOpenAd`, and the latter is the one that refuses the next show.
    EXPECT_TRUE(Admob().m_isShowingAppOpenAd);
    EXPECT_FALSE(Admob().m_appOpenShowing);
    // Waits for a loaded ad so that the refusal below can only come from the flag, not from having
    // nothing to show.
    ASSERT_TRUE(StepUntil([&] { return Admob().IsAppOpenAdLoaded(); }, 30));   // requested again
    StepFor(1);
    Admob().ShowAppOpenAd();
    EXPECT_TRUE(Logged("AppOpenAd is already being shown. Show AppOpenAd cancelled"));
}

// Kept as built: a click that does not leave the app leaves the internal-pause flag set, and
// the next real return to the app shows no app-open ad, however much later it comes.
TEST_F(AdmobShowTest, ClickThatStaysInTheAppKeepsTheInternalPauseFlag) {
    Start({.banner = true, .appOpen = true});
    // Takes the first-resume exemption out of the way, so the return at the end is judged by the
    // internal-pause flag alone.
    LeaveAndComeBack();
    Manager().ShowBanner(false);
    ASSERT_TRUE(StepUntil([&] { return Admob().IsBannerShowing() && Admob().IsAppOpenAdLoaded(); }, 5));
    Admob().m_bannerAd->SimulateClick();
    ASSERT_TRUE(StepUntil([&] { return Logged("[Banner.OnClickedEvent]"); }, 1));
    EXPECT_TRUE(Admob().m_appPausedInternally);
    // Ten minutes without a pause or resume: the flag has no time limit.
    StepFor(600);
    EXPECT_TRUE(Admob().m_appPausedInternally);
    LeaveAndComeBack();
    EXPECT_EQ(Count("App paused internally/intentionally. Show AppOpenAd cancelled"), 1);
    EXPECT_EQ(Count("AppOpenAd is loaded -> Showing AppOpenAd..."), 0);
}

// One row of settings and the exact extras string they must lead to. An empty string means that
// the request carries no extras.
struct ExtrasCase {
    const char* name;
    int childTag;
    int position;
    bool collapsible;
    const char* extras;   // as the network records them
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const ExtrasCase& c, std::ostream* os) { *os << c.name; }

class AdmobBannerExtras : public AdmobShowTest, public ::testing::WithParamInterface<ExtrasCase> {};

TEST_P(AdmobBannerExtras, RequestCarriesTheExtrasOfTheSettings) {
    const ExtrasCase& c = GetParam();
    Start({.banner = true}, kNormalPhase, [&](AdsManager& m) {
        m.m_admobTagForChildDirectedTreatment = c.childTag;
        m.m_admobBannerPosition = c.position;
    });
    Manager().ShowBanner(c.collapsible);
    const auto loads = Calls(*primary, "BannerView.LoadAd");
    // No frame is stepped after `ShowBanner`, so the load must be requested within that call.
    ASSERT_EQ(loads.size(), 1u);
    // Compares the whole string, so an extra key, a missing key or a changed order fails the case.
    EXPECT_EQ(loads[0].detail, c.extras);
    // The child-directed tag also travels by a second route, the SDK-wide request configuration,
    // which is checked apart from the extras of the single request.
    EXPECT_EQ(Calls(*primary, "MobileAds.SetRequestConfiguration")[0].detail,
              "tagForChildDirectedTreatment=" + std::to_string(c.childTag));
}

// `npa=1` depends on the child tag being Yes, whether or not the banner collapses. `collapsible`
// needs both the wish and a top or bottom position: position 6 asks for it and gets no extra.
INSTANTIATE_TEST_SUITE_P(
    Extras, AdmobBannerExtras,
    ::testing::Values(ExtrasCase{"ChildCollapsibleBottom", AdmobChildDirectedTag::Yes, AdmobAdPosition::Bottom, true,
                                 "collapsible=bottom,npa=1"},
                      ExtrasCase{"CollapsibleTop", AdmobChildDirectedTag::No, AdmobAdPosition::Top, true, "collapsible=top"},
                      ExtrasCase{"CollapsibleCentre", AdmobChildDirectedTag::Unspecified, 6, true, ""},
                      ExtrasCase{"ChildNotCollapsible", AdmobChildDirectedTag::Yes, AdmobAdPosition::Bottom, false, "npa=1"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
    const char* name;
    AdmobBannerSize size;
    int layoutClass;   // 3 and above: a tablet
    const char* created;   // the view's size as the network records it
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class AdmobBannerSizes : public AdmobShowTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(AdmobBannerSizes, ViewIsCreatedWithTheSizeOfTheSettings) {
    const SizeCase& c = GetParam();
    // The layout class is written before the run starts, so the banner system finds it when it
    // picks a size.
    WriteAdDeviceFile({{"screenLayoutSize", c.layoutClass}});
    Start({.banner = true}, kNormalPhase, [&](AdsManager& m) { m.m_admobBannerSize = c.size; });
    Manager().ShowBanner(false);
    const auto created = Calls(*primary, "BannerView.Create");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].detail, std::string("banner-normal ") + c.created);
}

// Layout classes 2 and 3 sit on either side of the tablet line: the same STANDARD setting gives
// 320x50 below it and 728x90 from it on. The names become part of the test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, AdmobBannerSizes,
                         ::testing::Values(SizeCase{"StandardPhone", AdmobBannerSize::STANDARD, 2, "320x50 position=1"},
                                           SizeCase{"StandardTablet", AdmobBannerSize::STANDARD, 3, "728x90 position=1"},
                                           SizeCase{"Adaptive", AdmobBannerSize::ADAPTIVE, 2, "2133x90 adaptive position=1"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HeightCase {
    const char* name;
    bool useBanner;
    AdmobBannerSize size;
    int layoutClass;
    float dpi;
    int screenHeight;
    float expected;
};
void PrintTo(const HeightCase& c, std::ostream* os) { *os << c.name; }

class AdmobBannerHeights : public AdmobShowTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(AdmobBannerHeights, HeightIsAShareOfTheScreen) {
    const HeightCase& c = GetParam();
    WriteAdDeviceFile({{"screenLayoutSize", c.layoutClass}});
    Start({.banner = c.useBanner}, kNormalPhase, [&](AdsManager& m) { m.m_admobBannerSize = c.size; });
    // Density and screen height are changed after start-up and no frame follows, so the height
    // must be computed from the values current at the call.
    runner->engine().screenDpi = c.dpi;
    runner->engine().screenHeight = c.screenHeight;
    EXPECT_FLOAT_EQ(Admob().GetBannerHeight(), c.expected);
    EXPECT_FLOAT_EQ(Manager().GetBannerHeight(), c.expected);
}

// The share is dp * dpi / 160 / screen height. Adaptive: 90 * 420 / 160 = 236.25 px, over 2400
// gives 0.0984375. Capped: 270 px of 720 would be 0.375 and is held at 0.15. Phone: 50 dp is 100
// px of 1280. Tablet: 90 px of 900. An unknown density, a zero screen height or a disabled banner
// gives 0.
INSTANTIATE_TEST_SUITE_P(
    Heights, AdmobBannerHeights,
    ::testing::Values(HeightCase{"Adaptive", true, AdmobBannerSize::ADAPTIVE, 2, 420, 2400, 0.0984375f},
                      HeightCase{"AdaptiveCapped", true, AdmobBannerSize::ADAPTIVE, 2, 480, 720, 0.15f},
                      HeightCase{"StandardPhone", true, AdmobBannerSize::STANDARD, 2, 320, 1280, 0.078125f},
                      HeightCase{"StandardTablet", true, AdmobBannerSize::STANDARD, 4, 160, 900, 0.1f},
                      HeightCase{"NoDensity", true, AdmobBannerSize::ADAPTIVE, 2, 0, 1280, 0.0f},
                      HeightCase{"NoScreen", true, AdmobBannerSize::STANDARD, 2, 320, 0, 0.0f},
                      HeightCase{"BannerOff", false, AdmobBannerSize::ADAPTIVE, 2, 420, 2400, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdmobSmartBanner, SmartHeightFollowsTheRoundedDensity) {
    struct Case {
        float dpi;
        int height;
        float dp;
    };
    // The density is dpi / 160 rounded to a whole number, halves going to the even one, and the
    // height in dp picks the size. 800 / 2 = 400 still gives 32, 640 gives 50 and 720.5 gives 90.
    // The half cases tell the rounding apart: at 400 dpi, rounding up to 3 would give 480 dp and
    // so 50 instead of 90.
    for (const Case& c : {Case{320, 800, 32}, Case{320, 1280, 50}, Case{320, 1441, 90}, Case{240, 1000, 50},
                          Case{400, 1441, 90} /* 2.5 rounds to 2 */, Case{560, 1500, 32} /* 3.5 rounds to 4 */})
        EXPECT_EQ(Vandrel::AdmobAdsSystem::CalculateSmartBannerHeightDP(c.dpi, c.height), c.dp) << c.dpi << " " << c.height;
}

TEST_F(AdmobShowTest, BannerWishedBeforeTheSdkStartsIsServedWithItsCollapsibility) {
    // Must be set before the launch. The 5 s delay keeps the SDK starting up while the banner is
    // asked for, and the assertion below confirms that the window is still open.
    primary->settings().initLatency = 5;
    SetDevice("US", 4096);
    LaunchAt(hz, kNormalPhase, [](AdsManager& m) { m.m_useBanner = true; });
    WaitForRemote();
    ASSERT_FALSE(Admob().IsSDKInitialized());
    // The call is refused and logged, yet the wish and its collapsible choice are remembered. The
    // banner appears later without a second call.
    Manager().ShowBanner(true);
    ASSERT_TRUE(StepUntil([&] { return Admob().IsBannerShowing(); }, 10));
    EXPECT_TRUE(Logged("SDK not initialized. Show banner cancelled"));
    EXPECT_NE(Calls(*primary, "BannerView.LoadAd")[0].detail.find("collapsible=bottom"), std::string::npos);
    EXPECT_EQ(Admob().GetCurrentBanner(), Vandrel::BannerType::COLLAPSIBLE);
    Manager().ShowBanner(false);   // a running view is not reloaded for a new wish
    EXPECT_TRUE(Logged("Banner already requested (banner system running). Show banner cancelled"));
    // The later wish for a plain banner neither replaced the view nor created another one.
    EXPECT_EQ(primary->CountCalls("BannerView.Create"), 1);
}

}  // namespace
