// The façade: which calls reach the back end in which phase and with which back end, the
// banner wish across phase changes and the banner reset, and the event relays.
#include "AdsFixture.h"

namespace {

using Vandrel::AdNetwork;
using Vandrel::AdPhase;
using Vandrel::BannerType;

// Stands for the back end the manager ends up with: None clears makeBackend so none is made,
// Secondary comes from a device in RU, and Primary is what the fixture gives otherwise.
enum class Backend { None, Primary, Secondary };

// One row of the gate table. Rows are filled by position, so a new field has to go in the same
// place in each of them.
struct Operation {
    const char* name;
    std::function<float(AdsManager&)> call;   // the answer (0 for operations without one)
    // Compared with everything the back end recorded for the operation, so it must match the
    // recorder's text exactly, argument included.
    const char* primaryCall;                  // what the primary back end records
    const char* secondaryCall;                // what the secondary records; nullptr: refused
    // Holds for either back end. Rows with false must still get through in NO_ADS: the rewarded
    // formats, the banner height and the internal pause mark.
    bool refusedInNoAds;
};

// The ShowBanner row is the one whose recorded text differs between back ends: the same
// ShowBanner(true) reaches the primary as true and the secondary as false.
const std::vector<Operation>& Operations() {
    static const std::vector<Operation> ops = {
        {"ShowBanner", [](AdsManager& m) { m.ShowBanner(true); return 0.0f; }, "ShowBanner(true)", "ShowBanner(false)", true},
        {"DestroyBanner", [](AdsManager& m) { m.DestroyBanner(); return 0.0f; }, "DestroyBanner", "DestroyBanner", true},
        {"HideBanner", [](AdsManager& m) { m.HideBanner(); return 0.0f; }, "HideBanner", "HideBanner", true},
        {"GetBannerHeight", [](AdsManager& m) { return m.GetBannerHeight(); }, "GetBannerHeight", "GetBannerHeight", false},
        {"IsInterstitialAdLoaded", [](AdsManager& m) { return m.IsInterstitialAdLoaded() ? 1.0f : 0.0f; },
         "IsInterstitialAdLoaded", "IsInterstitialAdLoaded", true},
        {"WillInterstitialBeShown", [](AdsManager& m) { return m.WillInterstitialBeShown() ? 1.0f : 0.0f; },
         "WillInterstitialBeShown", "WillInterstitialBeShown", true},
        {"ShowInterstitialAd", [](AdsManager& m) { m.ShowInterstitialAd(); return 0.0f; }, "ShowInterstitialAd",
         "ShowInterstitialAd", true},
        {"IsRewardedAdLoaded", [](AdsManager& m) { return m.IsRewardedAdLoaded() ? 1.0f : 0.0f; }, "IsRewardedAdLoaded",
         "IsRewardedAdLoaded", false},
        {"ShowRewarded", [](AdsManager& m) { m.ShowRewarded(); return 0.0f; }, "ShowRewarded", "ShowRewarded", false},
        {"IsRewardedInterstitialAdLoaded", [](AdsManager& m) { return m.IsRewardedInterstitialAdLoaded() ? 1.0f : 0.0f; },
         "IsRewardedInterstitialAdLoaded", nullptr, false},
        {"ShowRewardedInterstitial", [](AdsManager& m) { m.ShowRewardedInterstitial(); return 0.0f; },
         "ShowRewardedInterstitial", nullptr, false},
        {"IsAppOpenAdLoaded", [](AdsManager& m) { return m.IsAppOpenAdLoaded() ? 1.0f : 0.0f; }, "IsAppOpenAdLoaded",
         nullptr, true},
        {"ShowAppOpenAd", [](AdsManager& m) { m.ShowAppOpenAd(); return 0.0f; }, "ShowAppOpenAd", nullptr, true},
        {"SetAppPausedInternally", [](AdsManager& m) { m.SetAppPausedInternally(); return 0.0f; },
         "SetAppPausedInternally", nullptr, false},
    };
    // The table is a function-local static, built on first use and shared by the parameter cases,
    // so it must stay free of per-test state. The manager is passed to each lambda for that
    // reason.
    return ops;
}

// Chooses by name prefix which rows return a yes or no, so a new query row must start with "Is" or
// "Will" to have its answer checked. GetBannerHeight matches neither and is compared separately.
bool Answers(const Operation& op) { return std::string(op.name).starts_with("Is") || std::string(op.name).starts_with("Will"); }

// The second parameter is optional because the phase has no value until remote config has been
// handled, and the gate has to behave in that state too.
class FacadeGate : public AdsFixture,
                   public ::testing::WithParamInterface<std::tuple<Backend, std::optional<AdPhase>>> {};

// Runs the whole table in one launch per parameter pair. Each row starts from a state written
// directly into the manager and the recorder, so the result does not depend on the rows before it.
TEST_P(FacadeGate, EachOperationReachesTheBackEndOrIsRefused) {
    const auto [kind, phase] = GetParam();
    // The fixture flag and the device country are both set before Launch, because the back end is
    // chosen during start-up.
    makeBackend = kind != Backend::None;
    if (kind == Backend::Secondary) SetDevice("RU", 4096);
    Launch(std::nullopt, /*remoteFails=*/true);   // start-up waits: the test sets the phase
    runner->Step(3);
    ASSERT_EQ(backend != nullptr, makeBackend);
    for (const Operation& op : Operations()) {
        SCOPED_TRACE(op.name);
        Manager().m_currentAdPhase = phase;
        // While a banner reset runs, ShowBanner only records the wish, so a flag left set would
        // make the banner rows look refused.
        Manager().m_isBannerResetRunning = false;
        if (backend) {
            backend->calls.clear();
            backend->queries.clear();
            // The ShowBanner row can leave a banner behind, and DestroyBanner is let through in
            // NO_ADS when the back end still has one. Clearing both flags keeps the DestroyBanner
            // row a refusal there.
            backend->bannerWished = backend->bannerShowing = false;
        }
        const float answer = op.call(Manager());
        // A null expectation means that nothing may reach the back end. It comes from having no
        // back end, or from a format the secondary does not handle, such as app-open.
        const char* expected = kind == Backend::Primary ? op.primaryCall : kind == Backend::Secondary ? op.secondaryCall : nullptr;
        // An empty optional never equals NO_ADS, so an unset phase refuses nothing: ShowAppOpenAd
        // reaches the primary before the phase is known but not in NO_ADS.
        if (expected && op.refusedInNoAds && phase == AdPhase::NO_ADS) expected = nullptr;
        std::vector<std::string> reached;
        if (backend) {
            reached = backend->calls;
            // The recorder keeps commands and queries in separate lists. Joining them means that
            // an extra record of either kind fails the comparison below, as does a missing one.
            reached.insert(reached.end(), backend->queries.begin(), backend->queries.end());
        }
        EXPECT_EQ(reached, expected ? std::vector<std::string>{expected} : std::vector<std::string>{});
        if (std::string(op.name) == "GetBannerHeight") {
            // The recorder's height of 0.125 is exact in binary floating point, so plain equality
            // holds. A manager without a back end must answer 0.
            EXPECT_EQ(answer, expected ? 0.125f : 0.0f);
        } else if (Answers(op)) {
            // A query that is refused has to answer false, so callers never take a blocked format
            // for a loaded one.
            EXPECT_EQ(answer, expected ? 1.0f : 0.0f);
        }
    }
}

// Three back ends times four phase states gives 12 cases, the first phase state being the empty
// optional.
INSTANTIATE_TEST_SUITE_P(Matrix, FacadeGate,
                         ::testing::Combine(::testing::Values(Backend::None, Backend::Primary, Backend::Secondary),
                                            ::testing::Values(std::optional<AdPhase>{}, std::optional{AdPhase::NO_ADS},
                                                              std::optional{AdPhase::HIGH_CPM},
                                                              std::optional{AdPhase::NORMAL_CPM})));

using BannerWishTest = AdsFixture;

// In NO_ADS the manager stores the banner type in m_currentBanner and forwards nothing. Entering
// HIGH_CPM then replays the stored type as a single ShowBanner call.
TEST_F(BannerWishTest, WishRecordedInNoAdsIsShownWhenHighCpmBegins) {
    Launch();
    WaitForRemote();
    ASSERT_EQ(Phase(), AdPhase::NO_ADS);
    Manager().ShowBanner(false);
    EXPECT_EQ(Manager().m_currentBanner, BannerType::NORMAL);
    EXPECT_FALSE(Manager().ShouldShowBanner());   // the back end's own wish was not set
    EXPECT_EQ(backend->CountOf("ShowBanner(false)"), 0);
    Play(100);
    ASSERT_EQ(Phase(), AdPhase::HIGH_CPM);
    EXPECT_EQ(backend->CountOf("ShowBanner(false)"), 1);
    EXPECT_TRUE(Manager().IsBannerShowing());
}

// The counterpart of the previous test: DestroyBanner must clear the stored wish even though it is
// not forwarded, or the phase change would bring the banner back.
TEST_F(BannerWishTest, WishRemovedInNoAdsIsNotShownLater) {
    Launch();
    WaitForRemote();
    Manager().ShowBanner(true);
    Manager().DestroyBanner();
    EXPECT_EQ(Manager().m_currentBanner, BannerType::NONE);
    EXPECT_EQ(backend->CountOf("DestroyBanner"), 0);   // nothing there to destroy
    Play(100);
    ASSERT_EQ(Phase(), AdPhase::HIGH_CPM);
    // Comparing the whole list rules out a late ShowBanner as well as a needless DestroyBanner.
    EXPECT_TRUE(backend->calls == std::vector<std::string>{"Initialize"});
}

// With the phase still unset the request goes straight through. Entering NO_ADS must then clear
// the back end's banner and its wish, while the manager's own wish survives to be replayed in
// HIGH_CPM.
TEST_F(BannerWishTest, BannerAskedBeforeRemoteConfigNeverShowsInNoAdsAndCanBeRemoved) {
    Launch();
    runner->Step(3);
    ASSERT_FALSE(Phase().has_value());
    Manager().ShowBanner(false);   // the map asks before the phase is known
    EXPECT_EQ(backend->CountOf("ShowBanner(false)"), 1);
    WaitForRemote();
    ASSERT_EQ(Phase(), AdPhase::NO_ADS);
    EXPECT_FALSE(backend->bannerShowing);
    EXPECT_FALSE(backend->bannerWished);
    Play(100);
    ASSERT_EQ(Phase(), AdPhase::HIGH_CPM);
    EXPECT_TRUE(backend->bannerShowing);   // the wish was kept for the high-CPM phase
}

// DestroyBanner is held back in NO_ADS only while the back end has no banner. Here both flags are
// set behind the manager's back, so its own record cannot be what lets the call through.
TEST_F(BannerWishTest, BannerStrandedOnScreenInNoAdsIsStillRemovable) {
    Launch();
    WaitForRemote();
    backend->bannerWished = backend->bannerShowing = true;   // however it got there
    Manager().DestroyBanner();
    EXPECT_EQ(backend->CountOf("DestroyBanner"), 1);
    EXPECT_FALSE(backend->bannerShowing);
}

// With TimeNoAds 0 the run starts in HIGH_CPM, and 20 later the last phase begins. A wished banner
// that is not showing is destroyed then and shown again after a delay, during which
// m_isBannerResetRunning is set.
TEST_F(BannerWishTest, LastPhaseChangeResetsAWishedBannerThatIsNotOnScreen) {
    Launch(R"({"TimeNoAds":0,"TimeHighCPM":20})");
    WaitForRemote();
    ASSERT_EQ(Phase(), AdPhase::HIGH_CPM);
    Manager().ShowBanner(true);
    backend->bannerShowing = false;   // wished, but its load failed
    // Drops Initialize and the first ShowBanner(true), so the list starts at the phase change.
    backend->calls.clear();
    Play(20);
    ASSERT_EQ(Phase(), AdPhase::NORMAL_CPM);
    EXPECT_TRUE(Manager().m_isBannerResetRunning);
    EXPECT_EQ(backend->calls, std::vector<std::string>{"DestroyBanner"});
    Manager().ShowBanner(false);   // asked during the reset: recorded only
    EXPECT_EQ(backend->calls.size(), 1u);
    // Long enough for the reset to end. It shows the type held at that moment, so the newer false
    // replaces the original true and just one ShowBanner is sent.
    Play(10);
    EXPECT_FALSE(Manager().m_isBannerResetRunning);
    EXPECT_EQ(backend->calls, (std::vector<std::string>{"DestroyBanner", "ShowBanner(false)"}));
}

TEST_F(BannerWishTest, BannerOnScreenAtTheLastPhaseChangeIsLeftAlone) {
    Launch(R"({"TimeNoAds":0,"TimeHighCPM":20})");
    WaitForRemote();
    Manager().ShowBanner(false);
    ASSERT_TRUE(backend->bannerShowing);
    backend->calls.clear();
    // Runs well past the change at 20, so a reset started by mistake would have left its
    // DestroyBanner in the list.
    Play(40);
    ASSERT_EQ(Phase(), AdPhase::NORMAL_CPM);
    EXPECT_FALSE(Manager().m_isBannerResetRunning);
    EXPECT_TRUE(backend->calls.empty());
}

using RelayTest = AdsFixture;

// Invokes the back end class's static events directly, so the test covers just the manager's
// subscriptions and their forwarding.
TEST_F(RelayTest, BackEndEventsArriveAsTheManagersOwnUntilItIsDisabled) {
    Launch();
    runner->Step(3);
    int loaded = 0, appOpenClosed = 0;
    std::vector<std::tuple<Vandrel::AdFormat, int, int, int>> metrics;
    std::vector<std::pair<std::string, Vandrel::AdLogContext>> lines;
    AdsManager::OnInterstitialLoaded.Subscribe(this, [&] { ++loaded; });
    AdsManager::OnAppOpenAdClosed.Subscribe(this, [&] { ++appOpenClosed; });
    AdsManager::OnMetricsUpdated.Subscribe(this, [&](Vandrel::AdFormat f, int r, int fi, int n) { metrics.emplace_back(f, r, fi, n); });
    AdsManager::OnLogSent.Subscribe(this, [&](const std::string& t, Vandrel::AdLogContext c) { lines.emplace_back(t, c); });

    RecordingAdsSystem::OnInterstitialLoaded.Invoke();
    RecordingAdsSystem::OnAppOpenAdClosed.Invoke();
    RecordingAdsSystem::OnMetricsUpdated.Invoke(Vandrel::AdFormat::BANNER, 3, 1, 2);
    RecordingAdsSystem::OnLogSent.Invoke("[Banner.OnAdLoadFailed]: no fill", Vandrel::AdLogContext::BANNER);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(appOpenClosed, 1);
    EXPECT_EQ(metrics.size(), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].second, Vandrel::AdLogContext::BANNER);

