// Match controller: start of the match, the opponent level, the capital deal and the
// confirmation that starts the round routine.
#include "match/rules/Ctrl_GamePlayLoop.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "match/ai/Ctrl_IAOstrane.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/MatchPrefs.h"
#include "match/ui/Ctrl_UIGame.h"
#include "shell/GameManager.h"

#include <algorithm>

namespace {

// Moves the stored level one step up after a win and one step down otherwise, staying within 0-4.
// A stored 4 with a win stays 4, and 2 without a win becomes 1. With nothing stored, both reads
// give 0 and so does the result.
int AdaptedLevel(bool tutorial, const std::string& winKey) {
    // Start saves this 0 as well, so the next ordinary match adapts from level 0.
    if (tutorial) return 0;
    MatchPrefs& prefs = MatchPrefs::Get();
    int level = prefs.GetInt(Ctrl_GamePlayLoop::PP_lastDiff, 0);
    if (level < 0 || level > 4) {
        eng::LogWarning("stored opponent level " + std::to_string(level) + " is outside 0-4; clamped");
        level = std::clamp(level, 0, 4);
    }
    const int won = prefs.GetInt(winKey, 0);
    return won == 1 ? std::min(level + 1, 4) : std::max(level - 1, 0);
}

}  // namespace

void Ctrl_GamePlayLoop::Start() {
    startTime = eng::Time::time();
    if (GameManager::Instance) {
        TUTORIAL_MODE = GameManager::Instance->tuto_activo;
        // The request is used up here; without the reset the next match would be a tutorial too.
        GameManager::Instance->tuto_activo = false;
    }
    firstTurn = true;
    // A separate copy, so that shuffling during the deal leaves the order of startingLands alone.
    ShuffleLands = startingLands;
    // RandomizeStartingCity and StartGame refuse to work in any other phase.
    turnPhase = TurnPhases::SetupGame;
    for (Player* seat : currentPlayers) seat->ResetMatchState();

    const int level = AdaptedLevel(TUTORIAL_MODE, PP_winOrLose);
    if (Ctrl_IAOstrane::Singleton) Ctrl_IAOstrane::Singleton->iaLevel = static_cast<Ctrl_IAOstrane::IALevel>(level);
    MatchPrefs::Get().SetInt(PP_lastDiff, level);
    MatchPrefs::Get().Save();

    // Adding the difference brings each land to exactly startingTroopsCount, whatever it held, and
    // refreshes the number shown.
    for (LandOstrane* land : startingLands) land->AddTroops(startingTroopsCount - land->currentTroops);
}

// Deals the human seat a new capital and can be repeated until StartGame. The other seats are
// dealt through the map click or, if that did not select the view, directly at the end.
void Ctrl_GamePlayLoop::RandomizeStartingCity() {
    if (turnPhase != TurnPhases::SetupGame || startingLands.empty()) return;
    if (Ctrl_UIGame::Instance) Ctrl_UIGame::Instance->ShowConfrimSetupLand();
    // The old capital has to be found before the next loop makes every starting land neutral.
    LandOstrane* previous = nullptr;
    for (LandOstrane* land : startingLands)
        if (land->currentTeamId == currentHumanPlayerId) {
            previous = land;
            break;
        }
    for (LandOstrane* land : startingLands) {
        if (land->mainView()) land->mainView()->HideCapital();
        land->SetTeam(-1);
    }
    // Repeats the shuffle until another land comes first, so a new deal visibly changes the
    // capital. With a single land the loop would never end, hence the size test.
    if (previous && ShuffleLands.size() >= 2) {
        do IListExtensions::Shuffle(ShuffleLands);
        while (ShuffleLands.front() == previous);
    } else {
        IListExtensions::Shuffle(ShuffleLands);
    }
    LandOstrane* pick = ShuffleLands.front();
    Ctrl_MapLand* view = pick->mainView();
    pick->SetTeam(currentHumanPlayerId);
    if (view) view->ShowCapitalPlayer(PlayerById(currentHumanPlayerId));

    Ctrl_Map* map = Ctrl_Map::Instance;
    if (map) {
        map->DeseleccionarLands();
        map->ClickMapLand(view, previous == nullptr);
    }
    // The map controller ignores the click while its banner or selector is up: deal the
    // other seats here so they never start without capitals.
    if (!map || map->landSelect != view) {
        RandomizeOthers(view);
        if (map) {
            if (map->landSelect) map->landSelect->SetSeleccionado(false);
            map->landSelect = view;
            view->SetSeleccionado(true);
        }
    }
}

// Keeps the chosen land and its owner, clears the other starting lands and deals one to each
// remaining seat. It can be run again after each new choice, as it begins by undoing the previous
// deal.
void Ctrl_GamePlayLoop::RandomizeOthers(Ctrl_MapLand* m) {
    if (!m || !m->landData) return;
    LandOstrane* chosen = m->landData;
    auto at = std::find(startingLands.begin(), startingLands.end(), chosen);
    startingCapitalPointer = at == startingLands.end() ? 0 : static_cast<int>(at - startingLands.begin());
    for (LandOstrane* land : startingLands) {
        Ctrl_MapLand* first = land->mainView();
        if (land != chosen) {
            land->SetTeam(-1);
            if (first) first->HideCapital();
        } else if (first) {
            first->ShowCapitalPlayer(PlayerById(land->currentTeamId));
        }
    }
    IListExtensions::Shuffle(ShuffleLands);
    // Ids are dealt from 1, so id 0 gets nothing here: with three seats, 1 and 2 each receive a
    // land. If the lands run out first, the remaining seats get none.
    int i = 1;
    const int seats = static_cast<int>(currentPlayers.size());
    for (LandOstrane* land : ShuffleLands) {
        if (land == chosen || i >= seats) continue;
        land->SetTeam(i);
        if (land->mainView()) land->mainView()->ShowCapitalPlayer(PlayerById(i));
        ++i;
    }
}

void Ctrl_GamePlayLoop::StartGame() {
    if (turnPhase != TurnPhases::SetupGame || gameStarted_) {
        eng::LogWarning("StartGame called again; ignored");
        return;
    }
    // Set before anything else so that a second confirmation cannot start a second round routine.
    gameStarted_ = true;
    IListExtensions::Shuffle(startingLands);
    for (LandOstrane* land : startingLands) {
        if (land->mainView()) land->mainView()->SetObjetivoAct(false, false);
        // Starting lands that no seat was dealt drop from startingTroopsCount to a neutral
        // garrison of 5.
        if (land->currentTeamId == -1) {
            land->currentTroops = 5;
            land->ShowCurrentTroops();
        }
    }
    // Leaving SetupGame before the routine starts closes the capital deal for good.
    turnPhase = TurnPhases::None;
    StartCoroutine(TurnLoopCo());
}

// Uses two fixed lands instead of a shuffle: one for the human seat, the other for the first seat
// in the list with a different id. Both must be set or nothing is dealt.
void Ctrl_GamePlayLoop::InnitTutorialCapitals() {
    if (!tutoStartingLandPlayer || !tutoStartingEnemyPlayer) {
        eng::LogWarning("tutorial lands are not set");
        return;
    }
    tutoStartingLandPlayer->SetTeam(currentHumanPlayerId);
    for (const Player* seat : currentPlayers)
        if (seat->playerId != currentHumanPlayerId) {
            tutoStartingEnemyPlayer->SetTeam(seat->playerId);
            break;
        }
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->ClickMapLand(tutoStartingLandPlayer->mainView(), false);
}
