// Developer tool: the online test bench's two scenes as a player sees them, on the in-process
// fake service: the lobby scene with a created lobby and a second member, then the relay
// scene with the host and a member side by side after a number change and a message.
//   online_shots --out DIR [--data-dir D]   (a temporary data folder unless one is given)
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessRunner.h"
#include "engine/ui/RectTransform.h"
#include "online/Ctrl_Lobby.h"
#include "online/Ctrl_PlayerNetcode.h"
#include "online/Ctrl_PruebaNetcode.h"
#include "platform/online/Netcode.h"
#include "platform/online/FakeOnline.h"
#include "scenes/OnlineScenes.h"
#include "scenes/Scenes.h"
#include "shell/GameManager.h"

#include <CLI/CLI.hpp>

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

void Tap(eng::HeadlessRunner& runner, const char* name) {
    eng::GameObject* go = eng::GameObject::Find(name);
    if (!go || !go->activeInHierarchy()) return;
    const glm::vec2 at = go->GetComponent<eng::RectTransform>()->worldRect().center();
    runner.Tap(at.x, at.y);
    runner.Step(3);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Saves screens of the online test bench on the fake service"};
    std::string out, dataDir;
    app.add_option("--out", out, "Folder for the PNGs")->required();
    app.add_option("--data-dir", dataDir, "Folder for preferences (default: a temporary one)");
    CLI11_PARSE(app, argc, argv);
    std::filesystem::create_directories(out);
    bool temporary = dataDir.empty();
    if (temporary) {
        std::string templ = (std::filesystem::temp_directory_path() / "ostrane-online-shots-XXXXXX").string();
        if (!mkdtemp(templ.data())) return 2;
        dataDir = templ;
    }
    scenes::ConfigureDataDir(dataDir);
    auto backend = std::make_shared<platform::FakeOnlineBackend>();
    platform::InstallOnlineServices(std::make_unique<platform::FakeOnlineServices>(backend));
    int status = 0;
    {
        eng::HeadlessRunner runner(1280, 720, 60, 7);
        eng::ReopenPrefsForTests();
        scenes::RegisterAll();
        scenes::LoadFirstScene();
        runner.RunUntil([] { return eng::SceneManager::activeSceneName() == "Menu"; }, 900);
        runner.StepSeconds(1.0f);
        Tap(runner, "TestLobby");
        runner.StepSeconds(0.5f);
        Tap(runner, "ListLobbies");
        Tap(runner, "CreateLobby");
        Ctrl_Lobby* panel = eng::GameObject::Find("LobbyPanel")->GetComponent<Ctrl_Lobby>();
        const auto guest = backend->SignIn().value();
        platform::JoinLobbyOptions join;
        join.player.data["PlayerName"] = {platform::Visibility::Member, "<b>Guest</b> 204", {}};
        if (panel->lobby) backend->JoinLobbyById(guest.token, panel->lobby->id, join);
        runner.StepSeconds(3.5f);
        if (!runner.Capture(out + "/lobby.png")) status = 2;

        Tap(runner, "StartGame");
        runner.Step(10);
        GameManager::Instance->soyHost = false;
        GameManager::Instance->sCodeRelay = backend->PeekLobby(panel ? GameManager::Instance->lobbyConectado->id : "")
                                                ->data.at("KEY_START_GAME").value;
        scenes::NetcodeBench member = scenes::BuildNetcodeBench(" B");
        // The member's own console and buttons would cover the host's: only the host's show.
        for (const char* name : {"ChangeNumber B", "ChangeNumber B Shadow", "SendMessage B", "SendMessage B Shadow"})
            if (eng::GameObject* go = eng::GameObject::Find(name)) go->SetActive(false);
        member.controller->txtConcola->gameObject()->transform.parent()->gameObject()->SetActive(false);
        runner.Step(10);
        member.controller->ClickCambiarNum();   // the member's own player spawned last
        member.controller->CLickRPCButton();
        runner.Step(5);
        auto* host = eng::GameObject::Find("NetworkManager")->GetComponent<platform::NetworkManager>();
        if (platform::NetworkObject* own = host->PlayerObjectOf(0))
            Ctrl_PlayerNetcode::myPlayer = eng::Ref<Ctrl_PlayerNetcode>(own->GetComponent<Ctrl_PlayerNetcode>());
        Tap(runner, "ChangeNumber");
        Tap(runner, "SendMessage");
        runner.Step(10);
        if (!runner.Capture(out + "/netcode.png")) status = 2;
    }
    platform::InstallOnlineServices(nullptr);
    scenes::ConfigureDataDir({});
    if (temporary) std::filesystem::remove_all(dataDir);
    return status;
}
