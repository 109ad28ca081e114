// Match controller: the round routine, the phase switch and the animation driver.
#include "match/rules/Ctrl_GamePlayLoop.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "match/ai/Ctrl_IAOstrane.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/map/Ctrl_MovTropas.h"
#include "match/map/Ctrl_PoolSoldados.h"
#include "match/map/Ctrl_SoldierOstrane.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/MatchPrefs.h"
#include "match/ui/Ctrl_UIGame.h"
#include "match/ui/Ctrl_ZonaPlayers.h"

#include <algorithm>

Ctrl_GamePlayLoop* Ctrl_GamePlayLoop::Instance = nullptr;
// Static events let listeners subscribe before any controller exists, and a subscription does not
// end with the controller.
eng::Event<> Ctrl_GamePlayLoop::OnStartCleanupPhase;
eng::Event<> Ctrl_GamePlayLoop::OnStartAddTroopsPhase;
eng::Event<> Ctrl_GamePlayLoop::OnStartAttackPhase;
eng::Event<> Ctrl_GamePlayLoop::OnStartReinforcementsPhase;
eng::Event<> Ctrl_GamePlayLoop::OnStartCombatPhase;
eng::Event<LandOstrane*> Ctrl_GamePlayLoop::OnTeamChange;
eng::Event<> Ctrl_GamePlayLoop::OnEndGame;

namespace {
void Raise(eng::Event<>& e) {
    if (e.HasListeners()) e.Invoke();
}
}  // namespace

void Ctrl_GamePlayLoop::Awake() { Instance = this; }

void Ctrl_GamePlayLoop::OnDestroy() {
    // A controller that has already taken over as Instance is left in place when an older one is
    // destroyed.
    if (Instance == this) Instance = nullptr;
}

// Gives null for an id without a seat in play, such as the -1 of neutral lands or a seat that
// EliminateSeats has erased.
Player* Ctrl_GamePlayLoop::PlayerById(int id) const {
    for (Player* p : currentPlayers)
        if (p->playerId == id) return p;
    return nullptr;
}

Player* Ctrl_GamePlayLoop::HumanPlayer() const {
    // A negative pointer turns into a huge index here and fails the bounds test. The id test then
    // rejects another seat that slid into this place when an earlier one was erased.
    const auto index = static_cast<std::size_t>(currentHumanPointer);
    if (index < currentPlayers.size() && currentPlayers[index]->playerId == currentHumanPlayerId)
        return currentPlayers[index];
    return nullptr;
}

// Ends the two phases that wait for a decision; in any other phase the call does nothing. Update
// sets Combat and None once the figures are done, and TurnLoopCo sets AddTroops itself.
void Ctrl_GamePlayLoop::PassPhase() {
    if (turnPhase == TurnPhases::AddTroops)
        turnPhase = TurnPhases::Attacking;
    else if (turnPhase == TurnPhases::Attacking)
        turnPhase = TurnPhases::Reinforcements;
}

