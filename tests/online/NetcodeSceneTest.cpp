// The relay test scene, headless from the lobby's start press, on the fake service: the host
// allocates, starts and publishes the join code; a member (a second bench in the same world)
// joins by it; numbers and messages travel both ways; failures publish nothing.
#include "OnlineSceneFixture.h"

#include "engine/Engine.h"
#include "engine/headless/FrameCapture.h"
#include "engine/scene/SceneCamera.h"
#include "online/Ctrl_PlayerNetcode.h"
#include "online/Ctrl_PruebaNetcode.h"
#include "platform/online/Netcode.h"
#include "scenes/OnlineScenes.h"
#include "shell/GameManager.h"

namespace {

// Drives the host through the real lobby scene, while the member is a second bench placed in the
// same running world. Host and member therefore share the statics GameManager::Instance and
// Ctrl_PlayerNetcode::myPlayer, and a test must know which of the two they describe at the moment.
class NetcodeSceneTest : public OnlineSceneFixture {
protected:
    // The lobby scene's host presses start; returns once the relay scene is running.
    void HostStarts() {
        LaunchToLobby();
        TapOn("CreateLobby");
        ASSERT_TRUE(PanelShown());
        // The id is saved while the panel still exists, since the start press replaces the lobby
        // scene.
        lobbyId = Panel()->lobby->id;
        TapOn("StartGame");
        ASSERT_TRUE(runner->RunUntil([] { return eng::SceneManager::activeSceneName() == "PruebaNetcode"; }, 10));
        // Gives the relay scene a few frames to allocate, start the host and publish the code
        // before tests look at it.
        runner->Step(5);
        hostCtrl = eng::Ref<Ctrl_PruebaNetcode>(eng::GameObject::Find("Ctrl_PruebaNetcode")->GetComponent<Ctrl_PruebaNetcode>());
        hostManager = eng::Ref<platform::NetworkManager>(
            eng::GameObject::Find("NetworkManager")->GetComponent<platform::NetworkManager>());
    }

    // Reads the key from the service's record, so it shows what other players would get. A lobby
    // that has ended gives "(gone)" instead of a null access.
    std::string StartKey() {
        const platform::Lobby* l = backend->PeekLobby(lobbyId);
        return l ? l->data.at("KEY_START_GAME").value : "(gone)";
    }

    // A member's bench beside the host's, arriving as the lobby's poll would send it.
    scenes::NetcodeBench MemberJoins() {
        GameManager::Instance->soyHost = false;
        GameManager::Instance->sCodeRelay = StartKey();
        scenes::NetcodeBench member = scenes::BuildNetcodeBench(" B");
        runner->Step(5);
        return member;
    }

    static std::string ConsoleOf(Ctrl_PruebaNetcode* c) { return c->txtConcola->text; }

    // Presses the key, runs the given frames, releases it and runs one more frame so that the
    // release is taken in. The world therefore advances by frames + 1.
    static void HoldKey(eng::HeadlessRunner& r, int key, int frames) {
        eng::InputEvent e;
        e.type = eng::InputEvent::Type::KeyDown;
        e.key = key;
        eng::Engine::Get().PostInput(e);
        r.Step(frames);
        e.type = eng::InputEvent::Type::KeyUp;
        eng::Engine::Get().PostInput(e);
        r.Step();
    }

