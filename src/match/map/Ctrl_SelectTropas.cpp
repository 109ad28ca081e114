#include "match/map/Ctrl_SelectTropas.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "match/map/Ctrl_Map.h"
#include "match/map/Ctrl_MapLand.h"
#include "match/map/Ctrl_MovTropas.h"
#include "match/rules/Ctrl_GamePlayLoop.h"
#include "match/rules/LandOstrane.h"
#include "match/ui/Ctrl_ManoTutoClick.h"
#include "match/ui/Ctrl_UIGame.h"
#include "shell/AudioManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

Ctrl_SelectTropas* Ctrl_SelectTropas::Instance = nullptr;

void Ctrl_SelectTropas::Awake() {
    if (scroll) scroll->onValueChanged.AddListener([this](glm::vec2) { Scrolled(); });
}

void Ctrl_SelectTropas::Start() { Instance = this; }

void Ctrl_SelectTropas::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Ctrl_SelectTropas::OnEnable() {
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    Ctrl_Map* map = Ctrl_Map::Instance;
    if (loop && map && map->btnEndTurn && loop->turnPhase == TurnPhases::Attacking) map->btnEndTurn->SetActive(false);
}

void Ctrl_SelectTropas::OnDisable() {
    closing_ = false;
    // Only the pop-up's own close: not a parent hidden or the scene being torn down.
    if (gameObject()->activeSelf()) return;
    Ctrl_GamePlayLoop* loop = Ctrl_GamePlayLoop::Instance;
    Ctrl_Map* map = Ctrl_Map::Instance;
    if (!loop || !map || !map->btnEndTurn || loop->turnPhase != TurnPhases::Attacking || loop->matchEnded()) return;
    if (!loop->IsThereAnAttack()) return;
    if (Ctrl_UIGame::Instance && Ctrl_UIGame::Instance->ShowTutoBattle()) return;
    map->btnEndTurn->SetActive(true);
}

// ---- Opening ----

namespace {

// A number written in decimal in place (empty for none), for a cell's label.
struct Decimal {
    explicit Decimal(int n) {
        if (n > 0) length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
    }
    std::string_view view() const { return {digits, length}; }
    char digits[16];
    std::size_t length = 0;
};

}  // namespace

void Ctrl_SelectTropas::AddNumScroll(int iNum) {
    if (!pfTextNum || !hNums) return;
    eng::GameObject* cell = eng::Instantiate(pfTextNum, &hNums->transform());
    if (!cell) return;
    cell->SetActive(true);
    if (auto* label = cell->GetComponentInChildren<eng::Text>(true)) label->SetText(Decimal(iNum).view());
    if (iNum > 0)
        if (auto* rt = cell->GetComponent<eng::RectTransform>()) lNums.push_back(rt);
}

void Ctrl_SelectTropas::Open(int numeroMax) {
    numeroMax = std::max(numeroMax, 1);
    closing_ = false;
    ++openings_;
    if (hNums)
        for (eng::Transform* child : std::vector<eng::Transform*>(hNums->transform().children()))
            eng::Destroy(child->gameObject());
    gameObject()->SetActive(true);
    if (hNums)
        if (auto* fitter = hNums->GetComponent<eng::ContentSizeFitter>()) fitter->SetEnabled(true);
    lNums.clear();   // a new empty list, in the room of the last one
    lNums.reserve(static_cast<std::size_t>(numeroMax));
    for (int i = 0; i < kBlankCells; ++i) AddNumScroll(0);
    for (int n = 1; n <= numeroMax; ++n) AddNumScroll(n);
    for (int i = 0; i < kBlankCells; ++i) AddNumScroll(0);
    iSelected = SuggestedIndex();
    LayoutThenSnap();
}

