#include "match/ui/Ctrl_UIGame.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/ui/Text.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/Player.h"
#include "shell/AudioManager.h"
#include "shell/GameManager.h"
#include "shell/GameTextsContainer.h"
#include "shell/TextCodes.h"
#include "shell/Texts.h"

#include <string>

Ctrl_UIGame* Ctrl_UIGame::Instance = nullptr;

namespace {

void Show(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void Write(eng::Text* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

const char* PhaseCode(TurnPhases phase) {
    switch (phase) {
        case TurnPhases::SetupGame: return kTextPhaseCapital;
        case TurnPhases::AddTroops: return kTextPhasePlacement;
        case TurnPhases::Attacking: return kTextPhaseOrders;
        case TurnPhases::Reinforcements:
        case TurnPhases::Combat: return kTextPhaseBattle;
        default: return nullptr;
    }
}

}  // namespace

std::string Ctrl_UIGame::Texto(const char* code) {
    if (GameManager::Instance)
        if (GameTextsContainer* texts = GameManager::Instance->textsContainer_.Get(); texts && texts->loaded())
            return texts->ObtTraduccion(code);
    // A match started without the shell (tools, tests) reads the table itself, once.
    static const Texts table = [] {
        const std::optional<std::string> csv = eng::ReadTextResource(GameTextsContainer::kResourceName);
        return csv ? Texts(*csv) : Texts();
    }();
    const LanguageCode language = GameManager::Instance ? GameManager::Instance->language_ : LanguageCode::EN;
    return table.GetText(language, code);
}

void Ctrl_UIGame::Awake() { Instance = this; }

void Ctrl_UIGame::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Ctrl_UIGame::Start() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (loop) player = loop->HumanPlayer();
    Show(randomizeStartButton, false);
    Show(confirmCapitalButton, false);
    Show(capitalNotSelectedButton, false);
    Show(elimPlayerScreen, false);
    Show(endGameScreen, false);
    Show(battleAnim, false);
    ShowCapitalControls(true);
    Ctrl_GamePlayLoop::OnStartAddTroopsPhase.Subscribe(this, [this] { OnStartAddTroopsPhase(); });
    Ctrl_GamePlayLoop::OnStartAttackPhase.Subscribe(this, [this] { OnStartAttackPhase(); });
    Ctrl_GamePlayLoop::OnStartReinforcementsPhase.Subscribe(this, [this] { OnStartReinforcementsPhase(); });
    Ctrl_GamePlayLoop::OnEndGame.Subscribe(this, [this] { OnEndGame(); });
}

void Ctrl_UIGame::OnDisable() {
    Ctrl_GamePlayLoop::OnStartAddTroopsPhase.Unsubscribe(this);
    Ctrl_GamePlayLoop::OnStartAttackPhase.Unsubscribe(this);
    Ctrl_GamePlayLoop::OnStartReinforcementsPhase.Unsubscribe(this);
    Ctrl_GamePlayLoop::OnEndGame.Unsubscribe(this);
}

void Ctrl_UIGame::ShowCapitalControls(bool on) {
    Show(moveLeft, on);
    Show(moveRight, on);
    Show(randomizeStartButton, on);
    if (!on) {
        Show(confirmCapitalButton, false);
        Show(capitalNotSelectedButton, false);
    } else {
        Show(confirmCapitalButton, confirmVisible_);
        Show(capitalNotSelectedButton, !confirmVisible_);
    }
}

void Ctrl_UIGame::Update() {
    RefreshPhaseLine();
    // The notice of the seat the queue shows now.
    if (shownElim_ != noticeShown_) {
        noticeShown_ = shownElim_;
        Show(elimPlayerScreen, shownElim_ != nullptr);
        if (shownElim_) Write(elimText, shownElim_->ObtNombre() + "\n" + Texto(kTextPlayerEliminated));
    }
    if (battleAnim && Ctrl_GamePlayLoop::Instance) {
        const TurnPhases phase = Ctrl_GamePlayLoop::Instance->turnPhase;
        const bool battle = !Ctrl_GamePlayLoop::Instance->matchEnded() &&
                            (phase == TurnPhases::Reinforcements || phase == TurnPhases::Combat);
        if (battleAnim->activeSelf() != battle) battleAnim->SetActive(battle);
    }
}

void Ctrl_UIGame::RefreshPhaseLine() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop) return;
    const int phase = static_cast<int>(loop->turnPhase);
    const int round = loop->roundsStarted();
    if (phase == shownPhase_ && round == shownRound_) return;
    shownPhase_ = phase;
    shownRound_ = round;
    const char* code = PhaseCode(loop->turnPhase);
    if (code) Write(infoText, Texto(code) + (round > 0 ? "  -  #" + std::to_string(round) : std::string()));
    Show(bannerWarnings, code != nullptr);
    switch (loop->turnPhase) {
        case TurnPhases::SetupGame:
            Write(bannerNoNumberText, Texto(kTextSelectcity) + "\n" + Texto(kTextCapitalHint));
            Show(bannerNumberText ? bannerNumberText->gameObject() : nullptr, false);
            break;
        case TurnPhases::AddTroops:
            Write(bannerNoNumberText, Texto(kTextReinforce));
            UpdateCurrentTroops();
            break;
        case TurnPhases::Attacking:
            Write(bannerNoNumberText, Texto(kTextAttack));
            Show(bannerNumberText ? bannerNumberText->gameObject() : nullptr, false);
            break;
        default:
            Write(bannerNoNumberText, "");
            Show(bannerNumberText ? bannerNumberText->gameObject() : nullptr, false);
            break;
    }
}

