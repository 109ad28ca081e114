// The lobby test scene, headless from the menu's test button, on the fake service: sign-in,
// create, list, join, the host's heartbeat and everyone's poll on their strict periods, the
// start hand-off, and a service that is down.
#include "OnlineSceneFixture.h"

#include "online/Ctrl_Online.h"
#include "platform/EncryptedPrefs.h"
#include "shell/GameManager.h"

namespace {

using LobbySceneTest = OnlineSceneFixture;

TEST_F(LobbySceneTest, SignsInCreatesALobbyAndShowsItWithTheStoredNameEscaped) {
    // The capture opens before the launch because the sign-in line is written while LaunchToLobby
    // runs; opened later, the count would be 0.
    eng::LogCapture log;
    LaunchToLobby();
    EXPECT_EQ(log.Count("Signed in " + device->PlayerId()), 1);
    // The name is stored after the scene has loaded and before the tap, so the expectations below
    // hold only if the lobby takes the name from the prefs at that point and not from a copy made
    // earlier.
    platform::SecurePrefs().SetString("nombre", "<color=red>Eve</color>");
    TapOn("CreateLobby");
    ASSERT_TRUE(PanelShown());
    // The panel holds the client's view of the lobby. Its id is used to look up the service's own
    // record, so the checks below cover both sides.
    const platform::Lobby& shown = *Panel()->lobby;
    EXPECT_EQ(log.Count("Created Lobby Lobby1 4 " + shown.lobbyCode), 1);
    const platform::Lobby* stored = backend->PeekLobby(shown.id);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->hostId, device->PlayerId());
    EXPECT_FALSE(stored->isPrivate);
    // A new lobby starts with the text "0", the one key that members do not follow; StartKeyTest
    // shows the other values starting the game.
    EXPECT_EQ(stored->data.at("KEY_START_GAME").value, "0");
    EXPECT_EQ(stored->data.at("KEY_START_GAME").visibility, platform::Visibility::Member);
    // The name goes to the service unchanged and shows escaped.
    EXPECT_EQ(stored->players.at(0).data.at("PlayerName").value, "<color=red>Eve</color>");
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    // No '<' may remain, which covers both the opening and the closing tag. "Eve" must still be
    // there, so dropping the whole name would fail as well.
    EXPECT_EQ(rows[0].find('<'), std::string::npos);
    EXPECT_NE(rows[0].find("Eve"), std::string::npos);
    EXPECT_EQ(Panel()->txtId->text, shown.id);
}

TEST_F(LobbySceneTest, HeartbeatAfterMoreThanFifteenSecondsAndPollAfterMoreThanThree) {
    LaunchToLobby();
    TapOn("CreateLobby");
    ASSERT_TRUE(PanelShown());
    // Rounding up and adding one puts start one to two seconds ahead of the clock: at 3.4 s it
    // becomes 5.0.
    const float start = std::ceil(eng::Time::time()) + 1.0f;   // whole seconds: exact on the frame clock
    Ctrl_Lobby* panel = Panel();
    panel->fUltimoHearthBeat = start;
    // With this offset both periods end on the same frame: 15 s after start for the heartbeat, and
    // 12 + 3 = 15 s after start for the poll. The stamp lies in the future, so no poll falls due
    // before that and the counts taken below stay put.
    panel->fUltimoLobbyUpdate = start + 12.0f;
    const std::string me = device->PlayerId();
    const int beats = CallsBy("heartbeat", me), polls = CallsBy("get", me);

    RunUntilTime(*runner, start + 15.0f);
    // The comparison is exact on purpose. The next two checks are about a strict "more than", so
    // the clock must stand right on the limit and not a fraction past it.
    ASSERT_EQ(eng::Time::time(), start + 15.0f);
    EXPECT_EQ(CallsBy("heartbeat", me), beats);   // exactly 15 s is not enough
    EXPECT_EQ(CallsBy("get", me), polls);         // nor exactly 3 s
    runner->Step();
    EXPECT_EQ(CallsBy("heartbeat", me), beats + 1);
    EXPECT_EQ(CallsBy("get", me), polls + 1);
    // The stamp takes the time of the frame that sent the beat, not the old stamp plus 15, so the
    // next period runs from here.
    EXPECT_EQ(panel->fUltimoHearthBeat, eng::Time::time());
    runner->StepSeconds(14.9f);
    EXPECT_EQ(CallsBy("heartbeat", me), beats + 1);
    // Each poll waits until just over 3 s have passed. In 14.9 s four more fit, the last a little
    // after 12 s, and a fifth would need more than 15 s; with the one above that makes 5.
    EXPECT_EQ(CallsBy("get", me), polls + 5);   // one every 3 s and a frame
    // 14.9 + 0.2 gives 15.1 s since the last beat, just past the heartbeat limit.
    runner->StepSeconds(0.2f);
    EXPECT_EQ(CallsBy("heartbeat", me), beats + 2);
    EXPECT_NE(backend->PeekLobby(panel->lobby->id), nullptr);   // kept alive
}