int Ctrl_SelectTropas::SuggestedIndex() const {
    const int count = static_cast<int>(lNums.size());
    if (count == 0) return 0;
    if (editandoMovTropas) return std::clamp(editandoMovTropas->numTropas - 1, 0, count - 1);
    // One share for the target and one for every other open neutral neighbour.
    int shares = 1;
    const Ctrl_Map* map = Ctrl_Map::Instance;
    if (map && map->landSelect)
        for (const auto& link : map->landSelect->lConexiones)
            if (link.land && link.land != map->mlObj && link.land->Neutral() &&
                !map->landSelect->AlreadyExistsMovementToLand(link.land))
                ++shares;
    return (count - 1) / shares;
}

eng::Sequence Ctrl_SelectTropas::LayoutThenSnap() {
    const int opening = openings_;
    co_await eng::Delay(1);
    if (opening != openings_) co_return;   // opened again meanwhile: that opening snaps
    for (eng::RectTransform* cell : lNums) cell->SetAnchorsAndPivot({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f});
    const int index = SuggestedIndex();
    if (index >= 0 && index < static_cast<int>(lNums.size())) SnapTo(lNums[static_cast<std::size_t>(index)], true);
}

void Ctrl_SelectTropas::IniciarConNum(int iNumeroMax) { Open(iNumeroMax); }

void Ctrl_SelectTropas::EditarMovTropas(Ctrl_MovTropas* movTropas) {
    editandoMovTropas = movTropas;
    if (!movTropas || !movTropas->landOrigen || !movTropas->landOrigen->landData) return;
    IniciarConNum(movTropas->numTropas + movTropas->landOrigen->landData->provisionalTroop - 1);
}

// ---- Snapping ----

glm::vec2 Ctrl_SelectTropas::GoalFor(const eng::RectTransform* target) const {
    auto* content = hNums ? hNums->GetComponent<eng::RectTransform>() : nullptr;
    auto* view = scroll ? scroll->GetComponent<eng::RectTransform>() : nullptr;
    if (!content || !view || !target) return glm::vec2(0.0f);
    // Canvas units per screen pixel, from the view's drawn size.
    const eng::Rect drawn = view->worldRect();
    const float scale = drawn.width > 0.0f ? view->rect().width / drawn.width : 1.0f;
    const float offset = (drawn.center().x - target->worldRect().center().x) * scale;
    return content->anchoredPosition() + glm::vec2(offset, 0.0f);
}

void Ctrl_SelectTropas::SnapTo(eng::RectTransform* target, bool insta) {
    if (!target || !hNums) return;
    if (scroll) scroll->StopMovement();
    eng::Canvas::ForceUpdateCanvases();
    const glm::vec2 goal = GoalFor(target);
    if (insta) {
        // The target comes under the marker: where the search for the centre starts.
        if (auto it = std::find(lNums.begin(), lNums.end(), target); it != lNums.end())
            markerPastHint_ = static_cast<std::size_t>(it - lNums.begin());
        hNums->GetComponent<eng::RectTransform>()->SetAnchoredPosition(goal);
        eng::Canvas::ForceUpdateCanvases();
        iSelected = ShowCellsAndFindCentre();
        return;
    }
    Glide(goal);
}

eng::Sequence Ctrl_SelectTropas::Glide(glm::vec2 goal) {
    ++glidesRunning_;
    auto* content = hNums->GetComponent<eng::RectTransform>();
    glm::vec2 current = content->anchoredPosition();
    const float step = kSnapSpeed * 10.0f;
    while (glm::length(goal - current) > 0.001f) {
        const glm::vec2 way = goal - current;
        const float length = glm::length(way);
        content->SetAnchoredPosition(length <= step ? goal : current + way * (step / length));
        co_await eng::Delay(10);
        const glm::vec2 now = content->anchoredPosition();
        // The scroll view may hold the strip back (clamped at an end): stop when a step gained nothing.
        if (glm::length(goal - now) >= length - 0.0001f) break;
        current = now;
    }
    eng::Canvas::ForceUpdateCanvases();
    iSelected = CalcularJuegoCentro();
    --glidesRunning_;
}

