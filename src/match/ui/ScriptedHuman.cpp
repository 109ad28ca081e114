#include "match/ui/ScriptedHuman.h"

#include "match/map/Ctrl_CNumDetector.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/rules/Player.h"
#include "match/ui/Ctrl_AddDragUnits.h"
#include "match/ui/Ctrl_ElimPlayer.h"
#include "match/ui/Ctrl_UIGame.h"
#include "match/ui/Ctrl_UnitDrag.h"
#include "match/ui/LandIndex.h"
#include "engine/Time.h"
#include "engine/input/PointerEvents.h"

#include <algorithm>
#include <limits>
#include <span>
#include <vector>

namespace {

constexpr int kNeutral = -1;
// Extra troops sent against a seat's land, which its owner may reinforce before the battle.
constexpr int kEnemyMargin = 2;
// From this round on, a candidate that cannot hold alone fights instead of draining recruits
// while the seat holds a candidate no other seat touches.
constexpr int kLateRound = 40;
// From this round on, with such a safe candidate, no candidate keeps troops back: a match
// stuck between armies that never dare to strike gets moving again.
constexpr int kStalledRound = 150;

// A read of the board from the human seat's side. Own lands count their provisional troops
// (recruits placed, orders drawn); every other land its current troops.
class Board {
public:
    explicit Board(const Ctrl_GamePlayLoop& loop)
        : loop_(loop), human_(loop.currentHumanPlayerId), index_(loop.allLands) {
        neighbourStart_.reserve(loop.allLands.size() + 1);
        for (LandOstrane* land : loop.allLands) {
            neighbourStart_.push_back(neighbours_.size());
            AddDistinctNeighbours(land);
        }
        neighbourStart_.push_back(neighbours_.size());
        neighbourIndices_.reserve(neighbours_.size());
        for (const LandOstrane* n : neighbours_) neighbourIndices_.push_back(Index(n));
    }

    const std::vector<LandOstrane*>& lands() const { return loop_.allLands; }
    int Index(const LandOstrane* land) const { return index_.At(land); }
    std::span<LandOstrane* const> Neighbours(const LandOstrane* land) const {
        const std::size_t i = static_cast<std::size_t>(Index(land));
        return {neighbours_.data() + neighbourStart_[i], neighbourStart_[i + 1] - neighbourStart_[i]};
    }
    bool Own(const LandOstrane* land) const { return land->currentTeamId == human_; }
    int Troops(const LandOstrane* land) const { return Own(land) ? land->provisionalTroop : land->currentTroops; }

    bool IsFrontier(const LandOstrane* land) const {
        for (const LandOstrane* n : Neighbours(land))
            if (!Own(n)) return true;
        return false;
    }

    int LandsOf(int seat) const {
        int n = 0;
        for (const LandOstrane* land : lands()) n += land->currentTeamId == seat;
        return n;
    }

    int CandidatesOf(int seat) const {
        int n = 0;
        for (const LandOstrane* land : loop_.startingLands) n += land->currentTeamId == seat;
        return n;
    }

    // The largest force one seat (other than the two skipped) can send into a land: its
    // touching lands' troops less the one each keeps, plus, when asked, all the recruits the
    // seat may still place this round. An ignored neighbour does not count.
    int LargestForce(const LandOstrane* land, int skipA, int skipB, bool withRecruits,
                     const LandOstrane* ignore = nullptr) const {
        int best = 0;
        for (const Player* seat : loop_.currentPlayers) {
            const int id = seat->playerId;
            if (id == skipA || id == skipB) continue;
            bool touches = false;
            int force = 0;
            for (const LandOstrane* n : Neighbours(land))
                if (n->currentTeamId == id && n != ignore) {
                    touches = true;
                    force += std::max(0, n->currentTroops - 1);
                }
            if (touches && withRecruits) force += loop_.RecruitsFor(LandsOf(id));
            best = std::max(best, force);
        }
        return best;
    }