// The parameter is the text that the remote host writes under KEY_START_GAME.
class StartKeyTest : public OnlineSceneFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(StartKeyTest, AMemberNeverHeartbeatsAndFollowsOnAnyStartKeyButZero) {
    const std::string key = GetParam();
    // The remote lobby must exist before QuickJoin is tapped, so that this device enters it as a
    // member and does not host one.
    const platform::SignInTicket host = Stranger();
    const platform::Lobby lobby = CreateElsewhere(host.token);
    LaunchToLobby();
    TapOn("QuickJoin");
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(Panel()->lobby->id, lobby.id);
    // The second row is compared with itself, so this line fixes the number of rows at two and the
    // first name, and leaves the second name open. With fewer than two rows, at(1) throws.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Remote host", Rows().at(1)}));
    // Four seconds cover a full poll period, so the member has polled at least once before the key
    // is written.
    runner->StepSeconds(4.0f);
    platform::UpdateLobbyOptions start;
    start.data["KEY_START_GAME"] = {platform::Visibility::Member, key, {}};
    // The key goes straight to the service under the host's token. The member can learn of it only
    // through its own poll.
    ASSERT_TRUE(backend->UpdateLobby(host.token, lobby.id, start).ok());
    // Twenty seconds exceed the 15 s heartbeat period, so for a member that stays in the lobby a
    // count of zero means something, and several polls have had the chance to see the key.
    runner->StepSeconds(20.0f);
    EXPECT_EQ(CallsBy("heartbeat", device->PlayerId()), 0);
    if (key == "0") {
        EXPECT_EQ(eng::SceneManager::activeSceneName(), "PruebaLobby");
        return;
    }
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "PruebaNetcode");
    EXPECT_EQ(GameManager::Instance->sCodeRelay, key);
    EXPECT_FALSE(GameManager::Instance->soyHost);
    ASSERT_NE(GameManager::Instance->lobbyConectado, nullptr);
    EXPECT_EQ(GameManager::Instance->lobbyConectado->id, lobby.id);
}

// "00" is zero as a number but must still start the game, so the key has to be compared as text.
// "0" is the one value here that takes the early return.
INSTANTIATE_TEST_SUITE_P(Keys, StartKeyTest, ::testing::Values("0", "", "K7QX2MPA", "00"));

TEST_F(LobbySceneTest, TheHostNeverHandsOverByPollingWhateverTheKeyHolds) {
    LaunchToLobby();
    TapOn("CreateLobby");
    ASSERT_TRUE(PanelShown());
    platform::UpdateLobbyOptions start;
    start.data["KEY_START_GAME"] = {platform::Visibility::Member, "K7QX2MPA", {}};
    // This device is the host, so its own token writes the key. The same value makes a member
    // leave for the next scene in StartKeyTest.
    ASSERT_TRUE(backend->UpdateLobby(device->tokenForTests(), Panel()->lobby->id, start).ok());
    const int polls = CallsBy("get", device->PlayerId());
    runner->StepSeconds(10.0f);
    // Three polls of just over 3 s fit in 10 s. Without this check, the scene could stay the same
    // simply because nothing was polled.
    EXPECT_GE(CallsBy("get", device->PlayerId()), polls + 3);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "PruebaLobby");
}