    std::string lobbyId;
    eng::Ref<Ctrl_PruebaNetcode> hostCtrl;
    eng::Ref<platform::NetworkManager> hostManager;
};

TEST_F(NetcodeSceneTest, TheHostStartsOnTheRelayAndPublishesTheCodeButNeverLogsIt) {
    // Opened before the start, so the check that the code is never logged covers the whole
    // hand-off.
    eng::LogCapture log;
    HostStarts();
    EXPECT_EQ(ConsoleOf(hostCtrl.Get()), "Console<br><br>INiciando Relay");
    ASSERT_TRUE(hostManager->IsHost());
    const std::string code = StartKey();
    ASSERT_NE(code, "0");
    // A join by an unrelated player shows that the published text is a code the relay accepts and
    // not just any text other than "0".
    EXPECT_TRUE(backend->JoinAllocation(Stranger().token, code).ok());   // a live join code
    // The lobby kept in GameManager must carry the new key as well, not only the service's record.
    EXPECT_EQ(GameManager::Instance->lobbyConectado->data.at("KEY_START_GAME").value, code);
    EXPECT_EQ(log.Count("Relay initialized with code:"), 1);
    EXPECT_EQ(log.Count(code), 0);
    // The host owns one player that shows 1.
    Ctrl_PlayerNetcode* mine = Ctrl_PlayerNetcode::myPlayer.Get();
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->IsOwner());
    EXPECT_EQ(mine->txtNum->text, "1");
    TapOn("SendMessage");
    // The line joins the sender's client id and its number: client 0 with the starting number 1
    // gives "->0 == 1".
    EXPECT_TRUE(ConsoleOf(hostCtrl.Get()).ends_with("<br>->0 == 1"));
    EXPECT_EQ(log.Count("->Server Rpc:->0 == 1 [from client 0]"), 1);
    EXPECT_EQ(log.Count("->Client Rpc:->0 == 1"), 1);
    TapOn("ChangeNumber");
    runner->Step();
    // The new number is random, so the label is compared with the variable and not with a fixed
    // value.
    EXPECT_EQ(mine->txtNum->text, std::to_string(mine->iNum.Value()));
}

TEST_F(NetcodeSceneTest, EveryPlayerIsDrawnWhereItStands) {
    eng::FrameCapture fonts(1280, 720);
    ASSERT_TRUE(fonts.Valid());
    HostStarts();
    scenes::NetcodeBench member = MemberJoins();
    runner->Step(2);
    ASSERT_TRUE(runner->CaptureFrame());
    // The pixels to read are worked out from the players' positions and the scene's camera, so the
    // test keeps working if the spawn places change.
    const eng::Camera camera = eng::SceneCamera::main()->ToCamera();
    for (platform::ClientId id : {0u, 1u}) {
        SCOPED_TRACE("player " + std::to_string(id));
        platform::NetworkObject* player = hostManager->PlayerObjectOf(id);
        ASSERT_NE(player, nullptr);
        const auto at = camera.WorldToScreen(player->transform().position());
        ASSERT_TRUE(at.has_value());
        const glm::u8vec3 body = runner->ReadPixel(static_cast<int>(at->x), static_cast<int>(at->y));
        // Compares green with red as well as with a fixed level, so a bright grey or white pixel
        // does not pass for the body.
        EXPECT_GT(body.g, body.r + 40);   // the green body, not the night backdrop
        EXPECT_GT(body.g, 120);
    }
    // Between the two squares: the backdrop.
    const glm::vec3 mid = (hostManager->PlayerObjectOf(0)->transform().position() +
                           hostManager->PlayerObjectOf(1)->transform().position()) * 0.5f;
    const auto gap = camera.WorldToScreen(mid);
    ASSERT_TRUE(gap.has_value());
    const glm::u8vec3 backdrop = runner->ReadPixel(static_cast<int>(gap->x), static_cast<int>(gap->y));
    // The backdrop must stay below 90 while a body must be above 120; the gap between the limits
    // keeps the two from being mistaken for each other.
    EXPECT_LT(backdrop.g, 90);
    (void)member;
}

TEST_F(NetcodeSceneTest, TheOwnerMovesUnderAAndDAndDWinsWhenBothAreHeld) {
    HostStarts();
    Ctrl_PlayerNetcode* mine = Ctrl_PlayerNetcode::myPlayer.Get();
    ASSERT_NE(mine, nullptr);
    const float x0 = mine->transform().localPosition().x;
    HoldKey(*runner, 'd', 60);
    // Sixty frames move the player 3 units, which is 0.05 a frame, so the tolerance of 0.11 leaves
    // room for two frames more or less.
    EXPECT_NEAR(mine->transform().localPosition().x - x0, 3.0f, 0.11f);
    eng::InputEvent e;
    e.type = eng::InputEvent::Type::KeyDown;
    e.key = 'a';
    // A is pressed and not released, so it is still held through the whole D press that follows.
    eng::Engine::Get().PostInput(e);
    const float x1 = mine->transform().localPosition().x;
    HoldKey(*runner, 'd', 30);
    // D alone would give about 1.5 units in 30 frames. The limit of 1.3 allows for the last frame
    // of HoldKey, when D is up and A pulls the player back.
    EXPECT_GT(mine->transform().localPosition().x, x1 + 1.3f);
}