    // What a held land must keep to survive the round: more than any one seat can send.
    int Threat(const LandOstrane* land, bool withRecruits, const LandOstrane* ignore = nullptr) const {
        return LargestForce(land, human_, human_, withRecruits, ignore);
    }

    // Troops an attack needs to take a foreign land: more than its defenders and more than any
    // third seat that may attack it too.
    int Need(const LandOstrane* target) const {
        const int owner = target->currentTeamId;
        const int rival = LargestForce(target, human_, owner, false);
        const int defence = target->currentTroops + (owner == kNeutral ? 0 : kEnemyMargin);
        return std::max(defence, rival) + 1;
    }

    // Steps from every land to the nearest capital candidate the human does not hold.
    std::vector<int> DistanceToUnheldCandidates() const {
        std::vector<LandOstrane*> sources;
        for (LandOstrane* land : loop_.startingLands)
            if (!Own(land)) sources.push_back(land);
        return Distances(sources);
    }

    // Steps from every land to the nearest land the human does not own.
    std::vector<int> DistanceToFront() const {
        std::vector<LandOstrane*> sources;
        for (LandOstrane* land : lands())
            if (!Own(land)) sources.push_back(land);
        return Distances(sources);
    }

    int human() const { return human_; }
    const Ctrl_GamePlayLoop& loop() const { return loop_; }

private:
    void AddDistinctNeighbours(const LandOstrane* land) {
        const auto first = static_cast<std::ptrdiff_t>(neighbours_.size());
        for (LandOstrane* n : land->connectedLands)
            if (n != land && std::find(neighbours_.begin() + first, neighbours_.end(), n) == neighbours_.end())
                neighbours_.push_back(n);
    }

    // A breadth-first walk over land positions: a land joins the queue once, when first
    // reached, so the queue is one flat list read front to back.
    std::vector<int> Distances(const std::vector<LandOstrane*>& sources) const {
        std::vector<int> dist(lands().size(), std::numeric_limits<int>::max());
        std::vector<int> queue;
        queue.reserve(lands().size() + sources.size());
        for (const LandOstrane* s : sources) {
            const int i = Index(s);
            dist[static_cast<std::size_t>(i)] = 0;
            queue.push_back(i);
        }
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const std::size_t at = static_cast<std::size_t>(queue[head]);
            const int next = dist[at] + 1;
            for (std::size_t k = neighbourStart_[at]; k < neighbourStart_[at + 1]; ++k) {
                const int n = neighbourIndices_[k];
                int& d = dist[static_cast<std::size_t>(n)];
                if (d > next) {
                    d = next;
                    queue.push_back(n);
                }
            }
        }
        return dist;
    }

    const Ctrl_GamePlayLoop& loop_;
    int human_;
    LandIndex<LandOstrane> index_;
    std::vector<LandOstrane*> neighbours_;       // every land's distinct neighbours, land after land
    std::vector<int> neighbourIndices_;          // the same neighbours by position in lands()
    std::vector<std::size_t> neighbourStart_;    // where each land's run starts, then the end
};

// A foreign land worth taking, with what it is worth and what it costs.
struct Target {
    LandOstrane* land;
    int value;
    int need;
};

// Candidates first (a seat's last one, then neutral ones, then other seats' capitals), then
// lands on the way to a candidate; cheaper first among equals, map order last.
std::vector<Target> RankTargets(const Board& board) {
    const std::vector<int> toCandidate = board.DistanceToUnheldCandidates();
    std::vector<Target> targets;
    for (LandOstrane* land : board.lands()) {
        if (board.Own(land)) continue;
        bool touched = false;
        for (const LandOstrane* n : board.Neighbours(land)) touched = touched || board.Own(n);
        if (!touched) continue;
        int value = 0;
        if (land->isCapital) {
            const int owner = land->currentTeamId;
            value = owner == kNeutral ? 80 : board.CandidatesOf(owner) == 1 ? 100 : 60;
        } else {
            const int d = toCandidate[static_cast<std::size_t>(board.Index(land))];
            value = 10 + std::max(0, 10 - std::min(d, 10));
        }
        targets.push_back({land, value, board.Need(land)});
    }
    std::stable_sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
        return a.value != b.value ? a.value > b.value : a.need < b.need;
    });
    return targets;
}