void Ctrl_UIGame::OnStartAddTroopsPhase() {
    Show(battleAnim, false);
    ShowCapitalControls(false);
    UpdateCurrentTroops();
}

void Ctrl_UIGame::OnStartAttackPhase() {
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->IniciarCamara();
}

void Ctrl_UIGame::OnStartReinforcementsPhase() { Show(battleAnim, true); }

void Ctrl_UIGame::UpdateCurrentTroops() {
    const Player* human = Ctrl_GamePlayLoop::Instance ? Ctrl_GamePlayLoop::Instance->HumanPlayer() : nullptr;
    if (!bannerNumberText || !human) return;
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    const bool placing = loop->turnPhase == TurnPhases::AddTroops;
    bannerNumberText->gameObject()->SetActive(placing);
    Write(bannerNumberText, Texto(kTextTroopsLeft) + ": " + std::to_string(human->rechargeTroops));
}

void Ctrl_UIGame::ShowConfrimSetupLand() {
    confirmVisible_ = true;
    Show(confirmCapitalButton, true);
    Show(capitalNotSelectedButton, false);
}

void Ctrl_UIGame::CancelCapital() {
    confirmVisible_ = false;
    Show(confirmCapitalButton, false);
    Show(capitalNotSelectedButton, true);
}

void Ctrl_UIGame::RandomizeCapital() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop || loop->turnPhase != TurnPhases::SetupGame) return;
    loop->RandomizeStartingCity();
    ShowConfrimSetupLand();
}

void Ctrl_UIGame::ClickCandidate() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    LandOstrane* land = loop->startingLands[static_cast<std::size_t>(loop->startingCapitalPointer)];
    if (Ctrl_Map::Instance && land->mainView()) Ctrl_Map::Instance->ClickMapLand(land->mainView(), false);
    ShowConfrimSetupLand();
}

void Ctrl_UIGame::ShowNextCapital() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop || loop->turnPhase != TurnPhases::SetupGame || loop->startingLands.empty()) return;
    if (++loop->startingCapitalPointer >= static_cast<int>(loop->startingLands.size())) loop->startingCapitalPointer = 0;
    ClickCandidate();
}

void Ctrl_UIGame::ShowPreviousCapital() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop || loop->turnPhase != TurnPhases::SetupGame || loop->startingLands.empty()) return;
    if (--loop->startingCapitalPointer < 0) loop->startingCapitalPointer = static_cast<int>(loop->startingLands.size()) - 1;
    ClickCandidate();
}

void Ctrl_UIGame::ConfirmCapital() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop || loop->turnPhase != TurnPhases::SetupGame || !Ctrl_Map::Instance || !Ctrl_Map::Instance->landSelect) return;
    confirmVisible_ = false;
    ShowCapitalControls(false);
    Ctrl_Map::Instance->ConfirmCapital();
}

void Ctrl_UIGame::EndMovesBtn() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    Ctrl_Map* map = Ctrl_Map::Instance;
    if (!loop || !map || loop->turnPhase != TurnPhases::Attacking || map->SelectorBusy()) return;
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(map->ac_horn, 1.0f, true);
    if (map->btnEndTurn) map->btnEndTurn->SetActive(false);
    map->ClickPasarTurno();
    BattleZoomLater();
}

eng::Sequence Ctrl_UIGame::BattleZoomLater() {
    co_await eng::Delay(800);
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->ZoomBatalla();
}

void Ctrl_UIGame::MapZoomIn() {
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->Zoom(1.0f);
}

void Ctrl_UIGame::MapZoomOut() {
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->Zoom(-1.0f);
}

void Ctrl_UIGame::OnEndGame() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop) return;
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->lockDrag = true;
    Show(elimPlayerScreen, false);
    Show(endGameScreen, true);
    std::string text = Texto(loop->playerWon ? kTextVictory : kTextDefeat);
    text += "\n" + Texto(kTextFinalRanking) + ": " + std::to_string(loop->playerPosition);
    Write(endGameText, text);
}

void Ctrl_UIGame::UseExit() {
    if (AudioManager::Instance) AudioManager::Instance->PlayClick(1.0f);
    if (GameManager::Instance) GameManager::Instance->CambiarEscena("Menu");
    else eng::SceneManager::LoadScene("Menu");
}

void Ctrl_UIGame::StartElimQueue() { StartCoroutine(ElimQueueCo()); }

eng::Routine Ctrl_UIGame::ElimQueueCo() {
    auto noticeClosed = [this] { return elimComplete; };
    co_await eng::NextFrame();
    while (!elimQueue.empty()) {
        shownElim_ = nullptr;
        co_await eng::NextFrame();
        elimComplete = false;
        shownElim_ = elimQueue.front();
        co_await eng::WaitUntil(noticeClosed);
        elimQueue.pop_front();
        shownElim_ = nullptr;
        co_await eng::NextFrame();
    }
}
