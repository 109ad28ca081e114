// Start-up paths that end without ads: no locale, no back end, remote configuration never
// ready, unusable "AdSettings"; and the single instance.
#include "AdsFixture.h"

namespace {

using Vandrel::AdPhase;
using StartUpTest = AdsFixture;

TEST_F(StartUpTest, UnreadableLocaleStopsBeforeAnyBackEnd) {
    // A null countryCode in the device file is what makes the locale unreadable here.
    WriteAdDeviceFile({{"countryCode", nullptr}});
    eng::LogCapture log;
    Launch();
    WaitForRemote();
    Play(120);
    // No region was ever asked for, so start-up ended before the choice of a back end, and even
    // 120 seconds of play set no phase.
    EXPECT_TRUE(regionsAsked.empty());
    EXPECT_FALSE(Manager().m_currentRegion.has_value());
    EXPECT_FALSE(Phase().has_value());
    EXPECT_EQ(log.Count("locale could not be read"), 1);
    Manager().ShowBanner(false);   // the façade stays quiet
    EXPECT_FALSE(Manager().IsBannerShowing());
}

TEST_F(StartUpTest, WithoutABackEndThePhasesStillRun) {
    makeBackend = false;
    std::vector<std::string> lines;
    // Subscribed before Launch so that lines from start-up are caught. The listener writes to a
    // local vector and the event is static, so it has to be removed before the test returns.
    AdsManager::OnLogSent.Subscribe(this, [&](const std::string& text, Vandrel::AdLogContext) { lines.push_back(text); });
    Launch();
    WaitForRemote();
    Play(100);
    AdsManager::OnLogSent.Unsubscribe(this);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "AdsSystem could not be created, Ads will not be shown this session"), 1);
    // TimeNoAds is 100 when no settings arrive, as the table below shows, so playing 100 seconds
    // is enough to leave NO_ADS.
    EXPECT_EQ(Phase(), AdPhase::HIGH_CPM);
    Manager().ShowBanner(true);
    // The manager still remembers which banner was wished, while the queries that need a back end
    // answer false and zero.
    EXPECT_EQ(Manager().m_currentBanner, Vandrel::BannerType::COLLAPSIBLE);
    EXPECT_FALSE(Manager().ShouldShowBanner());
    EXPECT_EQ(Manager().GetBannerHeight(), 0.0f);
}

TEST_F(StartUpTest, RemoteNeverReadyKeepsThePhaseUnsetAndTheBackEndIdle) {
    Launch(std::nullopt, /*remoteFails=*/true);
    // WaitForRemote is not used, as the configuration never becomes ready. Joining both workers
    // makes sure their work is over before play time starts to run.
    analytics->JoinWorker();
    remote->JoinWorker();
    Play(120);
    ASSERT_NE(backend, nullptr);
    EXPECT_FALSE(Phase().has_value());
    EXPECT_EQ(backend->CountOf("Initialize"), 0);
    // Play time is not stored while the phase is unset; the refused settings below give the same
    // -1.
    EXPECT_EQ(StoredPlayTime(), -1);
}

struct SettingsCase {
    // nullopt means that the remote configuration holds no such value, which is a different case
    // from a blank text.
    std::optional<std::string> text;
    bool usable;
    std::int32_t timeNoAds;   // when usable
};

// Each row launches the manager with one remote text and checks phase, log and back end together,
// so a refused text cannot leave start-up half done.
class AdSettingsTable : public AdsFixture, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(AdSettingsTable, UnusableSettingsStopTheStartUpWithOneLine) {
    const SettingsCase& c = GetParam();
    eng::LogCapture log;
    Launch(c.text);
    WaitForRemote();
    Play(20);
    ASSERT_NE(backend, nullptr);
    // A usable text must log nothing, and a refused one exactly one line, even after 20 seconds of
    // play.
    EXPECT_EQ(log.Count("is unusable"), c.usable ? 0 : 1);
    if (c.usable) {
        EXPECT_TRUE(Phase().has_value());
        EXPECT_EQ(Manager().adsInfo.TimeNoAds, c.timeNoAds);
        EXPECT_EQ(backend->CountOf("Initialize"), 1);
    } else {
        EXPECT_FALSE(Phase().has_value());
        EXPECT_EQ(backend->CountOf("Initialize"), 0);
        EXPECT_EQ(StoredPlayTime(), -1);
    }
}