// One planned order between two lands.
struct PlannedOrder {
    LandOstrane* from;
    LandOstrane* to;
    int troops;
};

// The round's plan: the troops each own land may still give, and the orders made so far.
class Plan {
public:
    Plan(const Board& board, bool withRecruits) : board_(board) {
        keep_.assign(board.lands().size(), 0);
        spare_.assign(board.lands().size(), 0);
        // With a candidate no seat touches, the seat survives the round whatever happens
        // elsewhere, so a long match may put the other candidates at risk.
        bool untouchedCandidate = false;
        for (LandOstrane* land : board.loop().startingLands)
            untouchedCandidate = untouchedCandidate || (board.Own(land) && board.Threat(land, true) == 0);
        const int round = board.loop().roundsStarted();
        const bool late = round >= kLateRound, stalled = round >= kStalledRound;
        for (LandOstrane* land : board.lands()) {
            if (!board.Own(land)) continue;
            int keep = 1;
            if (land->isCapital) keep = std::max(1, board.Threat(land, withRecruits) + 1);
            if (untouchedCandidate && (stalled || (late && board.Troops(land) < keep))) keep = 1;
            SetKeep(land, keep);
        }
    }

    // What a land keeps at home; only before any order is planned.
    void SetKeep(const LandOstrane* land, int keep) {
        keep_[Slot(land)] = keep;
        spare_[Slot(land)] = std::max(0, board_.Troops(land) - keep);
    }

    int& Spare(const LandOstrane* land) { return spare_[Slot(land)]; }
    const std::vector<PlannedOrder>& orders() const { return orders_; }

    // Held candidates short of what they must keep, with the shortfall, in map order.
    std::vector<std::pair<LandOstrane*, int>> Deficits() const {
        std::vector<std::pair<LandOstrane*, int>> out;
        for (LandOstrane* land : board_.lands())
            if (board_.Own(land) && land->isCapital && board_.Troops(land) < keep_[Slot(land)])
                out.push_back({land, keep_[Slot(land)] - board_.Troops(land)});
        return out;
    }

    void Order(LandOstrane* from, LandOstrane* to, int troops) {
        if (troops < 1) return;
        Spare(from) -= troops;
        for (PlannedOrder& o : orders_)
            if (o.from == from && o.to == to) {
                o.troops += troops;
                return;
            }
        orders_.push_back({from, to, troops});
    }

    // Own lands touching a land that still have troops to give, most first.
    std::vector<LandOstrane*> Givers(const LandOstrane* land) {
        std::vector<LandOstrane*> out;
        for (LandOstrane* n : board_.Neighbours(land))
            if (board_.Own(n) && Spare(n) > 0 && !Saved(n)) out.push_back(n);
        std::stable_sort(out.begin(), out.end(), [&](LandOstrane* a, LandOstrane* b) { return Spare(a) > Spare(b); });
        return out;
    }

    int SpareAround(const LandOstrane* land) {
        int total = 0;
        for (LandOstrane* g : Givers(land)) total += Spare(g);
        return total;
    }

    // Sends from the givers around a land until `troops` are on the way; returns what was sent.
    int Gather(LandOstrane* land, int troops) {
        int sent = 0;
        for (LandOstrane* g : Givers(land)) {
            if (sent >= troops) break;
            const int m = std::min(Spare(g), troops - sent);
            Order(g, land, m);
            sent += m;
        }
        return sent;
    }

    void Save(const LandOstrane* land) { saved_.push_back(land); }
    bool Saved(const LandOstrane* land) const { return std::find(saved_.begin(), saved_.end(), land) != saved_.end(); }

private:
    std::size_t Slot(const LandOstrane* land) const { return static_cast<std::size_t>(board_.Index(land)); }

    const Board& board_;
    std::vector<int> keep_;
    std::vector<int> spare_;
    std::vector<PlannedOrder> orders_;
    std::vector<const LandOstrane*> saved_;
};