TEST_F(NetcodeSceneTest, NumbersAndMessagesTravelBothWaysBetweenHostAndMember) {
    HostStarts();
    // Saved before the member joins, because myPlayer then moves on to the member's player.
    Ctrl_PlayerNetcode* hostPlayer = Ctrl_PlayerNetcode::myPlayer.Get();
    ASSERT_NE(hostPlayer, nullptr);
    eng::LogCapture log;
    scenes::NetcodeBench member = MemberJoins();
    EXPECT_EQ(ConsoleOf(member.controller), "Console<br><br>Conectandose Relay");
    ASSERT_TRUE(member.manager->IsConnectedClient());
    EXPECT_EQ(member.manager->LocalClientId(), 1u);
    EXPECT_EQ(log.Count("Relay joined:"), 1);
    // MemberJoins put the code into sCodeRelay, so this checks that joining does not log it
    // either.
    EXPECT_EQ(log.Count(GameManager::Instance->sCodeRelay), 0);
    Ctrl_PlayerNetcode* memberPlayer = Ctrl_PlayerNetcode::myPlayer.Get();   // the member's own, spawned last
    ASSERT_NE(memberPlayer, nullptr);
    ASSERT_NE(memberPlayer, hostPlayer);
    EXPECT_EQ(memberPlayer->OwnerClientId(), 1u);

    // The member's number and message.
    member.controller->ClickCambiarNum();
    const int n = memberPlayer->iNum.Value();
    // The number is drawn at random, so only its range can be checked here; the exact value is
    // then followed to the host.
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 99);
    runner->Step(3);
    auto* onHost = hostManager->PlayerObjectOf(1)->GetComponent<Ctrl_PlayerNetcode>();
    EXPECT_EQ(onHost->iNum.Value(), n);
    member.controller->CLickRPCButton();
    runner->Step(3);
    const std::string text = "->1 == " + std::to_string(n);
    EXPECT_EQ(log.Count("->Server Rpc:" + text + " [from client 1]"), 1);
    EXPECT_EQ(log.Count("->Client Rpc:" + text), 2);   // the host and the member
    EXPECT_NE(ConsoleOf(hostCtrl.Get()).find("<br>" + text), std::string::npos);
    EXPECT_NE(ConsoleOf(member.controller).find("<br>" + text), std::string::npos);

    // The host's number and message.
    Ctrl_PlayerNetcode::myPlayer = eng::Ref<Ctrl_PlayerNetcode>(hostPlayer);
    hostCtrl->ClickCambiarNum();
    runner->Step(3);
    // This is the member's copy of the host's player, so both the value and its label must have
    // come across the network.
    auto* hostOnMember = member.manager->PlayerObjectOf(0)->GetComponent<Ctrl_PlayerNetcode>();
    EXPECT_EQ(hostOnMember->iNum.Value(), hostPlayer->iNum.Value());
    EXPECT_EQ(hostOnMember->txtNum->text, std::to_string(hostPlayer->iNum.Value()));
    hostCtrl->CLickRPCButton();
    runner->Step(3);
    const std::string fromHost = "->0 == " + std::to_string(hostPlayer->iNum.Value());
    EXPECT_EQ(log.Count("->Server Rpc:" + fromHost + " [from client 0]"), 1);
    EXPECT_NE(ConsoleOf(member.controller).find("<br>" + fromHost), std::string::npos);

    // A number written on the wrong peer is refused and changes nothing.
    EXPECT_FALSE(onHost->iNum.SetValue(77));
    runner->Step(3);
    EXPECT_EQ(memberPlayer->iNum.Value(), n);
}

