#include "scenes/MatchHud.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/map/Ctrl_Map.h"
#include "match/ui/Ctrl_UIGame.h"
#include "match/ui/Ctrl_ZonaPlayers.h"
#include "scenes/MatchViews.h"
#include "shell/TextCodes.h"

#include <functional>
#include <string>

namespace matchhud {

namespace {

eng::GameObject* CanvasChild(const std::string& name, eng::Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                             glm::vec2 size) {
    eng::GameObject* go = eng::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return go;
}

eng::Text* AddLabel(eng::GameObject* go, const std::string& text, int size, eng::TextAnchor align,
                    const eng::Color& colour = eng::Color::White()) {
    auto* label = go->AddComponent<eng::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = align;
    label->color = colour;
    label->raycastTarget = false;
    return label;
}

eng::Image* AddPanel(eng::GameObject* go, const eng::Color& colour) {
    auto* image = go->AddComponent<eng::Image>();
    image->color = colour;
    return image;
}

eng::Text* Fill(eng::GameObject* go, const std::string& text, int size) {
    eng::GameObject* label = CanvasChild("Label", &go->transform, {0.5f, 0.5f}, {0, 0},
                                         go->GetComponent<eng::RectTransform>()->sizeDelta);
    return AddLabel(label, text, size, eng::TextAnchor::MiddleCenter);
}

eng::GameObject* MakeButton(const std::string& name, eng::Transform* parent, glm::vec2 anchor, glm::vec2 pos,
                            glm::vec2 size, const std::string& text, const eng::Color& colour,
                            std::function<void()> onClick) {
    eng::GameObject* go = CanvasChild(name, parent, anchor, pos, size);
    auto* image = AddPanel(go, colour);
    auto* button = go->AddComponent<eng::Button>();
    button->targetGraphic = image;
    button->onClick.AddListener(std::move(onClick));
    Fill(go, text, 24);
    return go;
}

const eng::Color kPanel(0.08f, 0.10f, 0.14f, 0.82f);
const eng::Color kGreen(0.20f, 0.58f, 0.30f, 1.0f);
const eng::Color kRed(0.70f, 0.22f, 0.20f, 1.0f);
const eng::Color kBlue(0.22f, 0.40f, 0.66f, 1.0f);
const eng::Color kGrey(0.30f, 0.32f, 0.36f, 1.0f);

}  // namespace

void BuildHud(Ctrl_UIGame& ui, Ctrl_ZonaPlayers& bar, Ctrl_Map& ctrlMap, const std::vector<Player*>& seats,
              eng::Transform* parent) {
    eng::GameObject* canvasObject = eng::GameObject::Create("Canvas", parent);
    auto* canvas = canvasObject->AddComponent<eng::Canvas>();
    canvas->referenceResolution = {1280.0f, 720.0f};
    eng::Transform* at = &canvasObject->transform;

    // Phase line and status strip, top centre.
    eng::GameObject* strip = CanvasChild("BannerWarnings", at, {0.5f, 1.0f}, {0, -8}, {560, 96});
    AddPanel(strip, kPanel)->raycastTarget = false;
    ui.bannerWarnings = strip;
    ui.infoText = AddLabel(CanvasChild("Phase", &strip->transform, {0.5f, 1.0f}, {0, -4}, {540, 34}), "", 26,
                           eng::TextAnchor::MiddleCenter, eng::Color(1.0f, 0.88f, 0.45f, 1.0f));
    ui.bannerNoNumberText = AddLabel(CanvasChild("Hint", &strip->transform, {0.5f, 1.0f}, {0, -38}, {540, 30}), "",
                                     19, eng::TextAnchor::MiddleCenter);
    ui.bannerNumberText = AddLabel(CanvasChild("Recruits", &strip->transform, {0.5f, 0.0f}, {0, 2}, {540, 26}), "",
                                   20, eng::TextAnchor::MiddleCenter, eng::Color(0.6f, 1.0f, 0.6f, 1.0f));

    // Capital choice, bottom centre.
    ui.moveLeft = MakeButton("Previous", at, {0.5f, 0.0f}, {-250, 24}, {70, 56}, "<", kGrey, [&ui] { ui.ShowPreviousCapital(); });
    ui.moveRight = MakeButton("Next", at, {0.5f, 0.0f}, {250, 24}, {70, 56}, ">", kGrey, [&ui] { ui.ShowNextCapital(); });
    ui.randomizeStartButton = MakeButton("Random", at, {0.5f, 0.0f}, {-110, 24}, {180, 56},
                                         Ctrl_UIGame::Texto(kTextRandom), kBlue, [&ui] { ui.RandomizeCapital(); });
    ui.confirmCapitalButton = MakeButton("Confirm", at, {0.5f, 0.0f}, {110, 24}, {180, 56},
                                         Ctrl_UIGame::Texto(kTextConfirm), kGreen, [&ui] { ui.ConfirmCapital(); });
    ui.capitalNotSelectedButton = MakeButton("ConfirmOff", at, {0.5f, 0.0f}, {110, 24}, {180, 56},
                                             Ctrl_UIGame::Texto(kTextConfirm), kGrey, [] {});

    // End turn, bottom right; zoom buttons above it.
    ctrlMap.btnEndTurn = MakeButton("EndTurn", at, {1.0f, 0.0f}, {-24, 24}, {200, 64},
                                    Ctrl_UIGame::Texto(kTextEndTurn), kRed, [&ui] { ui.EndMovesBtn(); });
    ctrlMap.btnEndTurn->SetActive(false);
    MakeButton("ZoomIn", at, {1.0f, 0.0f}, {-24, 100}, {56, 56}, "+", kGrey, [&ui] { ui.MapZoomIn(); });
    MakeButton("ZoomOut", at, {1.0f, 0.0f}, {-90, 100}, {56, 56}, "-", kGrey, [&ui] { ui.MapZoomOut(); });

    // Battle label while the orders run.
    ui.battleAnim = CanvasChild("Battle", at, {0.5f, 0.5f}, {0, 200}, {400, 70});
    AddLabel(ui.battleAnim, Ctrl_UIGame::Texto(kTextBattle), 52, eng::TextAnchor::MiddleCenter,
             eng::Color(1.0f, 0.85f, 0.3f, 1.0f));

    // Standings, top left.
    eng::GameObject* standings = CanvasChild("ZonaPlayers", at, {0.0f, 1.0f}, {10, -10}, {260, 40.0f + 44.0f * seats.size()});
    AddPanel(standings, kPanel)->raycastTarget = false;
    AddLabel(CanvasChild("Title", &standings->transform, {0.5f, 1.0f}, {0, -4}, {250, 30}),
             Ctrl_UIGame::Texto(kTextStandings), 20, eng::TextAnchor::MiddleCenter);
    for (std::size_t i = 0; i < bar.lPlayerIcons.size(); ++i) {
        Ctrl_PlayerIcon* icon = bar.lPlayerIcons[i];
        eng::GameObject* row = CanvasChild("Seat", &standings->transform, {0.0f, 1.0f},
                                           {8, -38.0f - 44.0f * static_cast<float>(i)}, {244, 38});
        icon->imgFondo = AddPanel(row, icon->bgColor);
        icon->imgFondo->raycastTarget = false;
        const eng::Color ink(0.1f, 0.1f, 0.12f, 1.0f);
        icon->imgAvatar = AddPanel(CanvasChild("Portrait", &row->transform, {0.0f, 0.5f}, {2, 0}, {36, 36}),
                                   eng::Color(1.0f, 1.0f, 1.0f, 0.0f));
        icon->imgAvatar->raycastTarget = false;
        icon->txtNombre = AddLabel(CanvasChild("Name", &row->transform, {0.0f, 0.5f}, {42, 0}, {150, 34}), "", 20,
                                   eng::TextAnchor::MiddleLeft, ink);
        icon->txtNum = AddLabel(CanvasChild("Lands", &row->transform, {1.0f, 0.5f}, {-10, 0}, {50, 34}), "", 22,
                                eng::TextAnchor::MiddleRight, ink);
    }

    matchviews::BuildSelector(at, ctrlMap);

    // Elimination notice and end of match, centre.
    ui.elimPlayerScreen = CanvasChild("ElimPlayer", at, {0.5f, 0.5f}, {0, 0}, {460, 220});
    AddPanel(ui.elimPlayerScreen, kPanel);
    ui.elimText = AddLabel(CanvasChild("Text", &ui.elimPlayerScreen->transform, {0.5f, 1.0f}, {0, -20}, {440, 110}),
                           "", 34, eng::TextAnchor::MiddleCenter);
    MakeButton("Next", &ui.elimPlayerScreen->transform, {0.5f, 0.0f}, {0, 20}, {200, 56}, Ctrl_UIGame::Texto(kTextNext),
               kBlue, [&ui] { ui.ShowNextElim(); });
    ui.elimPlayerScreen->SetActive(false);

    ui.endGameScreen = CanvasChild("FinPartida", at, {0.5f, 0.5f}, {0, 0}, {520, 260});
    AddPanel(ui.endGameScreen, kPanel);
    ui.endGameText = AddLabel(CanvasChild("Text", &ui.endGameScreen->transform, {0.5f, 1.0f}, {0, -20}, {500, 140}),
                              "", 40, eng::TextAnchor::MiddleCenter, eng::Color(1.0f, 0.88f, 0.45f, 1.0f));
    MakeButton("Menu", &ui.endGameScreen->transform, {0.5f, 0.0f}, {0, 24}, {240, 60}, Ctrl_UIGame::Texto(kTextMainMenu),
               kGreen, [&ui] { ui.UseExit(); });
    ui.endGameScreen->SetActive(false);
}

}  // namespace matchhud