// Friendly moves into every held candidate that could not hold alone.
void PlanDefence(Plan& plan) {
    for (auto [candidate, deficit] : plan.Deficits()) plan.Gather(candidate, deficit);
}

// A held candidate whose worst threat comes from one land strong enough to take it may strike
// that land instead: an order of at least the land's troops meets whatever it sends back
// head-on, so the candidate only has to keep the force of its other neighbours. The strike
// is made when, with the neighbours' help, it can also take the land.
void PlanCounterAttacks(const Board& board, Plan& plan) {
    for (LandOstrane* candidate : board.lands()) {
        if (!board.Own(candidate) || !candidate->isCapital || board.Threat(candidate, false) == 0) continue;
        std::vector<LandOstrane*> rivals;
        for (LandOstrane* n : board.Neighbours(candidate))
            if (!board.Own(n) && n->currentTeamId != kNeutral) rivals.push_back(n);
        std::stable_sort(rivals.begin(), rivals.end(),
                         [](const LandOstrane* a, const LandOstrane* b) { return a->currentTroops > b->currentTroops; });
        for (LandOstrane* rival : rivals) {
            const int keep = board.Threat(candidate, false, rival) + 1;
            const int strike = board.Troops(candidate) - keep;
            if (strike < rival->currentTroops - 1) continue;
            const int need = board.Need(rival);
            if (strike + plan.SpareAround(rival) - plan.Spare(candidate) < need) continue;
            plan.SetKeep(candidate, keep);
            plan.Order(candidate, rival, strike);
            if (strike < need) plan.Gather(rival, need - strike);
            break;
        }
    }
}

// Attacks on the ranked targets that the touching lands can afford; the lands next to the
// best candidate that cannot be afforded yet save their troops for it. An attacking land then
// sends what it has left with its largest attack, so a captured land is not left bare.
void PlanAttacks(const Board& board, Plan& plan, const std::vector<Target>& targets) {
    bool savedOnce = false;
    for (const Target& t : targets) {
        if (plan.SpareAround(t.land) >= t.need) {
            plan.Gather(t.land, t.need);
        } else if (!savedOnce && t.land->isCapital) {
            savedOnce = true;
            for (LandOstrane* n : board.Neighbours(t.land))
                if (board.Own(n)) plan.Save(n);
        }
    }
    for (LandOstrane* land : board.lands()) {
        if (!board.Own(land) || plan.Spare(land) < 1 || plan.Saved(land)) continue;
        const PlannedOrder* largest = nullptr;
        for (const PlannedOrder& o : plan.orders())
            if (o.from == land && !board.Own(o.to) && (!largest || o.troops > largest->troops)) largest = &o;
        if (largest) plan.Order(land, largest->to, plan.Spare(land));
    }
}

// Lands with no foreign neighbour send their spare troops one step nearer the front.
void PlanMarches(const Board& board, Plan& plan) {
    const std::vector<int> dist = board.DistanceToFront();
    auto at = [&](const LandOstrane* l) { return dist[static_cast<std::size_t>(board.Index(l))]; };
    for (LandOstrane* land : board.lands()) {
        if (!board.Own(land) || board.IsFrontier(land) || plan.Spare(land) < 1) continue;
        LandOstrane* best = nullptr;
        for (LandOstrane* n : board.Neighbours(land))
            if (!best || at(n) < at(best) || (at(n) == at(best) && board.Troops(n) > board.Troops(best))) best = n;
        if (best && at(best) < at(land)) plan.Order(land, best, plan.Spare(land));
    }
}

// The pair of linked views an order between two neighbouring lands is drawn between.
std::pair<Ctrl_MapLand*, Ctrl_MapLand*> LinkedViews(const LandOstrane* from, const LandOstrane* to) {
    for (Ctrl_MapLand* view : from->landRepresentationList)
        for (const auto& link : view->lConexiones)
            if (link.land && link.land->landData == to) return {view, link.land};
    return {nullptr, nullptr};
}

