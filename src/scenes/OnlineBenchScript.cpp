/*
 * Plays one side of an online session in a headless game: it taps buttons by name and steps frames
 * until the state read from the scene's objects shows that a step has worked. A first failure
 * sticks in the Script, so the role functions go through their steps without checking each result,
 * and Finish turns the outcome into the exit code. The two roles depend on each other's order: the
 * host sends its number first and then waits, while the client waits first and then answers.
 */
#include "scenes/OnlineBenchScript.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/ui/RectTransform.h"
#include "online/Ctrl_Lobby.h"
#include "online/Ctrl_PlayerNetcode.h"
#include "online/Ctrl_PruebaNetcode.h"
#include "platform/online/Netcode.h"
#include "platform/online/UnavailableOnline.h"
#include "scenes/OnlineScenes.h"
#include "scenes/Scenes.h"
#include "scenes/ShellScenes.h"
#include "shell/GameManager.h"

#include <chrono>
#include <functional>
#include <thread>

namespace scenes {

namespace {

class Script {
public:
    Script(eng::HeadlessRunner& runner, const char* role, int maxFrames)
        : runner_(runner), role_(role), framesLeft_(maxFrames) {}

    // Steps frames (with a little real time each) until `done` holds; false on time-out.
    bool WaitFor(const std::string& step, float seconds, const std::function<bool()>& done) {
        if (failed_) return false;
        if (!Poll(seconds, done)) return Fail(step, "timed out");
        eng::LogInfo(std::string("online-script ") + role_ + ": " + step);
        return true;
    }
    // The same without failing the run.
    bool Poll(float seconds, const std::function<bool()>& done) {
        // A limit in seconds is counted in frames at 60 a second: 2.0 gives 120 frames, which last
        // at least 960 ms with the 8 ms sleeps, plus whatever the steps themselves take.
        int frames = static_cast<int>(seconds * 60.0f);
        // The condition is tested before the first frame, so one that already holds costs nothing.
        // framesLeft_ is shared by all waits and pauses; once it is used up, a wait succeeds only
        // if its condition holds at once.
        while (!done()) {
            if (frames-- <= 0 || framesLeft_-- <= 0) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
            runner_.Step();
        }
        return true;
    }
    // The condition never holds, so the frames run out; the false result is dropped and the run
    // doesn't count as failed.
    void Pause(float seconds) { Poll(seconds, [] { return false; }); }

    bool Tap(const std::string& name) {
        if (failed_) return false;
        eng::GameObject* go = eng::GameObject::Find(name);
        if (!go || !go->activeInHierarchy()) return Fail("tap " + name, "not on screen");
        const glm::vec2 at = go->GetComponent<eng::RectTransform>()->worldRect().center();
        runner_.Tap(at.x, at.y);
        return true;
    }

    // Returns false every time, so callers can return its result directly. Only the first failure
    // is logged, as later ones may merely follow from it.
    bool Fail(const std::string& step, const std::string& why) {
        if (!failed_) eng::LogError(std::string("online-script ") + role_ + ": failed at '" + step + "': " + why);
        failed_ = true;
        return false;
    }