// Runs the rounds as one long coroutine that meets the rest of the class through turnPhase: it
// opens a phase, then sleeps until PassPhase or Update moves the value on. A phase changed out of
// this order would leave it waiting.
eng::Routine Ctrl_GamePlayLoop::TurnLoopCo() {
    auto phaseIsNone = [this] { return turnPhase == TurnPhases::None; };
    auto phaseIsAddTroops = [this] { return turnPhase == TurnPhases::AddTroops; };
    auto phaseIsAttacking = [this] { return turnPhase == TurnPhases::Attacking; };
    auto phaseIsReinforcements = [this] { return turnPhase == TurnPhases::Reinforcements; };
    auto phaseIsCombat = [this] { return turnPhase == TurnPhases::Combat; };
    auto noticesDone = [] { return !Ctrl_UIGame::Instance || Ctrl_UIGame::Instance->elimQueue.empty(); };

    for (LandOstrane* land : startingLands)
        if (land->mainView()) land->mainView()->HideCapital();
    co_await eng::WaitUntil(phaseIsNone);
    while (true) {
        ++roundsStarted_;
        // Eliminations come before the end test because that test reads elimPlayers and the seats
        // that remain. The wait in between lets the elimination notices finish before the match
        // can end; without a HUD it passes at once.
        EliminateSeats();
        co_await eng::WaitUntil(noticesDone);
        if (EndTestFinishes()) co_return;
        Raise(OnStartCleanupPhase);
        co_await eng::WaitSeconds(1.5f);

        turnPhase = TurnPhases::AddTroops;
        co_await eng::WaitUntil(phaseIsAddTroops);
        ComputeRecruits();
        co_await eng::WaitUntil(phaseIsAttacking);

        OpenOrderDrawing();
        co_await eng::WaitUntil(phaseIsReinforcements);

        ExecuteFriendlyMoves();
        co_await eng::WaitUntil(phaseIsCombat);

        Raise(OnStartCombatPhase);
        co_await eng::WaitSeconds(0.5f);
        StartCombat();
        firstTurn = false;
        co_await eng::WaitUntil(phaseIsNone);
    }
}

// A seat is out once it holds none of startingLands, even if it still owns other lands. Those
// lands turn neutral (team -1) with a single troop.
void Ctrl_GamePlayLoop::EliminateSeats() {
    Ctrl_UIGame* hud = Ctrl_UIGame::Instance;
    // Going from the last seat to the first keeps the remaining indices valid while seats are
    // erased.
    for (int i = static_cast<int>(currentPlayers.size()) - 1; i >= 0; --i) {
        Player* seat = currentPlayers[static_cast<std::size_t>(i)];
        const bool holdsCandidate = std::any_of(startingLands.begin(), startingLands.end(),
                                                [&](const LandOstrane* l) { return l->currentTeamId == seat->playerId; });
        if (holdsCandidate) continue;
        if (hud) hud->elimQueue.push_back(seat);
        elimPlayers.push_back(seat);
        Ctrl_ZonaPlayers* bar = zonaPlayers ? zonaPlayers : Ctrl_ZonaPlayers::Instance;
        if (bar && seat->playerId >= 0 && seat->playerId < static_cast<int>(bar->lPlayerIcons.size()))
            bar->lPlayerIcons[static_cast<std::size_t>(seat->playerId)]->DisablePlayer();
        for (LandOstrane* land : allLands)
            if (land->currentTeamId == seat->playerId) {
                land->SetTeam(-1);
                land->currentTroops = 1;
                land->ShowCurrentTroops();
            }
        currentPlayers.erase(currentPlayers.begin() + i);
    }
    // Started once, after every seat lost this round is in the queue; TurnLoopCo waits until that
    // queue is empty.
    if (hud && !hud->elimQueue.empty()) hud->StartElimQueue();
}

// The match ends when the human is out or is the only seat left; while neither holds, it returns
// false and the round goes on.
bool Ctrl_GamePlayLoop::EndTestFinishes() {
    const bool humanOut = std::any_of(elimPlayers.begin(), elimPlayers.end(),
                                      [this](const Player* p) { return p->playerId == currentHumanPlayerId; });
    if (humanOut) {
        playerWon = false;
        // Seats still in play rank above those already out, so they join the end of the list
        // before it is reversed. With A out first, then the human, and B and C still playing, the
        // list A, human, B, C becomes C, B, human, A, and the human is placed third.
        elimPlayers.insert(elimPlayers.end(), currentPlayers.begin(), currentPlayers.end());
        std::reverse(elimPlayers.begin(), elimPlayers.end());
        for (std::size_t i = 0; i < elimPlayers.size(); ++i)
            if (elimPlayers[i]->playerId == currentHumanPlayerId) playerPosition = static_cast<int>(i) + 1;
        MatchPrefs::Get().SetInt(PP_winOrLose, 0);
    } else if (currentPlayers.size() == 1 && currentPlayers[0]->playerId == currentHumanPlayerId) {
        elimPlayers.push_back(currentPlayers[0]);
        playerPosition = 1;
        std::reverse(elimPlayers.begin(), elimPlayers.end());
        playerWon = true;
        eng::LogInfo("Victory");
        MatchPrefs::Get().SetInt(PP_winOrLose, 1);
    } else {
        return false;
    }
    MatchPrefs::Get().Save();
    // Set before the event, so listeners already find the result, the position and the ended flag
    // in place.
    matchEnded_ = true;
    Raise(OnEndGame);
    return true;
}

