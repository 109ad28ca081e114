// The launch screen over the primary back end and its simulated network: the app-open
// advertisement that loads during the wait is shown, and the app starts once, when it closes,
// when its show fails, or at the end of the wait when the phase allows no advertisement.
#include "BackEndFixture.h"
#include "ads/AppOpenAdLoading.h"

namespace {

using Vandrel::AppOpenAdLoading;

class LaunchOverNetwork : public BackEndFixture {
protected:
    // A run whose every launch is an app-open launch, with a launch screen that waits 5 s.
    void LaunchWithScreen(const std::string& adSettings) {
        SetDevice("US", 4096);
        LaunchAt(hz, adSettings, [this](AdsManager& m) {
            m.m_useAppOpenAd = true;
            m.m_appOpenAdFrequency = 1;
            m.m_androidAppOpenAdID = "app-open";
            screen = eng::GameObject::Create("Launch")->AddComponent<AppOpenAdLoading>();
            screen->m_maxTimeInSeconds = 5;
            screen->m_InitApp.AddListener([this] { releases.push_back(Now()); });
        });
        AdsManager::OnAppOpenAdClosed.Subscribe(this, [this] { ++closes; });
        WaitForRemote();
    }
    void TearDown() override {
        AdsManager::OnAppOpenAdClosed.Unsubscribe(this);
        BackEndFixture::TearDown();
    }

    AppOpenAdLoading* screen = nullptr;
    std::vector<float> releases;
    int closes = 0;
};

TEST_F(LaunchOverNetwork, AdLoadedDuringTheWaitIsShownAndTheAppStartsWhenItCloses) {
    LaunchWithScreen(kNormalPhase);
    ASSERT_TRUE(StepUntil([this] { return !releases.empty(); }, 12));
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(Logged("AppOpenAd is loaded -> Showing AppOpenAd..."));
    StepFor(10);
    EXPECT_EQ(releases.size(), 1u);
}

TEST_F(LaunchOverNetwork, FailedShowStartsTheAppWithoutAClose) {
    primary->ScriptShow(SimAdFormat::AppOpen, {ShowStep{ShowStep::Kind::FailedToShow, 0.1, "Internal <b>error</b>"}});
    LaunchWithScreen(kNormalPhase);
    ASSERT_TRUE(StepUntil([this] { return !releases.empty(); }, 12));
    EXPECT_EQ(closes, 0);
    EXPECT_LT(releases[0], 5.0f);   // well before the wait would have ended
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("[AppOpenAd.OnFailedToShowEvent]"); }));
    StepFor(10);
    EXPECT_EQ(releases.size(), 1u);
}

TEST_F(LaunchOverNetwork, NoAdsPhaseWaitsInVainAndStartsTheAppAtTheEnd) {
    LaunchWithScreen(R"({"TimeNoAds":100})");
    ASSERT_TRUE(StepUntil([this] { return !releases.empty(); }, 12));
    EXPECT_NEAR(releases[0], 5.0f, 0.05f);
    EXPECT_EQ(primary->CountCalls("AppOpenAd.Load"), 0);
    EXPECT_EQ(eng::Prefs().GetInt(AppOpenAdLoading::PP_TIMES_OPENED, -1), 0);   // counted all the same
}

}  // namespace