    int Finish() {
        if (failed_) return 2;
        eng::LogInfo(std::string("online-script ") + role_ + ": ok");
        return 0;
    }

private:
    eng::HeadlessRunner& runner_;
    const char* role_;
    int framesLeft_;
    bool failed_ = false;
};

bool InScene(const char* name) { return eng::SceneManager::activeSceneName() == name; }

// The lobby panel is built inactive and shown once there is a lobby, so a null result also means
// that this peer has no lobby on screen yet.
Ctrl_Lobby* Panel() {
    eng::GameObject* go = eng::GameObject::Find("LobbyPanel");
    Ctrl_Lobby* panel = go ? go->GetComponent<Ctrl_Lobby>() : nullptr;
    return panel && go->activeInHierarchy() ? panel : nullptr;
}

Ctrl_PruebaNetcode* Netcode() {
    eng::GameObject* go = eng::GameObject::Find("Ctrl_PruebaNetcode");
    return go ? go->GetComponent<Ctrl_PruebaNetcode>() : nullptr;
}

platform::NetworkManager* Manager() {
    Ctrl_PruebaNetcode* c = Netcode();
    return c ? c->netManager.Get() : nullptr;
}

std::string Console() {
    Ctrl_PruebaNetcode* c = Netcode();
    return c && c->txtConcola ? c->txtConcola->text : std::string();
}

// The number another peer's player shows here.
int NumberOf(platform::ClientId owner) {
    // -1 means that the player object isn't there yet. The waits below also turn down 1, which
    // they take as the number before any change.
    platform::NetworkManager* m = Manager();
    platform::NetworkObject* o = m ? m->PlayerObjectOf(owner) : nullptr;
    Ctrl_PlayerNetcode* p = o ? o->GetComponent<Ctrl_PlayerNetcode>() : nullptr;
    return p ? p->iNum.Value() : -1;
}

bool ToLobbyScene(Script& s) {
    if (!s.WaitFor("menu", 30.0f, [] { return InScene(kMenuScene); })) return false;
    s.Pause(1.0f);   // the curtain opens
    // The result can be ignored: a failed tap makes the next WaitFor return false.
    s.Tap("TestLobby");
    return s.WaitFor("lobby scene", 5.0f, [] { return InScene(kLobbyScene); }) &&
           s.WaitFor("signed in", 15.0f, [] { return platform::CurrentOnlineServices().Authentication().IsSignedIn(); });
}

// The message text a peer sends: "->" owner " == " number.
std::string MessageOf(platform::ClientId owner, int number) {
    // Owner 1 with number 42 gives "->1 == 42".
    return "->" + std::to_string(owner) + " == " + std::to_string(number);
}

int RunHost(Script& s) {
    if (!ToLobbyScene(s)) return s.Finish();
    s.Tap("CreateLobby");
    s.WaitFor("lobby created", 10.0f, [] { return Panel() != nullptr; });
    s.WaitFor("member joined", 60.0f, [] { return Panel() && Panel()->lobby && Panel()->lobby->players.size() >= 2; });
    s.Tap("StartGame");
    s.WaitFor("relay host started", 15.0f, [] { return Manager() && Manager()->IsHost(); });
    // The key may be absent or still "0" before the start; any other value counts as published.
    s.WaitFor("start key published", 15.0f, [] {
        GameManager* gm = GameManager::Instance.Get();
        if (!gm || !gm->lobbyConectado) return false;
        auto key = gm->lobbyConectado->data.find(Ctrl_Lobby::KEY_START_GAME);
        return key != gm->lobbyConectado->data.end() && key->second.value != "0";
    });
    // The host's own client id is 0 and the member's is 1.
    s.WaitFor("member connected", 60.0f, [] { return Manager() && Manager()->PlayerObjectOf(1) != nullptr; });
    s.Tap("ChangeNumber");
    s.WaitFor("own number changed", 5.0f, [] { return Ctrl_PlayerNetcode::myPlayer && Ctrl_PlayerNetcode::myPlayer->iNum.Value() != 1; });
    // Read only after the change, because the echoed message must carry the new number.
    const int mine = Ctrl_PlayerNetcode::myPlayer ? Ctrl_PlayerNetcode::myPlayer->iNum.Value() : -1;
    s.Tap("SendMessage");
    s.WaitFor("own message echoed", 10.0f, [&] { return Console().find(MessageOf(0, mine)) != std::string::npos; });
    s.WaitFor("member's number and message", 60.0f, [] {
        const int theirs = NumberOf(1);
        return theirs != 1 && theirs >= 0 && Console().find(MessageOf(1, theirs)) != std::string::npos;
    });
    s.WaitFor("member left", 60.0f, [] { return Manager() && Manager()->ConnectedClientsIds().size() == 1; });
    return s.Finish();
}

int RunClient(Script& s) {
    if (!ToLobbyScene(s)) return s.Finish();
    // The host may not have created its lobby yet: try again every two seconds.
    for (int attempt = 0; attempt < 30 && !Panel() && InScene(kLobbyScene); ++attempt) {
        s.Tap("QuickJoin");
        // Poll, not WaitFor, since finding no lobby is no failure here. Thirty tries of 120 frames
        // give the host up to 3600 frames.
        s.Poll(2.0f, [] { return Panel() != nullptr; });
    }
    // If the host has already started, the panel may be gone with its scene, so the relay scene
    // counts too.
    s.WaitFor("in the host's lobby", 1.0f, [] { return Panel() != nullptr || InScene(kNetcodeScene); });
    s.WaitFor("followed the start key", 90.0f, [] { return InScene(kNetcodeScene); });
    s.WaitFor("connected to the host", 30.0f, [] { return Manager() && Manager()->IsConnectedClient() && Ctrl_PlayerNetcode::myPlayer; });
    s.WaitFor("host's number and message", 60.0f, [] {
        const int theirs = NumberOf(0);
        return theirs != 1 && theirs >= 0 && Console().find(MessageOf(0, theirs)) != std::string::npos;
    });
    s.Tap("ChangeNumber");
    s.WaitFor("own number changed", 5.0f, [] { return Ctrl_PlayerNetcode::myPlayer && Ctrl_PlayerNetcode::myPlayer->iNum.Value() != 1; });
    const int mine = Ctrl_PlayerNetcode::myPlayer ? Ctrl_PlayerNetcode::myPlayer->iNum.Value() : -1;
    s.Tap("SendMessage");
    s.WaitFor("own message echoed", 10.0f, [&] { return Console().find(MessageOf(1, mine)) != std::string::npos; });
    // Give the host a moment to see the number, then leave.
    s.Pause(1.0f);
    return s.Finish();
}

}  // namespace

int RunOnlineScript(eng::HeadlessRunner& runner, OnlineScriptRole role, int maxFrames) {
    Script script(runner, role == OnlineScriptRole::Host ? "host" : "client", maxFrames);
    RegisterAll();
    LoadFirstScene();
    const int result = role == OnlineScriptRole::Host ? RunHost(script) : RunClient(script);
    if (platform::NetworkManager* m = Manager()) m->Shutdown();   // leave: the host sees the member go
    // These frames run after the result is fixed and outside the frame budget, to give the
    // shutdown time to reach the other peer.
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(8));
        runner.Step();
    }
    return result;
}

}  // namespace scenes