    Manager().SetEnabled(false);
    // Disabling drops the relays and enabling again does not restore them, so both counters must
    // stay at 1 after the second round of events.
    Manager().SetEnabled(true);
    RecordingAdsSystem::OnInterstitialLoaded.Invoke();
    RecordingAdsSystem::OnLogSent.Invoke("later", Vandrel::AdLogContext::GENERAL);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(lines.size(), 1u);
    // The manager's events are static and outlive this test, while the handlers hold references to
    // its locals, so they have to be removed before returning. The two events without arguments
    // share a type and fit one loop.
    for (auto* e : {&AdsManager::OnInterstitialLoaded, &AdsManager::OnAppOpenAdClosed}) e->Unsubscribe(this);
    AdsManager::OnMetricsUpdated.Unsubscribe(this);
    AdsManager::OnLogSent.Unsubscribe(this);
}

// With the secondary back end the manager does not relay app-open events, even when one is raised,
// but it still relays the banner events.
TEST_F(RelayTest, SecondaryBackEndRelaysOnlyItsOwnEvents) {
    SetDevice("RU", 4096);
    Launch();
    runner->Step(3);
    ASSERT_EQ(backend->network, AdNetwork::LEVELPLAY);
    int appOpenLoaded = 0, bannerShown = 0;
    AdsManager::OnAppOpenAdLoaded.Subscribe(this, [&] { ++appOpenLoaded; });
    AdsManager::OnBannerShown.Subscribe(this, [&] { ++bannerShown; });
    RecordingAdsSystem::OnAppOpenAdLoaded.Invoke();
    RecordingAdsSystem::OnBannerShown.Invoke();
    EXPECT_EQ(appOpenLoaded, 0);
    EXPECT_EQ(bannerShown, 1);
    AdsManager::OnAppOpenAdLoaded.Unsubscribe(this);
    AdsManager::OnBannerShown.Unsubscribe(this);
}

}  // namespace