// The own land to mass the round's spare recruits on: the strongest land touching the first
// target the recruits make affordable, else touching the best target.
LandOstrane* StagingLand(const Board& board, Plan& plan, const std::vector<Target>& targets, int recruits) {
    auto strongestGiver = [&](const LandOstrane* target) -> LandOstrane* {
        LandOstrane* best = nullptr;
        for (LandOstrane* n : board.Neighbours(target))
            if (board.Own(n) && (!best || plan.Spare(n) > plan.Spare(best))) best = n;
        return best;
    };
    for (const Target& t : targets)
        if (plan.SpareAround(t.land) + recruits >= t.need) return strongestGiver(t.land);
    return targets.empty() ? nullptr : strongestGiver(targets.front().land);
}

LandOstrane* FirstOwnLand(const Board& board) {
    for (LandOstrane* land : board.lands())
        if (board.Own(land)) return land;
    return nullptr;
}

}  // namespace

void ScriptedHuman::Update() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    if (!loop || loop->matchEnded()) return;
    TapBannerAndNotices();
    if (Ctrl_UIGame::Instance && Ctrl_UIGame::Instance->InfoBannerShown()) return;
    switch (loop->turnPhase) {
        case TurnPhases::SetupGame: PickCapital(); break;
        case TurnPhases::AddTroops: PlaceRecruits(); break;
        case TurnPhases::Attacking: DrawOrders(); break;
        default: break;
    }
}

bool ScriptedHuman::Waited(const std::string& what) {
    if (patience <= 0.0f) return true;
    if (waitingFor_ != what) {
        waitingFor_ = what;
        waitingSince_ = eng::Time::time();
    }
    return eng::Time::time() - waitingSince_ >= patience;
}

void ScriptedHuman::TapBannerAndNotices() {
    Ctrl_UIGame* hud = Ctrl_UIGame::Instance;
    if (!hud) return;
    if (hud->InfoBannerShown() && hud->TouchZoneOn() && Waited("banner " + hud->BannerText()))
        hud->EscondeInfoPlayer();
    Player* shown = hud->shownElimination();
    if (!shown || hud->elimComplete || tappedNotice_ == shown || !Waited("notice " + shown->ObtNombre())) return;
    tappedNotice_ = shown;
    if (hud->elimPlayerScreen) hud->elimPlayerScreen->TapHide();
    else hud->ShowNextElim();
}

void ScriptedHuman::PickCapital() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    Ctrl_Map* map = Ctrl_Map::Instance;
    if (!map || loop->startingLands.empty()) return;
    if (!capitalClicked_) {
        // The candidate with the fewest ways in is the easiest to hold.
        const Board board(*loop);
        LandOstrane* pick = nullptr;
        for (LandOstrane* land : loop->startingLands)
            if (!pick || board.Neighbours(land).size() < board.Neighbours(pick).size()) pick = land;
        map->ClickMapLand(pick->mainView(), false);
        capitalClicked_ = true;
    } else if (!confirmed_ && map->landSelect) {
        confirmed_ = true;
        if (Ctrl_UIGame::Instance) Ctrl_UIGame::Instance->ConfirmCapital();
        else map->ConfirmCapital();
    }
}

Ctrl_UnitDrag* ScriptedHuman::CardFor(int n) {
    const Ctrl_AddDragUnits* panel = Ctrl_AddDragUnits::Instance;
    const Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    const Player* human = loop ? loop->HumanPlayer() : nullptr;
    if (!panel || !human || n < 1) return nullptr;
    Ctrl_UnitDrag* best = nullptr;
    for (Ctrl_UnitDrag* card : panel->lUnitsDrag) {
        if (card->all) {
            if (n >= human->rechargeTroops) return card;
            continue;
        }
        if (card->disponible && card->iValor <= n && (!best || card->iValor > best->iValor)) best = card;
    }
    return best;
}

bool ScriptedHuman::DropCard(Ctrl_UnitDrag* card, Ctrl_MapLand* view) {
    if (!card || !view) return false;
    eng::PointerEventData press;
    card->OnPointerDown(press);
    card->OnBeginDrag(press);
    if (!card->dragging) {
        card->OnPointerUp(press);
        return false;
    }
    card->OnPointerUp(press);
    card->DropOn(view);
    return true;
}