TEST_F(LobbySceneTest, OnlyTheLobbysHostCanStart) {
    const platform::SignInTicket host = Stranger();
    const platform::Lobby lobby = CreateElsewhere(host.token);
    eng::LogCapture log;
    LaunchToLobby();
    TapOn("QuickJoin");
    ASSERT_TRUE(PanelShown());
    TapOn("StartGame");
    // The refused press gets a few frames, so a scene change that came late would still be seen.
    runner->Step(5);
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "PruebaLobby");
    EXPECT_EQ(log.Count("Only the lobby's host can start the game"), 1);
    EXPECT_EQ(log.Count("Start Game"), 0);
    EXPECT_FALSE(GameManager::Instance->soyHost);

    // Once the host leaves, this member is the host and may start.
    ASSERT_TRUE(backend->RemovePlayer(host.token, lobby.id, host.playerId).ok());
    // More than one poll period must pass. The panel learns from the poll that hostId now names
    // this device, and the second press depends on that.
    runner->StepSeconds(3.5f);
    EXPECT_EQ(Panel()->lobby->hostId, device->PlayerId());
    TapOn("StartGame");
    ASSERT_TRUE(runner->RunUntil([] { return eng::SceneManager::activeSceneName() == "PruebaNetcode"; }, 10));
    EXPECT_EQ(log.Count("Start Game"), 1);
    EXPECT_TRUE(GameManager::Instance->soyHost);
    EXPECT_EQ(GameManager::Instance->lobbyConectado->id, lobby.id);
}

TEST_F(LobbySceneTest, AMemberThatBecomesHostKeepsTheLobbyAlive) {
    const platform::SignInTicket host = Stranger();
    const platform::Lobby lobby = CreateElsewhere(host.token);
    LaunchToLobby();
    TapOn("QuickJoin");
    ASSERT_TRUE(PanelShown());
    ASSERT_TRUE(backend->RemovePlayer(host.token, lobby.id, host.playerId).ok());
    runner->StepSeconds(45.0f);   // longer than the lobby lives without heartbeats
    // Two periods of just over 15 s fit in 45 s even after the wait for the poll that first shows
    // the new host.
    EXPECT_GE(CallsBy("heartbeat", device->PlayerId()), 2);
    EXPECT_NE(backend->PeekLobby(lobby.id), nullptr);
}

TEST_F(LobbySceneTest, ListsOpenLobbiesNewestFirstAndJoinsTheNewest) {
    eng::LogCapture log;
    LaunchToLobby();
    TapOn("ListLobbies");
    EXPECT_EQ(log.Count("Lobbys found 0"), 1);
    EXPECT_EQ(log.Count("<Lobby->"), 0);
    // With an empty list there is nothing to join, so the tap must leave the panel hidden.
    TapOn("JoinLobby");
    EXPECT_FALSE(PanelShown());

    const platform::SignInTicket a = Stranger(), b = Stranger();
    CreateElsewhere(a.token, "Older");
    // A frame between the two creations keeps them apart in time; the newest-first order needs
    // that difference.
    runner->Step();
    const platform::Lobby newer = CreateElsewhere(b.token, "Newer");
    // Clearing drops the earlier "Lobbys found 0" line, which would otherwise be the first entry
    // in the filtered list.
    log.Clear();
    TapOn("ListLobbies");
    const auto lines = log.Lines();
    // The filter drops unrelated log lines but keeps the order of the rest, and that order is what
    // is tested: one count line, then one line per lobby, three in all.
    std::vector<std::string> listed;
    for (const auto& l : lines)
        if (l.find("Lobbys found") != std::string::npos || l.find("<Lobby->") != std::string::npos) listed.push_back(l);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_NE(listed[0].find("Lobbys found 2"), std::string::npos);
    EXPECT_NE(listed[1].find("<Lobby-> Newer 3"), std::string::npos);
    EXPECT_NE(listed[2].find("<Lobby-> Older 3"), std::string::npos);
    TapOn("JoinLobby");
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(Panel()->lobby->id, newer.id);
}

