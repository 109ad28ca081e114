/*
 * Plays the lobby scene through taps and stepped frames while the test keeps its own hand on the
 * fake service behind it. The device used by the game and the test share one backend, so a player
 * or lobby made through Stranger and CreateElsewhere exists for the game too. LaunchToLobby has to
 * run before the panel and row helpers can find anything, since they look objects up by name in
 * the running scene.
 */
#pragma once
// The real game headless, from the splash through the menu's test button into the lobby
// scene, with the fake online service installed and a fresh data folder.
#include "OnlineFixture.h"
#include "shell/ShellFixture.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/Ctrl_Lobby.h"
#include "online/Ctrl_LobbysPruebas.h"
#include "platform/online/OnlineServices.h"
#include "scenes/Scenes.h"
#include "shell/Ctrl_Menu.h"

class OnlineSceneFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        backend = std::make_shared<platform::FakeOnlineBackend>();
        auto services = std::make_unique<platform::FakeOnlineServices>(backend);
        // Taken before the move below empties `services`; the pointer is for looking and steering
        // only, ownership goes to the installed slot.
        device = services.get();
        platform::InstallOnlineServices(std::move(services));
    }
    void TearDown() override {
        // The runner goes before the services, so no scene is still running when they are taken
        // away.
        runner.reset();
        { eng::HeadlessRunner cleanup; }
        platform::InstallOnlineServices(nullptr);
        ShellFixture::TearDown();
    }

    // Splash, menu, then the menu's test button; returns once the lobby scene has signed in.
    void LaunchToLobby(bool expectSignIn = true) {
        // Reset first because the assignment below builds the new runner before releasing the old
        // one, so two would exist at once.
        runner.reset();
        runner = std::make_unique<eng::HeadlessRunner>(1280, 720, 60, 777);
        eng::ReopenPrefsForTests();
        scenes::RegisterAll();
        runner->LoadScene(scenes::kSplashScene);
        ASSERT_TRUE(runner->RunUntil([] { return Ctrl_Menu::Instance && eng::SceneManager::activeSceneName() == "Menu"; }, 900));
        runner->StepSeconds(1.0f);
        // A failed ASSERT inside TapOn returns from TapOn alone; this method then carries on to
        // the wait below.
        TapOn("TestLobby");
        ASSERT_TRUE(runner->RunUntil([] { return eng::SceneManager::activeSceneName() == "PruebaLobby"; }, 60));
        // When no sign-in is expected, five frames run and its outcome is left for the test to
        // check.
        if (expectSignIn) ASSERT_TRUE(runner->RunUntil([&] { return device->IsSignedIn(); }, 30));
        else runner->Step(5);
    }

    void TapOn(const char* name) {
        eng::GameObject* go = eng::GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        ASSERT_TRUE(go->activeInHierarchy()) << name;
        const glm::vec2 at = go->GetComponent<eng::RectTransform>()->worldRect().center();
        runner->Tap(at.x, at.y);
        runner->Step(3);
    }

    static Ctrl_Lobby* Panel() {
        eng::GameObject* go = eng::GameObject::Find("LobbyPanel");
        return go ? go->GetComponent<Ctrl_Lobby>() : nullptr;
    }
    static bool PanelShown() { return Panel() && Panel()->gameObject()->activeInHierarchy(); }

    // The texts of the shown player rows, in order.
    static std::vector<std::string> Rows() {
        // Stays empty when PlayerRows is not found; hidden rows, and destroyed ones still among
        // the children, are left out.
        std::vector<std::string> out;
        eng::GameObject* rows = eng::GameObject::Find("PlayerRows");
        if (!rows) return out;
        for (eng::Transform* t : rows->transform.children())
            if (t->gameObject()->activeSelf() && t->gameObject()->IsAlive())
                out.push_back(t->gameObject()->GetComponent<eng::Text>()->text);
        return out;
    }

    // A second player elsewhere, straight on the service: its ticket.
    platform::SignInTicket Stranger() { return backend->SignIn().value(); }

    platform::Lobby CreateElsewhere(const std::string& token, const std::string& name = "Remote") {
        platform::CreateLobbyOptions o;
        o.player = onlinetest::Named("Remote host");
        o.data["KEY_START_GAME"] = {platform::Visibility::Member, "0", {}};
        return backend->CreateLobby(token, name, 4, o).value();
    }

    // Matching the player id as well keeps the device's calls apart from those made with a
    // Stranger's ticket.
    int CallsBy(const std::string& op, const std::string& playerId) const {
        int n = 0;
        for (const auto& c : backend->calls())
            if (c.op == op && c.playerId == playerId) ++n;
        return n;
    }

    // `seconds` is a point on the engine clock, not a duration: with the clock at 5, a target of 7
    // steps about two seconds and a target of 4 returns at once.
    static void RunUntilTime(eng::HeadlessRunner& r, float seconds) {
        while (eng::Time::time() < seconds) r.Step();
    }

    std::shared_ptr<platform::FakeOnlineBackend> backend;
    platform::FakeOnlineServices* device = nullptr;
};