std::optional<float> Ctrl_SelectTropas::MarkerCentreX() const {
    auto* marker = goMarcador ? goMarcador->GetComponent<eng::RectTransform>() : nullptr;
    if (!marker) return std::nullopt;
    return marker->worldRect().center().x;
}

float Ctrl_SelectTropas::DistanceToMarker(const eng::GameObject* goAct, std::optional<float> markerX) const {
    auto* cell = goAct ? goAct->GetComponent<eng::RectTransform>() : nullptr;
    if (!cell || !markerX) return 0.0f;
    return std::fabs(cell->worldRect().center().x - *markerX);
}

float Ctrl_SelectTropas::ObtDistanciaCentro(const eng::GameObject* goAct) const {
    return DistanceToMarker(goAct, MarkerCentreX());
}

int Ctrl_SelectTropas::CalcularJuegoCentro() const {
    // The marker stands still during a scan: its centre is taken once.
    const std::optional<float> markerX = MarkerCentreX();
    float best = 2147483648.0f;
    int result = -1;
    for (std::size_t i = 0; i < lNums.size(); ++i) {
        const float d = DistanceToMarker(lNums[i]->gameObject(), markerX);
        if (d < best) {
            best = d;
            result = static_cast<int>(i);
        }
    }
    return result;
}

void Ctrl_SelectTropas::MovInsta(int iNum) {
    if (iNum < 1 || iNum > static_cast<int>(lNums.size())) return;
    SnapTo(lNums[static_cast<std::size_t>(iNum - 1)], true);
}

void Ctrl_SelectTropas::ArreglarNumsRapidos(int iNumeroMax) {
    const int numbers[3] = {1, iNumeroMax / 2, iNumeroMax};
    for (std::size_t i = 0; i < lNumsRapidos.size() && i < 3; ++i) lNumsRapidos[i]->IniciarConNum(numbers[i]);
}

// ---- Ticks and drags ----

void Ctrl_SelectTropas::ShowIfInView(eng::Text& label, float x, const eng::Rect& shown) {
    ShowLabel(label, x >= shown.x && x <= shown.xMax());
}

void Ctrl_SelectTropas::ShowLabel(eng::Text& label, bool inside) {
    if ((label.color.a > 0.5f) != inside) label.color.a = inside ? 1.0f : 0.0f;
}

int Ctrl_SelectTropas::ShowCellsAndFindCentre() {
    if (StripStillInOrder() || TakeOrderFromRow())
        if (const std::optional<int> centre = ShowCellsInOrderAndFindCentre()) return *centre;
    return ShowAllCellsAndFindCentre();
}