// Prepares the recruit phase: each land's counters start from its present troops, and each seat's
// recruits follow from the number of lands it holds. The event comes last so that listeners read
// finished numbers.
void Ctrl_GamePlayLoop::ComputeRecruits() {
    for (LandOstrane* land : allLands) {
        land->oldTroops = land->finalTroops = land->currentTroops;
        land->ShowCurrentTroops();
        // Recruit changes are kept in provisionalTroop until OpenOrderDrawing copies it into
        // currentTroops.
        land->provisionalTroop = land->currentTroops;
    }
    for (Player* seat : currentPlayers) {
        seat->landsInControl = static_cast<int>(std::count_if(
            allLands.begin(), allLands.end(), [&](const LandOstrane* l) { return l->currentTeamId == seat->playerId; }));
        seat->rechargeTroops = RecruitsFor(seat->landsInControl);
    }
    // The troops shown by the first pass still stand.
    for (LandOstrane* land : allLands) {
        land->oldTroops = land->finalTroops = land->currentTroops;
        land->ClearCombats();
    }
    Raise(OnStartAddTroopsPhase);
}

void Ctrl_GamePlayLoop::OpenOrderDrawing() {
    Raise(OnStartAttackPhase);
    // Last round's orders have to go before new ones are drawn, or ExecuteFriendlyMoves would
    // carry them out again.
    for (Player* seat : currentPlayers) seat->playerMoves.clear();
    // One AI object serves the AI seats in turn, so SetupItem must point it at a seat before each
    // use. The loop walks a copy of the seat list, which stays valid even if the list itself
    // changes during these calls.
    if (Ctrl_IAOstrane* ia = Ctrl_IAOstrane::Singleton)
        for (Player* seat : std::vector<Player*>(currentPlayers))
            if (seat->isIA) {
                ia->SetupItem(seat->playerId);
                ia->AssignNewTroops();
            }
    allCombats.clear();
    allReinforcements.clear();
    for (LandOstrane* land : allLands) {
        // This makes the recruits real. It runs after the AI seats have had their turn, so
        // anything they add to provisionalTroop counts this round too.
        land->currentTroops = land->provisionalTroop;
        land->ShowCurrentTroops();
        land->provisionalTroop = land->currentTroops;
    }
}

// Closes the order drawing: the AI seats add their moves first, so that the arrow check and the
// troop cuts below work on the complete set of orders.
void Ctrl_GamePlayLoop::ExecuteFriendlyMoves() {
    Raise(OnStartReinforcementsPhase);
    if (Ctrl_IAOstrane* ia = Ctrl_IAOstrane::Singleton)
        for (Player* seat : std::vector<Player*>(currentPlayers))
            if (seat->isIA) {
                ia->SetupItem(seat->playerId);
                ia->CreatePossibleMoves();
                ia->SetupArrows();
            }
    if (Ctrl_Map* map = Ctrl_Map::Instance)
        for (Ctrl_MovTropas* arrow : map->lMovTropas) {
            // An arrow is shifted when some order runs the other way between the same two lands:
            // an arrow from land 3 to land 7 moves aside if there is an order from 7 to 3.
            bool opposite = false;
            for (const Player* seat : currentPlayers)
                for (const CombatRef& order : seat->playerMoves)
                    if (order->fromLand == arrow->landDestino && order->toLand == arrow->landOrigen) opposite = true;
            if (opposite) arrow->Desplazar(true);
        }
    for (Player* seat : currentPlayers)
        for (const CombatRef& order : seat->playerMoves) {
            LandOstrane* origin = order->fromLand->landData;
            // One troop has to stay behind. A land with 5 troops can send 4, so an order for 7 is
            // cut to 4; for a land with 0 troops the lower bound gives 0 instead of -1.
            const int spare = std::max(0, origin->currentTroops - 1);
            if (order->moveSoldiers > spare) {
                eng::LogWarning("order from " + origin->landID + " sends more than its land holds; cut to " +
                                std::to_string(spare));
                order->moveSoldiers = spare;
            }
            origin->SubstractTrooops(order->moveSoldiers);
        }
    // Called only once every order has its final size.
    StartReinforcements();
}

