/*
 * Builds the lobby scene and the relay scene of the online bench in code, object by object. The
 * builders create the objects, add the controllers and fill the controllers' references to labels,
 * panels and the network manager; buttons pass their clicks on to the controllers. Object names
 * matter beyond this code, as the online script finds its buttons, panel and controller by them.
 * The relay bench is separate from its scene's camera and event system, so that a second one can
 * be built in the same world.
 */
#include "scenes/OnlineScenes.h"

#include "engine/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/SceneCamera.h"
#include "engine/scene/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/SafeArea.h"
#include "online/BenchConsole.h"
#include "online/Ctrl_Lobby.h"
#include "online/Ctrl_LobbysPruebas.h"
#include "online/Ctrl_Online.h"
#include "online/Ctrl_PlayerNetcode.h"
#include "online/Ctrl_PruebaNetcode.h"
#include "platform/online/Netcode.h"
#include "scenes/UiKit.h"
#include "shell/TextCodes.h"

namespace scenes {

using namespace ui;

namespace {

// The same in every bench built here, so that the controllers of two peers carry the same id.
constexpr std::uint64_t kNetcodeControllerId = 1;   // the scene's networked object

// Returns the safe area, not the canvas root: what callers add stays inside it, while the
// background fills the whole canvas. Positions and sizes count in units of the 1280 by 720
// reference.
eng::Transform* BenchCanvas(const std::string& name) {
    eng::GameObject* root = eng::GameObject::Create(name);
    root->AddComponent<eng::RectTransform>();
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->SetReferenceResolution({1280, 720});
    Panel(&root->transform, "Background", Box::Fill(), colors::kNight)->raycastTarget = false;
    eng::GameObject* safe = Node(&root->transform, "SafeArea", Box::Fill());
    safe->AddComponent<eng::SafeArea>();
    return &safe->transform;
}

// A plain label for changing texts (ids, names, the consoles): no fitting, no text code.
eng::Text* PlainLabel(eng::Transform* parent, const std::string& name, const Box& box, int size,
                      eng::TextAnchor alignment = eng::TextAnchor::MiddleLeft) {
    eng::GameObject* go = Node(parent, name, box);
    auto* label = go->AddComponent<eng::Text>();
    label->SetFontSize(size);
    label->alignment = alignment;
    label->color = colors::kText;
    label->wrap = true;
    label->raycastTarget = false;
    return label;
}

// One captioned value line of the lobby panel; returns the value label.
eng::Text* FieldLine(eng::Transform* panel, const std::string& name, const char* captionCode, float y) {
    // y counts from the panel's top edge, so lower lines have more negative values. The caption
    // starts at 20 and is 170 wide, which leaves a gap of 10 before the value at 200.
    LabelStyle caption;
    caption.fontSize = 22;
    caption.alignment = eng::TextAnchor::MiddleLeft;
    caption.color = colors::kGold;
    Label(panel, name + "Caption", Box::At({0, 1}, {20, y}, {170, 34}), captionCode, caption);
    return PlainLabel(panel, name, Box::At({0, 1}, {200, y}, {330, 34}), 20);
}

eng::Template PlayerRowTemplate() {
    return [](eng::Transform* parent) {
        eng::Text* row = PlainLabel(parent, "PlayerRow", Box::At({0, 1}, {0, 0}, {480, 30}), 22);
        // Gives the vertical layout group the row height to stack by.
        row->gameObject()->AddComponent<eng::LayoutElement>()->SetPreferredHeight(30);
        return row->gameObject();
    };
}

// The controller sits on the panel itself, so hiding the panel hides everything built under it. It
// is returned so that the caller can link it to the controller behind the lobby buttons.
Ctrl_Lobby* BuildLobbyPanel(eng::Transform* safe) {
    eng::GameObject* panel = Node(safe, "LobbyPanel", Box::At({1, 0.5f}, {-40, 20}, {560, 520}));
    auto* lobby = panel->AddComponent<Ctrl_Lobby>();
    eng::Image* body = FramedPanel(&panel->transform, "Fondo", Box::Fill());
    lobby->goFondo = eng::Ref<eng::GameObject>(body->gameObject());
    eng::Transform* t = &panel->transform;
    lobby->txtId = eng::Ref<eng::Text>(FieldLine(t, "LobbyId", kTextLobbyId, -20));
    lobby->txtNombre = eng::Ref<eng::Text>(FieldLine(t, "LobbyName", kTextLobbyName, -60));
    lobby->txtCode = eng::Ref<eng::Text>(FieldLine(t, "LobbyCode", kTextLobbyCode, -100));
    LabelStyle caption;
    caption.fontSize = 22;
    caption.alignment = eng::TextAnchor::MiddleLeft;
    caption.color = colors::kGold;
    Label(t, "PlayersCaption", Box::At({0, 1}, {20, -150}, {300, 34}), kTextPlayers, caption);

    eng::GameObject* rows = Node(t, "PlayerRows", {{0, 1}, {0, 1}, {0, 1}, {40, -190}, {480, 200}});
    auto* layout = rows->AddComponent<eng::VerticalLayoutGroup>();
    // Five rows of 30 with gaps of 6 take 174 of the 200 units; a sixth would need 210.
    layout->spacing = 6;
    lobby->verticalNames = eng::Ref<eng::GameObject>(rows);
    lobby->rowTemplate = PlayerRowTemplate();
    // A first row is made from the template and kept hidden as the pattern that pfTextNamePlayer
    // refers to; it is no player's row.
    eng::GameObject* pattern = eng::Instantiate(lobby->rowTemplate, &rows->transform);
    pattern->SetActive(false);
    lobby->pfTextNamePlayer = eng::Ref<eng::Text>(pattern->GetComponent<eng::Text>());

    // The click handlers keep their own Ref and test it, so a click does nothing once the
    // controller is gone.
    eng::Ref<Ctrl_Lobby> ref(lobby);
    MakeButton(t, "StartGame", Box::At({0.5f, 0}, {-135, 30}, {240, 64}), colors::kGreen, [ref] {
        if (ref) ref->PressStartGame();
    }, kTextStartGame, 26);
    MakeButton(t, "LeaveLobby", Box::At({0.5f, 0}, {135, 30}, {240, 64}), colors::kRed, [ref] {
        if (ref) ref->LeaveLobby();
    }, kTextLeaveLobby, 26);
    panel->SetActive(false);   // shown once a lobby is created or joined
    return lobby;
}

}  // namespace

void BuildLobbyScene() {
    eng::EventSystem::Install();
    eng::GameObject::Create("Ctrl_Online")->AddComponent<Ctrl_Online>();
    eng::Transform* safe = BenchCanvas("PruebaLobby");
    LabelStyle title;
    title.fontSize = 40;
    title.color = colors::kGold;
    Label(safe, "Title", Box::At({0.5f, 1}, {0, -20}, {900, 60}), kTextLobbyTitle, title);

    // Comes before the buttons, whose handlers capture a Ref to its component; the panel is linked
    // to that component afterwards through vLobby.
    eng::GameObject* controller = Node(safe, "Ctrl_LobbysPruebas", Box::Fill());
    auto* lobbies = controller->AddComponent<Ctrl_LobbysPruebas>();
    eng::Ref<Ctrl_LobbysPruebas> ref(lobbies);
    const struct {
        const char* name;
        const char* code;
        eng::Color color;
        std::function<void()> click;
    } buttons[] = {
        {"CreateLobby", kTextCreateLobby, colors::kBlue, [ref] { if (ref) ref->ClickCreateLobby(); }},
        {"ListLobbies", kTextListLobbies, colors::kBlue, [ref] { if (ref) ref->ClickListLobbys(); }},
        {"QuickJoin", kTextQuickJoin, colors::kAmber, [ref] { if (ref) ref->QuickJoinLobby(); }},
        {"JoinLobby", kTextJoinLobby, colors::kAmber, [ref] { if (ref) ref->JoinLobby(); }},
    };
    // The buttons stand at -110, -194, -278 and -362; with 64 units of height each, a step of 84
    // leaves 20 between them. The last ends 426 below the top, just above the console, whose upper
    // edge is at 450 when the safe area is 720 high.
    float y = -110;
    for (const auto& b : buttons) {
        MakeButton(safe, b.name, Box::At({0, 1}, {60, y}, {300, 64}), b.color, b.click, b.code, 26);
        y -= 84;
    }
    lobbies->vLobby = eng::Ref<Ctrl_Lobby>(BuildLobbyPanel(safe));

    eng::Image* consoleBack = Panel(safe, "ConsoleBack", Box::At({0, 0}, {40, 20}, {620, 250}), colors::kDim);
    consoleBack->raycastTarget = false;
    auto* console = consoleBack->gameObject()->AddComponent<BenchConsole>();
    console->txtLines = eng::Ref<eng::Text>(PlainLabel(&consoleBack->transform(), "Console", Box::Fill(10), 17,
                                                       eng::TextAnchor::LowerLeft));
    // Console lines are shown as written, with no markup read from them.
    console->txtLines->richText = false;
}

namespace {

// The network manager gets this as its player prefab; each call builds one complete player under
// the given parent and returns its root.
eng::Template NetcodePlayerTemplate() {
    return [](eng::Transform* parent) {
        eng::GameObject* player = eng::GameObject::Create("PlayerNetcode", parent);
        player->AddComponent<platform::NetworkObject>();
        auto* ctrl = player->AddComponent<Ctrl_PlayerNetcode>();
        player->AddComponent<platform::NetworkTransform>();
        auto* body = player->AddComponent<eng::MeshRenderer>();
        const glm::vec2 square[] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        body->SetOutline(square);
        body->materials.main().color = colors::kGreen;
        eng::GameObject* label = eng::GameObject::Create("txtNum", &player->transform);
        // The square's top edge is at 0.5, so the label's origin is 0.4 above it.
        label->transform.SetLocalPosition({0.0f, 0.9f, 0.0f});
        // 1 is also the number the online script takes as not yet changed.
        auto* num = label->AddComponent<eng::TextMesh>("1");
        num->characterSize = 0.012f;
        num->sortingOrder = 1;
        ctrl->txtNum = eng::Ref<eng::TextMesh>(num);
        return player;
    };
}

}  // namespace

void BuildNetcodeScene() {
    eng::EventSystem::Install();
    eng::GameObject* cameraGo = eng::GameObject::Create("Main Camera");
    cameraGo->transform.SetLocalPosition({0.0f, 0.0f, -10.0f});
    auto* camera = cameraGo->AddComponent<eng::SceneCamera>();
    camera->backgroundColor = colors::kNight;
    BuildNetcodeBench();
}

// Only builds and links the parts; it starts no host or client itself. The returned pointers refer
// to components that belong to their game objects, so they are valid only as long as those live.
NetcodeBench BuildNetcodeBench(const std::string& suffix) {
    NetcodeBench bench;
    eng::GameObject* players = eng::GameObject::Create("Players" + suffix);
    eng::GameObject* managerGo = eng::GameObject::Create("NetworkManager" + suffix);
    bench.manager = managerGo->AddComponent<platform::NetworkManager>();
    bench.manager->playerPrefab = NetcodePlayerTemplate();
    bench.manager->spawnParent = eng::Ref<eng::GameObject>(players);
    bench.manager->spawnPosition = [](platform::ClientId id) {   // side by side, the host on the left
        // Ids 0 to 3 stand at x -3, -1, 1 and 3; id 4 wraps round to -3 again.
        return glm::vec3(-3.0f + 2.0f * static_cast<float>(id % 4), -1.5f, 0.0f);
    };

    eng::GameObject* root = eng::GameObject::Create("PruebaNetcode" + suffix);
    root->AddComponent<eng::RectTransform>();
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->SetReferenceResolution({1280, 720});
    eng::GameObject* safeGo = Node(&root->transform, "SafeArea", Box::Fill());
    safeGo->AddComponent<eng::SafeArea>();
    eng::Transform* safe = &safeGo->transform;

    eng::GameObject* controllerGo = Node(safe, "Ctrl_PruebaNetcode" + suffix, Box::Fill());
    auto* networked = controllerGo->AddComponent<platform::NetworkObject>();
    networked->sceneObjectId = kNetcodeControllerId;
    bench.controller = controllerGo->AddComponent<Ctrl_PruebaNetcode>();
    // The online script reaches the manager through this reference as well.
    bench.controller->netManager = eng::Ref<platform::NetworkManager>(bench.manager);
    bench.manager->AddSceneObject(networked);

    eng::Image* consoleBack = Panel(safe, "ConsoleBack", Box::At({0, 1}, {20, -20}, {640, 330}), colors::kDim);
    consoleBack->raycastTarget = false;
    eng::Text* console = PlainLabel(&consoleBack->transform(), "Console" + suffix, Box::Fill(10), 18,
                                    eng::TextAnchor::UpperLeft);
    console->SetText("Console");
    // The script searches this label's text for the messages of both peers.
    bench.controller->txtConcola = eng::Ref<eng::Text>(console);

    eng::Ref<Ctrl_PruebaNetcode> ref(bench.controller);
    MakeButton(safe, "ChangeNumber" + suffix, Box::At({0.5f, 0}, {-170, 30}, {300, 70}), colors::kBlue, [ref] {
        if (ref) ref->ClickCambiarNum();
    }, kTextChangeNumber, 26);
    MakeButton(safe, "SendMessage" + suffix, Box::At({0.5f, 0}, {170, 30}, {300, 70}), colors::kAmber, [ref] {
        if (ref) ref->CLickRPCButton();
    }, kTextSendMessage, 26);
    return bench;
}

}  // namespace scenes
