// The real game's start over the simulated primary network: the splash waits behind the
// launch screen, an app-open launch shows the advertisement, and the splash and the menu
// follow once it has closed.
#include "ads/AdsManager.h"
#include "ads/AppOpenAdLoading.h"
#include "platform/PrimaryAdSdk.h"
#include "shell/ShellFixture.h"

#include <algorithm>

namespace {

class GameLaunchTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        platform::SimulatedNetworkSettings fast;
        fast.fillRate = 1.0;
        fast.initLatency = 0.1;
        fast.loadLatency = 0.2;
        fast.loadLatencyJitter = 0.0;
        fast.showDuration = 2.0;
        fast.callbacksOnWorkerThread = false;
        platform::primary::ResetNetwork(fast);
        AdsManager::OnLogSent.Subscribe(this, [this](const std::string& text, Vandrel::AdLogContext) {
            lines.emplace_back(eng::Time::time(), text);
        });
    }
    void TearDown() override {
        AdsManager::OnLogSent.Unsubscribe(this);
        ShellFixture::TearDown();
    }
    float TimeOf(const std::string& line) const {
        auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.second == line; });
        return it == lines.end() ? -1.0f : it->first;
    }
    std::vector<std::pair<float, std::string>> lines;
};

TEST_F(GameLaunchTest, AppOpenLaunchShowsTheAdThenTheSplashThenTheMenu) {
    eng::Prefs().SetInt(Vandrel::AppOpenAdLoading::PP_TIMES_OPENED, 1);   // the next launch is the second
    eng::Prefs().Save();
    NewServices(SuccessWith({{AdsManager::REMOTE_CONFIG_JSON_NAME, R"({"LowEndTimeNoAds":0,"LowEndTimeHighCPM":0})"}}));   // a test device counts as low-end
    Launch();
    WaitForServices();
    ASSERT_TRUE(runner->RunUntil([] { return eng::SceneManager::activeSceneName() == "Menu"; }, 60 * 15));
    const float shown = TimeOf("AppOpenAd is loaded -> Showing AppOpenAd...");
    const float closed = TimeOf("[AppOpenAd.OnClosedEvent]");
    ASSERT_GT(shown, 0.0f);
    ASSERT_GT(closed, shown);
    EXPECT_LT(shown, 2.0f);   // within the launch screen's wait
    EXPECT_EQ(PlaysOf("splash"), 1);
    EXPECT_GT(eng::Time::time(), closed + 2.5f);   // the whole splash ran after the close
    EXPECT_EQ(eng::Prefs().GetInt(Vandrel::AppOpenAdLoading::PP_TIMES_OPENED, -1), 0);
}

TEST_F(GameLaunchTest, OrdinaryLaunchHoldsTheSplashForTheWaitOnly) {
    Launch();
    WaitForServices();
    ASSERT_TRUE(runner->RunUntil([] { return eng::SceneManager::activeSceneName() == "Menu"; }, 60 * 15));
    EXPECT_NEAR(eng::Time::time(), 2.0f + 2.6f, 0.1f);
    EXPECT_EQ(TimeOf("AppOpenAd is loaded -> Showing AppOpenAd..."), -1.0f);
    EXPECT_EQ(eng::Prefs().GetInt(Vandrel::AppOpenAdLoading::PP_TIMES_OPENED, -1), 1);
}

}  // namespace
