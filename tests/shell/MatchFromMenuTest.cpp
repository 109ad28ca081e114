// The match reached from the menu as a first-run player does: Play starts the tutorial, the
// scripted seat plays it, the end sends its analytics in order and the end screen asks for a
// rating in the first run; a later match is left through the exit popup.
#include "ShellFixture.h"

#include "engine/Input.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/MatchPrefs.h"
#include "match/ui/Ctrl_FinPartida.h"
#include "match/ui/Ctrl_UIGame.h"
#include "match/ui/ScriptedHuman.h"
#include "scenes/MatchScene.h"
#include "shell/Ctrl_Menu.h"

namespace {

class MatchFromMenuTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        MatchPrefs::Install(&prefs);
    }
    void TearDown() override {
        ShellFixture::TearDown();
        MatchPrefs::Install(nullptr);
    }
    // Launches the game and waits in the menu.
    void ToMenu() {
        Launch();
        eng::SceneManager::Register(kMatchSceneName, [] { BuildMatchScene({}); });
        WaitForServices();
        ASSERT_TRUE(runner->RunUntil([] { return Ctrl_Menu::Instance.Get() != nullptr; }, 600));
        runner->StepSeconds(1.0f);
    }
    // Presses Play and waits for the match's first frame.
    void PlayFromMenu() {
        Ctrl_Menu::Instance->ClickPlay();
        ASSERT_TRUE(runner->RunUntil([] { return Ctrl_GamePlayLoop::Instance && Ctrl_UIGame::Instance; }, 600));
        runner->Step(2);
    }
    // The names of the match's own events, in order.
    std::vector<std::string> MatchEvents() const {
        std::vector<std::string> out;
        for (const auto& e : analytics->Events())
            if (e.name != "button_tap" && e.name != "capital_selected" && e.name != "select_content")
                out.push_back(e.name + (e.parameters.empty() ? "" : ":" + Value(e.parameters.front())));
        return out;
    }
    static std::string Value(const platform::AnalyticsParameter& p) {
        if (const auto* s = std::get_if<std::string>(&p.value)) return *s;
        return "n";
    }
    MemoryMatchPrefs prefs;
};

TEST_F(MatchFromMenuTest, FirstPlayIsTheTutorialWhoseEndReportsAndAsksForARating) {
    ToMenu();
    analytics->Clear();
    PlayFromMenu();
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    ASSERT_TRUE(loop->TUTORIAL_MODE);
    eng::GameObject::Create("ScriptedHuman")->AddComponent<ScriptedHuman>();
    // Two rounds of the tutorial, then every capital falls to the player before the next.
    ASSERT_TRUE(runner->RunUntil([&] { return loop->roundsStarted() >= 2 && loop->turnPhase == TurnPhases::Attacking; },
                                 20000));
    ASSERT_TRUE(runner->RunUntil([&] { return loop->turnPhase == TurnPhases::None; }, 3000));
    for (LandOstrane* land : loop->startingLands) land->SetTeam(loop->currentHumanPlayerId);
    ASSERT_TRUE(runner->RunUntil([&] { return loop->matchEnded(); }, 3000));
    EXPECT_TRUE(loop->playerWon);
    const std::vector<std::string> expected = {"tutorial_progress:capital", "tutorial_progress:addtroops",
                                               "tutorial_progress:movetroops", "game_completed:n",
                                               "tutorial_completed:n"};
    EXPECT_EQ(MatchEvents(), expected);
    const auto completed = EventsNamed("game_completed");
    ASSERT_EQ(completed.size(), 1u);
    ASSERT_EQ(completed[0].parameters.size(), 4u);
    EXPECT_EQ(completed[0].parameters[1].value, platform::AnalyticsParameter("game_win_lose", "win").value);
    EXPECT_EQ(completed[0].parameters[2].value, platform::AnalyticsParameter("p", std::int64_t{1}).value);
    EXPECT_EQ(completed[0].parameters[0].value, EventsNamed("tutorial_completed")[0].parameters[0].value);
    // The first run's end screen asks for a rating 1.5 s later, once.
    Ctrl_FinPartida* fin = Ctrl_UIGame::Instance->endGameScreen;
    EXPECT_TRUE(fin->gameObject()->activeSelf());
    EXPECT_FALSE(fin->goRate->activeSelf());
    runner->StepSeconds(1.4f);
    EXPECT_FALSE(fin->goRate->activeSelf());
    runner->StepSeconds(0.2f);
    EXPECT_TRUE(fin->goRate->activeSelf());
    EXPECT_TRUE(GameManager::Instance->rate_mostrado_run);
    // Back to the menu.
    fin->ClickNext();
    fin->LoadMainMenu();
    ASSERT_TRUE(runner->RunUntil([] { return Ctrl_Menu::Instance.Get() != nullptr; }, 600));
}

TEST_F(MatchFromMenuTest, LaterMatchIsNoTutorialAndEscapeLeavesThroughTheExitPopup) {
    ToMenu();
    PlayFromMenu();   // the tutorial
    ToMenu();         // a later run
    analytics->Clear();
    PlayFromMenu();
    ASSERT_FALSE(Ctrl_GamePlayLoop::Instance->TUTORIAL_MODE);
    Ctrl_UIGame* hud = Ctrl_UIGame::Instance;
    EXPECT_EQ(hud->BannerText(), Ctrl_UIGame::Texto("selectcity"));
    hud->EscondeInfoPlayer();
    runner->StepSeconds(1.0f);
    hud->ShowNextCapital();
    hud->ShowPreviousCapital();
    std::vector<platform::AnalyticsEvent> taps;
    for (const auto& e : EventsNamed("button_tap"))
        if (!e.parameters.empty() && Value(e.parameters.front()) == "select_capital") taps.push_back(e);
    const std::vector<platform::AnalyticsEvent> expectedTaps = {
        {"button_tap", {{"screen_name", "select_capital"}, {"button_name", "next_capital"}}},
        {"button_tap", {{"screen_name", "select_capital"}, {"button_name", "previous_capital"}}}};
    EXPECT_EQ(taps, expectedTaps);
    runner->StepSeconds(2.0f);
    runner->Key(eng::Key::Escape);
    runner->Step();
    ASSERT_TRUE(hud->popUpExitScreen->activeSelf());
    runner->Key(eng::Key::Escape);
    runner->Step();
    EXPECT_FALSE(hud->popUpExitScreen->activeSelf());
    hud->ButtonExit();
    hud->UseExit();
    ASSERT_TRUE(runner->RunUntil([] { return Ctrl_Menu::Instance.Get() != nullptr; }, 600));
    const std::vector<std::string> expected = {"game_leave:n"};
    EXPECT_EQ(MatchEvents(), expected);
    EXPECT_EQ(EventsNamed("game_completed").size(), 0u);
}

}  // namespace