// Flattened: the figure and land passes run inside the frame's step, without the calls and
// their register saves.
[[gnu::flatten]] bool Ctrl_GamePlayLoop::DriveStep() {
    // Figures go first, so a land notified by an arriving figure can count it in the same frame.
    // Both passes must run each frame, which is why the second is not joined to the first with a
    // short-circuiting "or".
    bool busy = DriveFigures(eng::Time::deltaTime());
    if (DriveLands()) busy = true;
    return busy;
}

// Every figure in list order, as a pass over all figures would: a marching figure marches, a
// figure set up and not started yet keeps the step busy (its result is still to come). Between
// set-ups and starts only the marching figures are gone over; a figure set up or started during
// the pass makes the rest of this pass, and the next, go over all figures.
bool Ctrl_GamePlayLoop::DriveFigures(float deltaTime) {
    const std::uint64_t changes = Ctrl_SoldierOstrane::StartChanges();
    // The notes from the last full pass hold only while no figure was set up, started or cancelled
    // and the list has kept its length.
    if (changes != figuresSeenChanges_ || attackingSoldierlist.size() != figuresSeenCount_)
        return DriveAllFigures(deltaTime, 0);
    // Waiting figures need no visit: none can begin to march or be cancelled without moving the
    // change counter, which leads to a full pass.
    bool busy = waitingFigures_ > 0;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < marchingFigures_.size(); ++k) {
        const std::uint32_t index = marchingFigures_[k];
        Ctrl_SoldierOstrane* figure = attackingSoldierlist[index];
        if (!figure->hasToUpdate()) continue;
        figure->SoldierUpdate(deltaTime);
        busy = true;
        if (Ctrl_SoldierOstrane::StartChanges() != changes) {
            // Starting just past this figure keeps anyone from marching twice in one frame. The
            // impossible counter value then forces a full pass next frame, which rebuilds the
            // partly compacted list.
            DriveAllFigures(deltaTime, index + 1);
            figuresSeenChanges_ = ~0ull;
            return true;
        }
        // Packs the list in place; kept never passes k, so no unread entry is overwritten. If 5
        // arrives in [2, 5, 9], the list becomes [2, 9].
        if (figure->hasToUpdate()) marchingFigures_[kept++] = index;
    }
    marchingFigures_.resize(kept);
    return busy;
}

// The pass over the figures from `from` on; from the first one, it also notes which march and
// how many wait.
bool Ctrl_GamePlayLoop::DriveAllFigures(float deltaTime, std::size_t from) {
    const bool noting = from == 0;
    const std::uint64_t changes = Ctrl_SoldierOstrane::StartChanges();
    if (noting) {
        marchingFigures_.clear();
        waitingFigures_ = 0;
    }
    bool busy = false;
    // The size is read again at each step, so figures appended during the pass are visited as
    // well.
    for (std::size_t i = from; i < attackingSoldierlist.size(); ++i) {
        Ctrl_SoldierOstrane* figure = attackingSoldierlist[i];
        if (figure->hasToUpdate()) {
            figure->SoldierUpdate(deltaTime);
            busy = true;
        } else if (figure->waitingToStart()) {
            busy = true;   // set up, not started yet: its result is still to come
        }
        if (!noting) continue;
        // State is read again after the update, so a figure that has just finished its march is
        // not noted.
        if (figure->hasToUpdate())
            marchingFigures_.push_back(static_cast<std::uint32_t>(i));
        else if (figure->waitingToStart())
            ++waitingFigures_;
    }
    if (noting) {
        // If a figure was set up or started during the pass, notes taken earlier in it may be
        // stale, so they are marked as unusable.
        figuresSeenChanges_ = Ctrl_SoldierOstrane::StartChanges() == changes ? changes : ~0ull;
        figuresSeenCount_ = attackingSoldierlist.size();
    }
    return busy;
}

