// The two rating rules, the popup's buttons and the review flow's outcomes.
#include "ShellFixture.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "shell/Ctrl_Menu.h"
#include "shell/Ctrl_Rate.h"
#include "shell/RateNativo.h"

namespace {

// Drives the rating popup and the store review flow through a launched game. RatingTest adds
// waiting for the menu and reading the popup's state; one table feeds ComprobarRate its inputs,
// another feeds GameManager's Rate scripted review outcomes, and plain tests cover successive
// launches, stored answers and timing. The state they share is the secure prefs "abrir_app" and
// "rate" and the per-run flag rate_mostrado_run. Order matters: a review script is set before
// Launch, while the rule's prefs are written after the menu has opened.
class RatingTest : public ShellFixture {
protected:
    void OpenMenu() {
        ASSERT_TRUE(runner->RunUntil([] { return Ctrl_Menu::Instance && eng::SceneManager::activeSceneName() == "Menu"; }, 600));
        runner->Step(2);
    }
    bool PopupShown() const { return Ctrl_Menu::Instance->goRate->activeSelf(); }
};

struct MenuRuleCase {
    int launches;        // "abrir_app" as the rule reads it
    int rated;           // "rate"
    // Start value of rate_mostrado_run, written before the rule runs.
    bool shownThisRun;
    bool expectPopup;
};

class MenuRateRuleTest : public RatingTest, public ::testing::WithParamInterface<MenuRuleCase> {};

TEST_P(MenuRateRuleTest, ShowsOnEvenLaunchesUntilAnsweredOncePerRun) {
    const MenuRuleCase c = GetParam();
    Launch();
    OpenMenu();
    // The menu has already opened under its own launch count, so the popup is hidden and both
    // prefs and the flag are overwritten; the direct ComprobarRate call then depends on the row
    // alone.
    Ctrl_Menu::Instance->goRate->SetActive(false);
    platform::SecurePrefs().SetInt("abrir_app", c.launches);
    platform::SecurePrefs().SetInt("rate", c.rated);
    GameManager::Instance->rate_mostrado_run = c.shownThisRun;
    Ctrl_Menu::Instance->ComprobarRate();
    EXPECT_EQ(PopupShown(), c.expectPopup);
    // The rule may set the flag but must not clear it: row {2, 0, true, false} ends true without a
    // popup, row {2, 1, false, false} stays false.
    EXPECT_EQ(GameManager::Instance->rate_mostrado_run, c.shownThisRun || c.expectPopup);
}

// An even count shows the popup only while "rate" is 0 and the flag is clear. Zero counts as even,
// so the last row expects it too.
INSTANTIATE_TEST_SUITE_P(Table, MenuRateRuleTest,
                         ::testing::Values(MenuRuleCase{1, 0, false, false}, MenuRuleCase{2, 0, false, true},
                                           MenuRuleCase{3, 0, false, false}, MenuRuleCase{4, 0, false, true},
                                           MenuRuleCase{2, 1, false, false}, MenuRuleCase{2, 0, true, false},
                                           MenuRuleCase{0, 0, false, true}));

TEST_F(RatingTest, SecondLaunchShowsThePopupOnceLaterAsksAgainOnTheFourth) {
    Launch();
    OpenMenu();
    EXPECT_FALSE(PopupShown());   // launch 1
    for (int launch = 2; launch <= 4; ++launch) {
        // The launch count has to survive this call, as the parity expected below relies on it.
        NewServices();
        Launch();
        OpenMenu();
        EXPECT_EQ(PopupShown(), launch % 2 == 0) << "launch " << launch;
        // Passing false closes the popup without storing an answer, which is why launch 4 can ask
        // again after launch 2.
        if (PopupShown()) Ctrl_Menu::Instance->goRate->GetComponent<Ctrl_Rate>()->ClickRate(false);
        EXPECT_FALSE(PopupShown());
        // Back to the menu in the same run: not again.
        runner->LoadScene("Menu");
        runner->Step(2);
        EXPECT_FALSE(PopupShown());
    }
    EXPECT_EQ(platform::SecurePrefs().GetInt("rate", 0), 0);
}

TEST_F(RatingTest, RateNowAndNeverStoreTheAnswer) {
    Launch();
    OpenMenu();
    auto* popup = Ctrl_Menu::Instance->goRate->GetComponent<Ctrl_Rate>();
    Ctrl_Menu::Instance->goRate->SetActive(true);
    popup->ClickRateNever();
    // The default of -1 tells a pref that was never written from a stored 0.
    EXPECT_EQ(platform::SecurePrefs().GetInt("rate", -1), 1);
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(openedUrls.empty());

    // Clears the answer left by ClickRateNever, so the 1 read below can only come from
    // ClickRate(true).
    platform::SecurePrefs().SetInt("rate", 0);
    Ctrl_Menu::Instance->goRate->SetActive(true);
    popup->ClickRate(true);
    EXPECT_EQ(platform::SecurePrefs().GetInt("rate", -1), 1);
    runner->StepSeconds(0.5f);   // the desktop flow has no in-app review: the store page opens
    ASSERT_EQ(openedUrls.size(), 1u);
    EXPECT_EQ(openedUrls[0], RateNativo::Instance->StorePageLink());
}

// One scripted review: name becomes the test's suffix and must be unique, and logLine must be
// logged exactly once.
struct FlowCase {
    const char* name;
    platform::ReviewScript script;
    bool storeOpened;
    const char* logLine;
};

class ReviewFlowTest : public RatingTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(ReviewFlowTest, OpensTheStorePageUnlessTheCardCoveredTheGame) {
    const FlowCase c = GetParam();
    platform::StoreReview::SetScriptForTests(c.script);
    Launch();
    runner->Step();
    // Capturing starts after the launch, so startup messages stay out of the count.
    eng::LogCapture log;
    GameManager::Instance->Rate();
    runner->StepSeconds(1.0f);
    EXPECT_EQ(openedUrls.size(), c.storeOpened ? 1u : 0u);
    EXPECT_EQ(log.Count(c.logLine), 1) << c.logLine;
}

// Keeps both counts the same across rows, so they differ only in error codes and focus. Rows whose
// launch ends at once build the script themselves, with 0 in fourth place.
constexpr platform::ReviewScript Script(platform::ReviewErrorCode request, platform::ReviewErrorCode launch,
                                        bool takesFocus) {
    return platform::ReviewScript{request, launch, 2, 3, takesFocus};
}

using RE = platform::ReviewErrorCode;
INSTANTIATE_TEST_SUITE_P(
    Outcomes, ReviewFlowTest,
    ::testing::Values(
        FlowCase{"requestError", Script(RE::PlayStoreNotFound, RE::NoError, false), true,
                 "Android Request flow operation error: PlayStoreNotFound"},
        FlowCase{"launchError", Script(RE::NoError, RE::ErrorLaunchingFlow, false), true,
                 "Android Request launch operation error: ErrorLaunchingFlow"},
        FlowCase{"endedSilently", Script(RE::NoError, RE::NoError, false), true, ">>OnCOmpleted NoError"},
        FlowCase{"cardShown", Script(RE::NoError, RE::NoError, true), false, ">>OnCOmpleted NoError"},
        // A launch that is done at once still reports its completion.
        FlowCase{"launchEndsAtOnce", platform::ReviewScript{RE::NoError, RE::NoError, 2, 0, false}, true,
                 ">>OnCOmpleted NoError"},
        FlowCase{"launchFailsAtOnce", platform::ReviewScript{RE::NoError, RE::ErrorLaunchingFlow, 2, 0, false}, true,
                 ">>OnCOmpleted ErrorLaunchingFlow"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RatingTest, SilentFlowOpensTheStoreAQuarterSecondAfterCompletion) {
    platform::StoreReview::SetScriptForTests(Script(RE::NoError, RE::NoError, false));
    Launch();
    runner->Step();
    eng::LogCapture log;
    GameManager::Instance->Rate();
    ASSERT_TRUE(runner->RunUntil([&log] { return log.Count(">>OnCOmpleted") == 1; }, 60));
    const float completedAt = eng::Time::realtimeSinceStartup();
    ASSERT_TRUE(runner->RunUntil([this] { return !openedUrls.empty(); }, 60));
    // Both moments are seen only at frame ends, hence the slack of three frames: 0.25 s to 0.30 s
    // passes.
    const float elapsed = eng::Time::realtimeSinceStartup() - completedAt;
    EXPECT_GE(elapsed, 0.25f);
    EXPECT_LE(elapsed, 0.25f + 3.0f / 60.0f);
}

}  // namespace