// Absent, blank and null texts leave the default of 100 in place. Any other text must be a JSON
// object whose TimeNoAds is an integer that fits 32 bits: 100.0 is refused although it is whole,
// and 3000000000 because it exceeds 2147483647. The array and the bare string are valid JSON but
// not objects, and the last row lacks its closing brace.
INSTANTIATE_TEST_SUITE_P(Cases, AdSettingsTable,
                         ::testing::Values(SettingsCase{std::nullopt, true, 100}, SettingsCase{"", true, 100},
                                           SettingsCase{"  \n", true, 100}, SettingsCase{"null", true, 100},
                                           SettingsCase{R"({"TimeNoAds": 40})", true, 40},
                                           SettingsCase{R"({"TimeNoAds": 1.5})", false, 0},
                                           SettingsCase{R"({"TimeNoAds": 100.0})", false, 0},
                                           SettingsCase{R"({"TimeNoAds": "100"})", false, 0},
                                           SettingsCase{R"({"TimeNoAds": true})", false, 0},
                                           SettingsCase{R"({"TimeNoAds": 3000000000})", false, 0},
                                           SettingsCase{R"({"TimeNoAds": -3000000000})", false, 0},
                                           SettingsCase{R"([100, 100])", false, 0},
                                           SettingsCase{R"("TimeNoAds")", false, 0},
                                           SettingsCase{R"({"TimeNoAds": 40)", false, 0}));

TEST_F(StartUpTest, ASecondManagerRemovesItselfButNotItsObject) {
    Launch();
    AdsManager* first = AdsManager::Instance.Get();
    eng::GameObject* other = eng::GameObject::Create("Other");
    other->AddComponent<AdsManager>();
    // Gives the removal of the second component time to take effect before the object is
    // inspected.
    runner->Step(2);
    EXPECT_EQ(AdsManager::Instance.Get(), first);
    EXPECT_TRUE(other->IsAlive());
    EXPECT_EQ(other->GetComponent<AdsManager>(), nullptr);
}

TEST_F(StartUpTest, AnInstanceWhoseObjectIsGoneReadsAsNone) {
    Launch();
    WaitForRemote();
    eng::Destroy(eng::GameObject::Find("Services"));
    // Checked at once, before a frame has run, and again after two frames: the handle must read as
    // none as soon as the object is destroyed.
    EXPECT_FALSE(AdsManager::Instance);
    runner->Step(2);
    EXPECT_FALSE(AdsManager::Instance);
    // A manager built later becomes the instance.
    eng::GameObject::Create("Services again")->AddComponent<AdsManager>();
    EXPECT_TRUE(AdsManager::Instance);
}

TEST(MetricsTest, RequestsNeverFallBelowAnsweredLoads) {
    using M = Vandrel::Metrics::AdMetric;
    struct Case {
        std::vector<M> added;
        int requests, fills, noFills;
    };
    // An answer without an open request counts as a request itself, at the moment it is added. In
    // the third case NOFILL raises requests to 1 and the two REQUESTs then make 3; taking the
    // larger of the two totals when reading would give 2.
    for (const Case& c : {Case{{M::FILL, M::NOFILL}, 2, 1, 1}, Case{{M::REQUEST, M::REQUEST, M::REQUEST, M::FILL}, 3, 1, 0},
                          Case{{M::NOFILL, M::REQUEST, M::REQUEST}, 3, 0, 1}, Case{{}, 0, 0, 0}}) {
        Vandrel::Metrics metrics;
        for (M m : c.added) metrics.AddMetric(m);
        EXPECT_EQ(metrics.GetValue(M::REQUEST), c.requests);
        EXPECT_EQ(metrics.GetValue(M::FILL), c.fills);
        EXPECT_EQ(metrics.GetValue(M::NOFILL), c.noFills);
    }
}

}  // namespace

namespace {

using StartUpOverrideTest = AdsFixture;

TEST_F(StartUpOverrideTest, AdSettingsInTheDesktopFileStandInForTheRemoteValue) {
    // The local value may be a JSON object or a string that holds JSON. Zero for both times leads
    // straight to NORMAL_CPM; with only TimeNoAds at zero, TimeHighCPM keeps its default and the
    // phase is HIGH_CPM. A refused local value leaves the phase unset and does not fall back to
    // the remote one.
    const struct {
        nlohmann::json local;
        std::optional<AdPhase> phase;
    } cases[] = {{{{"AdSettings", {{"TimeNoAds", 0}, {"TimeHighCPM", 0}}}}, AdPhase::NORMAL_CPM},
                 {{{"AdSettings", R"({"TimeNoAds": 0})"}}, AdPhase::HIGH_CPM},
                 {{{"AdSettings", {{"TimeNoAds", 0.5}}}}, std::nullopt},   // refused like a remote value
                 {{{"AdSettings", nullptr}}, AdPhase::NO_ADS}};            // the remote value (absent) applies
    for (const auto& c : cases) {
        SCOPED_TRACE(c.local.dump());
        WriteAdDeviceFile(c.local);
        // The remote text asks for 500 seconds without ads, so a later phase right after the wait
        // can only come from the local file.
        Launch(R"({"TimeNoAds": 500})");
        WaitForRemote();
        EXPECT_EQ(Phase(), c.phase);
    }
}

}  // namespace