// Every counting land in list order, as a pass over all lands would: the lands known to have
// finished are skipped until one is notified. A land notified during the pass makes the rest of
// this pass, and the next, go over all lands.
bool Ctrl_GamePlayLoop::DriveLands() {
    const std::size_t count = allLands.size();
    const std::uint64_t notified = LandOstrane::Notifications();
    if (notified != countingSeenNotifications_ || count != countingSeenLands_) {
        // Starts again from every land, and the pass below drops the idle ones: with four lands of
        // which only land 2 counts, [0, 1, 2, 3] shrinks to [2].
        countingLands_.resize(count);
        for (std::size_t i = 0; i < count; ++i) countingLands_[i] = static_cast<std::uint32_t>(i);
    }
    countingSeenNotifications_ = notified;
    countingSeenLands_ = count;
    bool busy = false;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < countingLands_.size(); ++k) {
        const std::uint32_t index = countingLands_[k];
        LandOstrane* land = allLands[index];
        if (!land->hasToUpdate) continue;
        land->UpdateLand();
        busy = true;
        if (land->hasToUpdate) countingLands_[kept++] = index;
        // Past this point a notification came during the update. Lands after this one are handled
        // now, while any at or before it wait for the next frame, when the impossible counter
        // value makes the list be rebuilt.
        if (LandOstrane::Notifications() == notified) continue;
        for (std::size_t rest = index + 1; rest < count; ++rest)
            if (allLands[rest]->hasToUpdate) allLands[rest]->UpdateLand();
        countingSeenNotifications_ = ~0ull;
        return true;
    }
    countingLands_.resize(kept);
    return busy;
}

// Without a pool to take the figures back, pending delayed starts are cancelled here, or a figure
// could begin marching after its phase is over.
void Ctrl_GamePlayLoop::ReturnFiguresToPool() {
    for (Ctrl_SoldierOstrane* figure : attackingSoldierlist) {
        if (Ctrl_PoolSoldados::Instance)
            Ctrl_PoolSoldados::Instance->ReturnSoldier(figure->gameObject());
        else
            figure->CancelPendingStart();
    }
    attackingSoldierlist.clear();
}

// Drives the animations of the two moving phases. DriveStep returns false only in a frame where no
// figure marched or waited and no land counted, so a phase closes at the earliest one frame after
// its last work.
void Ctrl_GamePlayLoop::Update() {
    if (startReinforcements && !DriveStep()) {
        startReinforcements = false;
        ReturnFiguresToPool();
        allReinforcements.clear();
        // Releases TurnLoopCo from its wait for combat; the figures and the order list are cleared
        // beforehand, so combat starts with both empty.
        turnPhase = TurnPhases::Combat;
    }
    if (startCombat && !DriveStep()) {
        startCombat = false;
        ReturnFiguresToPool();
        allCombats.clear();
        // Ends the round: TurnLoopCo is waiting for None and goes on to the next eliminations.
        turnPhase = TurnPhases::None;
    }
}

// Neutral lands (-1) and seats already eliminated have no entry in currentPlayers and get white.
eng::Color Ctrl_GamePlayLoop::GetNumTeamColor(int id) const {
    const Player* seat = PlayerById(id);
    return seat ? seat->colorBgIcono : eng::Color::White();
}