bool ScriptedHuman::EnterOrder(Ctrl_MapLand* from, Ctrl_MapLand* to, int troops) {
    Ctrl_Map* map = Ctrl_Map::Instance;
    if (!map) return false;
    map->DeseleccionarLands();
    map->ClickMapLand(from, false);
    if (map->landSelect != from) return false;
    map->ClickMapLand(to, false);
    if (!map->SelectorBusy() || map->mlObj != to) {
        map->DeseleccionarLands();
        return false;
    }
    map->SetNumTropas(std::min(troops, map->iMaxSelector));
    return true;
}

void ScriptedHuman::PlaceRecruits() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    Player* human = loop->HumanPlayer();
    const Ctrl_AddDragUnits* panel = Ctrl_AddDragUnits::Instance;
    if (!human || human->rechargeTroops < 1 || !panel || !panel->gameObject()->activeInHierarchy() || panel->dropEnVuelo ||
        !Waited("cards " + std::to_string(loop->roundsStarted())))
        return;
    if (dropsRound_ != loop->roundsStarted()) {
        dropsRound_ = loop->roundsStarted();
        drops_.clear();
        const Board board(*loop);
        Plan plan(board, true);
        int left = human->rechargeTroops;
        // Threatened candidates first, the worst first.
        auto deficits = plan.Deficits();
        std::stable_sort(deficits.begin(), deficits.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        for (auto [candidate, deficit] : deficits) {
            const int n = std::min(deficit, left);
            if (n > 0) drops_.push_back({candidate->mainView(), n});
            left -= n;
            if (left < 1) break;
        }
        if (left > 0) {
            LandOstrane* staging = StagingLand(board, plan, RankTargets(board), left);
            if (!staging) staging = FirstOwnLand(board);
            if (staging) drops_.push_back({staging->mainView(), left});
        }
    }
    // The last planned drop takes whatever is left, so the phase always passes.
    if (drops_.size() == 1) drops_.front().second = human->rechargeTroops;
    if (drops_.empty()) {
        if (LandOstrane* own = FirstOwnLand(Board(*loop))) drops_.push_back({own->mainView(), human->rechargeTroops});
        else return;
    }
    auto& [view, n] = drops_.front();
    Ctrl_UnitDrag* card = CardFor(std::min(n, human->rechargeTroops));
    if (!card || !DropCard(card, view)) return;
    n -= card->all ? n : card->iValor;
    if (n <= 0) drops_.pop_front();
}

void ScriptedHuman::DrawOrders() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    Ctrl_Map* map = Ctrl_Map::Instance;
    if (!map) return;
    // The order phase has opened (its start hides the card panel) before any order counts.
    if (Ctrl_AddDragUnits::Instance && Ctrl_AddDragUnits::Instance->gameObject()->activeSelf()) return;
    if (ordersRound_ != loop->roundsStarted()) {
        ordersRound_ = loop->roundsStarted();
        pending_.clear();
        const Board board(*loop);
        Plan plan(board, false);
        PlanCounterAttacks(board, plan);
        PlanDefence(plan);
        PlanAttacks(board, plan, RankTargets(board));
        PlanMarches(board, plan);
        for (const PlannedOrder& o : plan.orders()) {
            auto [from, to] = LinkedViews(o.from, o.to);
            if (from && to) pending_.push_back({from, to, o.troops});
        }
        passed_ = false;
    }
    // One order at a time, as a player enters them: the pop-up closes before the next.
    if (passed_ || map->SelectorBusy()) return;
    if (!pending_.empty()) {
        const PendingOrder o = pending_.front();
        pending_.erase(pending_.begin());
        EnterOrder(o.from, o.to, o.troops);
        return;
    }
    passed_ = true;
    if (Ctrl_UIGame::Instance) Ctrl_UIGame::Instance->EndMovesBtn();
    else map->ClickPasarTurno();
}