namespace {

template <class V>
bool SameBits(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

// Bounds within which cells one unit or more apart in the row stay apart on the screen (in the
// same order) through the rounding of their world corners and centres.
constexpr float kMaxRowUnits = 5000.0f;
constexpr float kMinCellGap = 1.0f;
constexpr float kMinRowScale = 0.25f, kMaxRowScale = 4.0f;

// Whether the row's world matrix maps its x onto screen x the right way round, at a sane scale.
bool RowMapsXForward(const glm::mat4& m) {
    return m[0][0] >= kMinRowScale && m[0][0] <= kMaxRowScale && std::fabs(m[1][0]) <= kMaxRowScale &&
           std::fabs(m[2][0]) <= kMaxRowScale && std::fabs(m[3][0]) <= kMaxRowUnits;
}

bool WithinRow(const glm::vec3& p, const eng::Rect& r) {
    return std::fabs(p.x) <= kMaxRowUnits && std::fabs(p.y) <= kMaxRowUnits && std::fabs(p.z) <= kMaxRowUnits &&
           std::fabs(r.x) <= kMaxRowUnits && std::fabs(r.y) <= kMaxRowUnits && std::fabs(r.xMax()) <= kMaxRowUnits &&
           std::fabs(r.yMax()) <= kMaxRowUnits;
}

}  // namespace

bool Ctrl_SelectTropas::TakeOrderFromRow() {
    inOrder_.clear();
    numberedAt_.clear();
    if (!hNums || !scroll || !hNums->enabled() || hNums->reverseArrangement || hNums->spacing < 0.0f) return false;
    const auto& children = hNums->transform().children();
    auto* row = hNums->GetComponent<eng::RectTransform>();
    if (!row || children.empty() || !RowMapsXForward(hNums->transform().localToWorldMatrix())) return false;
    const eng::Rect rowRect = row->rect();
    // Unrotated, unscaled cells of one rect on one line of the row, left to right (or on one spot,
    // before the row placed them): their centres on the screen come in the same order.
    const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 unscaled(1.0f);
    // Filled in place: the lists keep their room from one opening to the next.
    std::vector<StripCell>& cells = inOrder_;
    std::vector<std::size_t>& numbered = numberedAt_;
    cells.reserve(children.size());
    numbered.reserve(lNums.size());
    auto giveUp = [&] {
        cells.clear();
        numbered.clear();
        return false;
    };
    eng::Rect firstRect;
    glm::vec3 last(0.0f);
    for (std::size_t i = 0; i < children.size(); ++i) {
        eng::GameObject* go = children[i]->gameObject();
        auto* rect = go->GetComponent<eng::RectTransform>();
        auto* label = go->GetComponent<eng::Text>();
        if (!rect || !label || !go->activeSelf() || !go->IsAlive()) return giveUp();
        // Brings the local position up to date, as a look at the cell does.
        const eng::Rect r = rect->SyncWithin(rowRect);
        const eng::Transform& t = *children[i];
        const glm::vec3 p = t.localPosition();
        if (!SameBits(t.localRotation(), upright) || !SameBits(t.localScale(), unscaled) || !WithinRow(p, r)) return giveUp();
        if (i == 0) {
            firstRect = r;
        } else if (!SameBits(r, firstRect) || !SameBits(p.y, last.y) || !SameBits(p.z, last.z) ||
                   !(SameBits(p.x, last.x) || p.x - last.x >= kMinCellGap)) {
            return giveUp();
        }
        last = p;
        if (numbered.size() < lNums.size() && &lNums[numbered.size()]->transform() == children[i])
            numbered.push_back(i);
        cells.push_back({rect, label});
    }
    if (numbered.size() != lNums.size()) return giveUp();
    inOrderOpening_ = openings_;
    labelsKnown_ = false;   // every label is set in the look that follows
    return true;
}

int Ctrl_SelectTropas::ShowAllCellsAndFindCentre() {
    inOrder_.clear();
    numberedAt_.clear();
    auto* view = scroll ? scroll->GetComponent<eng::RectTransform>() : nullptr;
    if (!view || !hNums) return CalcularJuegoCentro();
    const eng::Rect shown = view->worldRect();
    const std::optional<float> markerX = MarkerCentreX();
    // The numbered cells are children of the strip in their own order, among the blank ones:
    // each cell's centre is taken once and serves both questions.
    float best = 2147483648.0f;
    int result = -1;
    std::size_t next = 0;   // the entry of lNums looked for among the children
    bool inOrder = markerX.has_value();
    float lastX = -std::numeric_limits<float>::infinity();
    std::vector<StripCell> cells;
    for (eng::Transform* child : hNums->transform().children()) {
        auto* cell = child->gameObject()->GetComponent<eng::RectTransform>();
        auto* label = child->gameObject()->GetComponent<eng::Text>();
        const bool numbered = next < lNums.size() && &lNums[next]->transform() == child;
        std::optional<float> x;
        if (cell && (label || numbered)) x = cell->worldRect().center().x;
        if (label && x) ShowIfInView(*label, *x, shown);
        // Later looks may search the strip only while every child is a live, shown cell, left to right.
        inOrder = inOrder && cell && label && x && *x >= lastX && child->gameObject()->activeSelf() &&
                  child->gameObject()->IsAlive();
        if (inOrder) {
            lastX = *x;
            if (numbered) numberedAt_.push_back(cells.size());
            cells.push_back({cell, label});
        }
        if (!numbered) continue;
        const float d = x && markerX ? std::fabs(*x - *markerX) : 0.0f;
        if (d < best) {
            best = d;
            result = static_cast<int>(next);
        }
        ++next;
    }
    // A numbered cell that is not (or no longer) among the children: ask each cell on its own.
    if (next != lNums.size()) {
        numberedAt_.clear();
        return CalcularJuegoCentro();
    }
    if (!inOrder) {
        numberedAt_.clear();
        return result;
    }
    inOrder_ = std::move(cells);
    inOrderOpening_ = openings_;
    // The labels that show are the run of cells in view.
    labelsKnown_ = true;
    shownFrom_ = shownTo_ = 0;
    for (std::size_t i = 0; i < inOrder_.size(); ++i)
        if (inOrder_[i].label->color.a > 0.5f) {
            if (shownTo_ == 0) shownFrom_ = i;
            shownTo_ = i + 1;
        }
    markerPastHint_ = result >= 0 ? static_cast<std::size_t>(result) : 0;
    return result;
}

bool Ctrl_SelectTropas::StripStillInOrder() const {
    if (inOrder_.empty() || inOrderOpening_ != openings_ || !hNums || !scroll) return false;
    // The layout keeps the cells left to right as long as it places them in their order.
    if (hNums->reverseArrangement || hNums->spacing < 0.0f) return false;
    const auto& children = hNums->transform().children();
    if (children.size() != inOrder_.size() || numberedAt_.size() != lNums.size()) return false;
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i] != &inOrder_[i].rect->transform() || !children[i]->gameObject()->activeSelf()) return false;
    for (std::size_t k = 0; k < lNums.size(); ++k)
        if (lNums[k] != inOrder_[numberedAt_[k]].rect) return false;
    return true;
}

