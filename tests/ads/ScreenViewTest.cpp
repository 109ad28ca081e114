// The window's picture of the simulated networks, on a headless capture: the banner strip at
// the bottom of the screen with the banner's height, and the full-screen panel whose Close
// button ends the show.
#include "BackEndFixture.h"
#include "engine/input/EventSystem.h"
#include "platform/SimulatedAdScreenView.h"

namespace {

// Each test installs the view only after Start, then goes through the manager, so every pixel read
// reflects a real call path.
class ScreenViewTest : public BackEndFixture {
protected:
    // All three channels must be exactly 250; a colour one step off counts as outside the strip.
    static bool IsStrip(glm::u8vec3 c) { return c.r == 250 && c.g == 250 && c.b == 250; }
};

TEST_F(ScreenViewTest, BannerStripHasTheBannersHeightAtTheBottom) {
    Start({.banner = true});
    platform::SimulatedAdScreenView* view = platform::SimulatedAdScreenView::Install();
    Manager().ShowBanner(false);
    ASSERT_TRUE(StepUntil([&] { return Admob().IsBannerShowing(); }, 3));
    runner->Step();
    // Read only once the banner is showing, because m_bannerAd is dereferenced here without a
    // check.
    const int height = static_cast<int>(Admob().m_bannerAd->GetHeightInPixels());
    ASSERT_GT(height, 10);
    ASSERT_TRUE(runner->CaptureFrame());
    // Rows count from the bottom of the screen. With a height of 90, for example, rows 1 and 88
    // must be strip and row 92 must not. The x values 20 and 1260 check it near both sides.
    EXPECT_TRUE(IsStrip(runner->ReadPixel(20, 1)));
    EXPECT_TRUE(IsStrip(runner->ReadPixel(1260, height - 2)));
    EXPECT_FALSE(IsStrip(runner->ReadPixel(1260, height + 2)));
    Manager().DestroyBanner();
    runner->Step();
    EXPECT_FALSE(view->bannerVisible());
}

TEST_F(ScreenViewTest, FullScreenPanelWaitsForItsCloseButton) {
    // With waitForPlayer set the show does not end by itself, so the 30 seconds stepped below must
    // leave the panel open and log no close.
    primary->settings().waitForPlayer = true;
    Start({.interstitial = true});
    eng::EventSystem::Install();   // taps reach the UI
    platform::SimulatedAdScreenView* view = platform::SimulatedAdScreenView::Install();
    ASSERT_TRUE(StepUntil([&] { return Admob().IsInterstitialAdLoaded(); }, 3));
    Manager().ShowInterstitialAd();
    ASSERT_TRUE(StepUntil([&] { return view->fullScreenOpen(); }, 2));
    StepFor(30);
    EXPECT_TRUE(view->fullScreenOpen());   // no close without the player
    EXPECT_FALSE(Logged("[Interstitial.OnClosedEvent]"));
    runner->Step();
    ASSERT_TRUE(runner->CaptureFrame());
    const glm::u8vec3 card = runner->ReadPixel(640, 360);
    EXPECT_EQ(card, glm::u8vec3(236, 236, 240));
    // Sampled 13 rows away from the point tapped below, inside the same button.
    const glm::u8vec3 closeButton = runner->ReadPixel(545, 225);
    EXPECT_EQ(closeButton, glm::u8vec3(120, 120, 130));
    runner->Tap(545, 238);   // the Close button
    ASSERT_TRUE(StepUntil([&] { return Logged("[Interstitial.OnClosedEvent]"); }, 1));
    EXPECT_FALSE(view->fullScreenOpen());
}

TEST_F(ScreenViewTest, RewardedPanelGrantsTheRewardFromItsButton) {
    primary->settings().waitForPlayer = true;
    Start({.rewarded = true});
    eng::EventSystem::Install();
    platform::SimulatedAdScreenView* view = platform::SimulatedAdScreenView::Install();
    ASSERT_TRUE(StepUntil([&] { return Admob().IsRewardedAdLoaded(); }, 3));
    Manager().ShowRewarded();
    ASSERT_TRUE(StepUntil([&] { return view->fullScreenOpen(); }, 2));
    StepFor(1);
    runner->Tap(830, 238);   // Reward
    ASSERT_TRUE(StepUntil([&] { return Logged("[Rewarded.OnUserEarnedRewardEvent]"); }, 1));
    // Earning the reward does not end the show; closing takes a second tap. This panel has two
    // buttons, so Close sits at x 450 here, not at 545 as on the interstitial panel.
    EXPECT_TRUE(view->fullScreenOpen());
    runner->Tap(450, 238);   // Close
    ASSERT_TRUE(StepUntil([&] { return Logged("[Rewarded.OnClosedEvent]"); }, 1));
    EXPECT_FALSE(view->fullScreenOpen());
}

}  // namespace