TEST_F(LobbySceneTest, LeavingHidesThePanelAndALaterCreateReusesIt) {
    LaunchToLobby();
    TapOn("CreateLobby");
    // The id is copied as a string because the panel is reused and its lobby is replaced by the
    // later create.
    const std::string first = Panel()->lobby->id;
    TapOn("LeaveLobby");
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(backend->PeekLobby(first), nullptr);   // the last one out ends it
    const int polls = CallsBy("get", device->PlayerId());
    // Seven seconds would hold two polls, so an unchanged count shows that leaving stops the
    // polling.
    runner->StepSeconds(7.0f);
    EXPECT_EQ(CallsBy("get", device->PlayerId()), polls);
    TapOn("CreateLobby");
    EXPECT_TRUE(PanelShown());
    EXPECT_NE(Panel()->lobby->id, first);
}

TEST_F(LobbySceneTest, ADownServiceGivesOneClearLineAndTheSceneStaysUsable) {
    // The service goes down before the launch, so the sign-in itself fails and the scene has to
    // start without it.
    backend->SetReachable(false);
    eng::LogCapture log;
    LaunchToLobby(false);
    EXPECT_EQ(log.Count("Sign-in failed: AuthenticationException: Unreachable"), 1);
    TapOn("CreateLobby");
    EXPECT_EQ(log.Count("Error: LobbyServiceException: Unreachable"), 1);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(eng::SceneManager::activeSceneName(), "PruebaLobby");
    eng::GameObject* console = eng::GameObject::Find("Console");
    ASSERT_NE(console, nullptr);
    EXPECT_NE(console->GetComponent<eng::Text>()->text.find("Sign-in failed"), std::string::npos);

    // The service comes back: sign-in was lost, so calls are refused with one line each.
    backend->SetReachable(true);
    TapOn("CreateLobby");
    EXPECT_EQ(log.Count("Error: LobbyServiceException: Unauthorized"), 1);
}

TEST_F(LobbySceneTest, APollThatKeepsFailingLogsOnceAndLeavingThenKeepsThePanel) {
    LaunchToLobby();
    TapOn("CreateLobby");
    ASSERT_TRUE(PanelShown());
    eng::LogCapture log;
    backend->SetReachable(false);
    // Twenty seconds span several poll periods and one heartbeat period, so a single poll line
    // means that repeats are kept out of the log.
    runner->StepSeconds(20.0f);
    EXPECT_EQ(log.Count("Lobby poll failed"), 1);
    EXPECT_EQ(log.Count("Lobby heartbeat failed"), 1);
    TapOn("LeaveLobby");
    // The service never confirmed the leave, so the panel must go on showing the lobby the player
    // is still in.
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(log.Count("Leave failed"), 1);
    backend->SetReachable(true);
    runner->StepSeconds(4.0f);
    // The capture has run since before the outage, so this total of one also covers the four
    // seconds after the service came back.
    EXPECT_EQ(log.Count("Lobby poll failed"), 1);
}

}  // namespace

namespace {

TEST_F(LobbySceneTest, ALaterVisitKeepsTheSignInOfTheRun) {
    eng::LogCapture log;
    LaunchToLobby();
    const std::string first = device->PlayerId();
    // A Ref turns empty once its object is destroyed, so it can show later whether the first
    // instance outlived the scene load; a raw pointer could not.
    const eng::Ref<Ctrl_Online> keptOnline = Ctrl_Online::Instance;
    ASSERT_TRUE(keptOnline);
    eng::SceneManager::LoadScene("PruebaLobby");
    runner->Step(5);
    TapOn("CreateLobby");
    EXPECT_EQ(device->PlayerId(), first);
    EXPECT_EQ(log.Count("Signed in "), 1);
    // The log and the service are both counted: a second sign-in that logged nothing would still
    // show up here.
    EXPECT_EQ(backend->CountCalls("signin"), 1);
    ASSERT_TRUE(PanelShown());
    // The kept instance lived through the load; the second visit's copy gave way to it.
    EXPECT_TRUE(keptOnline);
    EXPECT_EQ(Ctrl_Online::Instance, keptOnline);
}

}  // namespace