TEST_F(NetcodeSceneTest, PeerTextsAreCappedEscapedAndAMissingTextShowsAnEmptyLine) {
    HostStarts();
    scenes::NetcodeBench member = MemberJoins();
    eng::LogCapture log;
    const std::string before = ConsoleOf(hostCtrl.Get());
    // One unit over the limit. The member's side lets it go out, and the refusal is logged for
    // client 1 on the server, so the host's console must not change.
    member.controller->AddMsgServerRpc(std::string(Ctrl_PruebaNetcode::kMaxMessageUnits + 1, 'x'));
    runner->Step(3);
    EXPECT_EQ(log.Count("->Server Rpc refused from client 1"), 1);
    EXPECT_EQ(ConsoleOf(hostCtrl.Get()), before);

    member.controller->AddMsgServerRpc(std::string("<color=red>boo</color><br>"));
    runner->Step(3);
    const std::string after = ConsoleOf(hostCtrl.Get());
    EXPECT_EQ(after.find("<color"), std::string::npos);
    // The console only grew, so the part after the old length is the new line. It begins with its
    // own "<br>" of four characters; searching from 4 skips that one and finds any break that came
    // from the message.
    EXPECT_EQ(after.substr(before.size()).find("<br>", 4), std::string::npos);   // only the line's own break
    EXPECT_NE(after.find("boo"), std::string::npos);

    member.controller->AddMsgServerRpc(std::nullopt);
    runner->Step(3);
    // A missing text adds a break with nothing after it, so the console ends with the break
    // itself.
    EXPECT_TRUE(ConsoleOf(member.controller).ends_with("<br>"));
}

TEST_F(NetcodeSceneTest, AMemberWhoLeavesIsRemovedAndItsPlayerReferenceDoesNotDangle) {
    HostStarts();
    scenes::NetcodeBench member = MemberJoins();
    ASSERT_NE(Ctrl_PlayerNetcode::myPlayer.Get(), nullptr);
    ASSERT_NE(hostManager->PlayerObjectOf(1), nullptr);
    member.manager->Shutdown();
    runner->Step(3);
    // The reference empties itself when the player is destroyed, which is what lets the two clicks
    // below run without a player.
    EXPECT_EQ(Ctrl_PlayerNetcode::myPlayer.Get(), nullptr);
    EXPECT_EQ(hostManager->PlayerObjectOf(1), nullptr);
    EXPECT_EQ(hostManager->ConnectedClientsIds(), std::vector<platform::ClientId>{0});
    member.controller->ClickCambiarNum();   // nothing to change, nothing breaks
    member.controller->CLickRPCButton();
    runner->Step(2);
}

TEST_F(NetcodeSceneTest, AfterARelayFailureTheHostPublishesNothingAndSaysSo) {
    LaunchToLobby();
    TapOn("CreateLobby");
    lobbyId = Panel()->lobby->id;
    // The service goes down after the lobby exists and before the press, so the scene still
    // changes and the first thing to fail is the relay.
    backend->SetReachable(false);
    eng::LogCapture log;
    TapOn("StartGame");
    ASSERT_TRUE(runner->RunUntil([] { return eng::SceneManager::activeSceneName() == "PruebaNetcode"; }, 10));
    runner->Step(5);
    auto* ctrl = eng::GameObject::Find("Ctrl_PruebaNetcode")->GetComponent<Ctrl_PruebaNetcode>();
    EXPECT_NE(ctrl->txtConcola->text.find("Relay failed: RelayServiceException: Unreachable"), std::string::npos);
    EXPECT_NE(ctrl->txtConcola->text.find("No start key published"), std::string::npos);
    // No update was even tried, so the key stays "0" and the members' polls keep them in the
    // lobby.
    EXPECT_EQ(backend->CountCalls("update"), 0);
    EXPECT_EQ(StartKey(), "0");
    EXPECT_FALSE(eng::GameObject::Find("NetworkManager")->GetComponent<platform::NetworkManager>()->IsListening());
    // The failure shows in the console and in the log, but it may be logged only once.
    EXPECT_EQ(log.Count("RelayServiceException: Unreachable"), 1);
}

TEST_F(NetcodeSceneTest, AMemberWithABadCodeSeesTheFailureAndStartsNoClient) {
    LaunchToLobby();
    // Sets by hand what a member's poll would have left behind, then loads the relay scene
    // directly, so the bad code is the only thing that differs from a normal join.
    GameManager::Instance->soyHost = false;
    GameManager::Instance->sCodeRelay = "NOSUCHCODE";
    eng::SceneManager::LoadScene("PruebaNetcode");
    runner->Step(5);
    auto* ctrl = eng::GameObject::Find("Ctrl_PruebaNetcode")->GetComponent<Ctrl_PruebaNetcode>();
    EXPECT_NE(ctrl->txtConcola->text.find("Relay join failed: RelayServiceException: NotFound"), std::string::npos);
    // After the failed join the manager must not be running, so no client is left waiting on a
    // connection that cannot come.
    EXPECT_FALSE(ctrl->netManager->IsListening());
}

}  // namespace