namespace {

// The first index in [0, n) at which `past` holds, for a `past` that stays true once it is
// (n: none). The search starts at `hint` and gallops away from it, as the answer mostly moves
// little from one look to the next, then halves the bracket found.
template <class Past>
std::size_t FirstIndexWhere(std::size_t n, std::size_t hint, Past&& past) {
    hint = std::min(hint, n);
    std::size_t lo = 0, hi = n;   // past(lo - 1) is false (or lo is 0), past(hi) true (or hi is n)
    std::size_t step = 1;
    if (hint == n || past(hint)) {
        hi = hint;
        while (hi > lo) {
            const std::size_t probe = hi - std::min(step, hi - lo);
            if (!past(probe)) {
                lo = probe + 1;
                break;
            }
            hi = probe;
            step *= 2;
        }
    } else {
        lo = hint + 1;
        while (lo < hi) {
            const std::size_t probe = std::min(lo + step - 1, hi - 1);
            if (past(probe)) {
                hi = probe;
                break;
            }
            lo = probe + 1;
            step *= 2;
        }
    }
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (past(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

}  // namespace

std::optional<int> Ctrl_SelectTropas::ShowCellsInOrderAndFindCentre() {
    auto* view = scroll->GetComponent<eng::RectTransform>();
    const std::optional<float> markerX = MarkerCentreX();
    if (!view || !markerX) return std::nullopt;
    const eng::Rect shown = view->worldRect();
    // Each cell's centre is taken at most once in this look.
    centreXs_.assign(inOrder_.size(), std::numeric_limits<float>::quiet_NaN());
    auto xAt = [this](std::size_t i) {
        float& x = centreXs_[i];
        if (std::isnan(x)) x = inOrder_[i].rect->worldRect().center().x;
        return x;
    };
    // The centre: the numbered cell nearest the marker, the first of equally near ones. Left to
    // right, the distances fall up to the first cell at or past the marker and grow after it.
    int centre = -1;
    if (!lNums.empty()) {
        auto numberedX = [&](std::size_t k) { return xAt(numberedAt_[k]); };
        const std::size_t past =
            FirstIndexWhere(lNums.size(), markerPastHint_, [&](std::size_t k) { return numberedX(k) >= *markerX; });
        markerPastHint_ = past;
        auto distance = [&](std::size_t k) { return std::fabs(numberedX(k) - *markerX); };
        std::size_t nearest = past < lNums.size() ? past : lNums.size() - 1;
        if (past > 0 && past < lNums.size() && !(distance(past) < distance(past - 1))) nearest = past - 1;
        while (nearest > 0 && distance(nearest - 1) == distance(nearest)) --nearest;   // cells in one place
        if (!(distance(nearest) < 2147483648.0f)) return std::nullopt;   // beyond what the walk measures
        centre = static_cast<int>(nearest);
    }
    // The cells whose centres lie in view, as the look over every cell tests them; the search
    // starts from the last look's run, or from the centre when the labels are not known.
    const std::size_t n = inOrder_.size();
    const std::size_t around = centre >= 0 ? numberedAt_[static_cast<std::size_t>(centre)] : n / 2;
    const std::size_t from = FirstIndexWhere(n, labelsKnown_ ? shownFrom_ : around,
                                             [&](std::size_t i) { return xAt(i) >= shown.x; });
    const std::size_t to = std::max(from, FirstIndexWhere(n, labelsKnown_ ? shownTo_ : around,
                                                          [&](std::size_t i) { return xAt(i) > shown.xMax(); }));
    // Only labels at the ends of the run change; the cells outside both runs stay hidden.
    const std::size_t lo = labelsKnown_ ? std::min(from, shownFrom_) : 0;
    const std::size_t hi = labelsKnown_ ? std::max(to, shownTo_) : n;
    for (std::size_t i = lo; i < hi; ++i) ShowLabel(*inOrder_[i].label, i >= from && i < to);
    shownFrom_ = from;
    shownTo_ = to;
    labelsKnown_ = true;
    return centre;
}

void Ctrl_SelectTropas::Scrolled() {
    const int c = ShowCellsAndFindCentre();
    if (c != iSelectedPrevio) {
        if (Ctrl_Map::Instance && AudioManager::Instance)
            AudioManager::Instance->PlaySound(Ctrl_Map::Instance->ac_scroll, 1.0f, true);
        if (animPop) animPop->SetTrigger("pop");
        tUltimoAudioScroll = eng::Time::time();
    }
    iSelectedPrevio = c;
}

void Ctrl_SelectTropas::StartDrag() {
    eng::Log().debug(">StartDrag>");
    dragging = true;
    if (Ctrl_Map* map = Ctrl_Map::Instance) {
        map->draggingUnit = true;
        map->pTouch = false;
    }
}

void Ctrl_SelectTropas::Drag() {
    eng::Log().debug(">Drag>");
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->pTouch = false;
}

void Ctrl_SelectTropas::EndDrag() {
    dragging = false;
    StartCoroutine(ReSnapCo());
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->draggingUnit = false;
}

eng::Routine Ctrl_SelectTropas::ReSnapCo() {
    co_await eng::WaitSeconds(0.25f);
    eng::Canvas::ForceUpdateCanvases();
    iSelected = CalcularJuegoCentro();
    if (!dragging && iSelected >= 0 && iSelected < static_cast<int>(lNums.size()))
        SnapTo(lNums[static_cast<std::size_t>(iSelected)], false);
}

void Ctrl_SelectTropas::StripPointerDown() {
    eng::Log().debug(">OnPointerDown>");
    if (Ctrl_Map* map = Ctrl_Map::Instance) {
        map->draggingUnit = true;
        map->pTouch = false;
    }
}

void Ctrl_SelectTropas::StripBeginDrag() {
    eng::Log().debug(">OnBeginDrag>");
    if (Ctrl_Map* map = Ctrl_Map::Instance) {
        map->draggingUnit = true;
        map->pTouch = false;
    }
}

void Ctrl_SelectTropas::StripDrag() {
    eng::Log().debug(">OnDrag>");
    if (Ctrl_Map* map = Ctrl_Map::Instance) {
        map->draggingUnit = true;
        map->pTouch = false;
    }
}

void Ctrl_SelectTropas::StripEndDrag() {
    eng::Log().debug(">OnEndDrag>");
    if (Ctrl_Map* map = Ctrl_Map::Instance) {
        map->draggingUnit = false;
        map->pTouch = false;
    }
}

void Ctrl_SelectTropas::StripPointerUp() {
    eng::Log().debug(">OnPointerUp>");
    if (Ctrl_Map::Instance) Ctrl_Map::Instance->draggingUnit = false;
}

// ---- OK, Cancel, closing ----

void Ctrl_SelectTropas::ClickOk() {
    if (closing_) return;   // pressed again during the close: already done
    Ctrl_Map* map = Ctrl_Map::Instance;
    eng::LogInfo(">>OK " + std::to_string(chosen()));
    if (map) {
        if (!editandoMovTropas) map->SetNumTropas(chosen());
        else map->EditarNumTropas(editandoMovTropas, chosen());
    }
    if (AudioManager::Instance) AudioManager::Instance->PlayClick(1.0f);
}

void Ctrl_SelectTropas::ClickCancel() {
    if (closing_) return;
    if (Ctrl_UIGame::Instance && Ctrl_UIGame::Instance->tutoClick) Ctrl_UIGame::Instance->tutoClick->HideClick();
    Ctrl_Map* map = Ctrl_Map::Instance;
    Ctrl_MovTropas* edited = editandoMovTropas;
    if (map) {
        map->CancelarTropas();
        if (edited) map->BorrarMovTropas(edited);
    }
    if (AudioManager::Instance) AudioManager::Instance->PlayClick(1.0f);
}

void Ctrl_SelectTropas::Ocultar(bool ok) {
    if (!gameObject()->activeSelf() || closing_) return;
    closing_ = true;
    if (auto* animator = GetComponent<eng::Animator>()) animator->SetTrigger(ok ? "click" : "cancel");
    DeactivateLater();
}

eng::Sequence Ctrl_SelectTropas::DeactivateLater() {
    const int opening = openings_;
    co_await eng::Delay(500);
    if (opening == openings_ && closing_) gameObject()->SetActive(false);
}

// ---- Quick numbers and the strip's events ----

void Ctrl_BotNumRapido::ClickNum() {
    if (Ctrl_SelectTropas::Instance) Ctrl_SelectTropas::Instance->MovInsta(iNum);
}

void Ctrl_BotNumRapido::IniciarConNum(int n) {
    iNum = n;
    if (txtNum) txtNum->SetText(std::to_string(n));
}

void SelectTropasStrip::OnPointerDown(eng::PointerEventData&) {
    if (selector) selector->StripPointerDown();
}
void SelectTropasStrip::OnPointerUp(eng::PointerEventData&) {
    if (selector) selector->StripPointerUp();
}
void SelectTropasStrip::OnBeginDrag(eng::PointerEventData&) {
    if (!selector) return;
    selector->StripBeginDrag();
    selector->StartDrag();
}
void SelectTropasStrip::OnDrag(eng::PointerEventData&) {
    if (!selector) return;
    selector->StripDrag();
    selector->Drag();
}
void SelectTropasStrip::OnEndDrag(eng::PointerEventData&) {
    if (!selector) return;
    selector->StripEndDrag();
    selector->EndDrag();
}
