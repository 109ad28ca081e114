#pragma once
// The troop-count pop-up: the human chooses how many troops an order sends (or how many
// recruits go onto a land) on a horizontal strip of numbers 1 to a maximum that glides to
// rest with one number under a fixed centre marker. It opens on a suggested number, quick
// buttons jump to fixed numbers, OK confirms the number settled under the marker and Cancel
// abandons the order (or deletes the one being edited). Closing plays a 500 ms animation
// during which the pop-up stays up and taps on the map wait.
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Sequence.h"
#include "engine/GameObject.h"
#include "engine/input/PointerEvents.h"

#include <optional>
#include <vector>

class Ctrl_MovTropas;
class Ctrl_BotNumRapido;
namespace eng {
class Animator;
class ContentSizeFitter;
class HorizontalLayoutGroup;
class RectTransform;
struct Rect;
class ScrollRect;
class Text;
}

class Ctrl_SelectTropas : public eng::Component {
public:
    static Ctrl_SelectTropas* Instance;
    // Speed of the snapping glide: at most this times 10 canvas units per 10 ms step.
    static constexpr float kSnapSpeed = 6.0f;
    // Blank cells at each end of the strip, so that the first and last numbers reach the marker.
    static constexpr int kBlankCells = 3;

    eng::Template pfTextNum;                 // one cell of the strip
    eng::ScrollRect* scroll = nullptr;
    eng::HorizontalLayoutGroup* hNums = nullptr;
    std::vector<eng::RectTransform*> lNums;  // entry i shows the number i + 1
    bool dragging = false;
    int iSelected = 0;
    eng::GameObject* goMarcador = nullptr;
    Ctrl_MovTropas* editandoMovTropas = nullptr;
    std::vector<Ctrl_BotNumRapido*> lNumsRapidos;
    int iSelectedPrevio = -1;
    float tUltimoAudioScroll = -1.0f;
    eng::Animator* animPop = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    void IniciarConNum(int iNumeroMax);
    void EditarMovTropas(Ctrl_MovTropas* movTropas);
    void ClickOk();
    void ClickCancel();
    void Ocultar(bool ok);
    void MovInsta(int iNum);
    void SnapTo(eng::RectTransform* target, bool insta);
    int CalcularJuegoCentro() const;
    float ObtDistanciaCentro(const eng::GameObject* goAct) const;
    void AddNumScroll(int iNum);
    void Scrolled();
    void StartDrag();
    void Drag();
    void EndDrag();
    void ArreglarNumsRapidos(int iNumeroMax);

    // The pointer handlers of the strip: keep the map camera still while it is touched.
    void StripPointerDown();
    void StripBeginDrag();
    void StripDrag();
    void StripEndDrag();
    void StripPointerUp();

    int chosen() const { return iSelected + 1; }
    int iNumeroMax() const { return static_cast<int>(lNums.size()); }
    // OK or Cancel was pressed and the close animation runs.
    bool closing() const { return closing_; }
    // Glides started and ended (tests follow them on the virtual clock).
    int glidesRunning() const { return glidesRunning_; }

private:
    void Open(int numeroMax);
    eng::Sequence LayoutThenSnap();
    eng::Sequence Glide(glm::vec2 goal);
    eng::Sequence DeactivateLater();
    eng::Routine ReSnapCo();
    glm::vec2 GoalFor(const eng::RectTransform* target) const;
    int SuggestedIndex() const;
    // The strip has no clipping of its own: cells outside its view are hidden. Returns what
    // CalcularJuegoCentro would. Once a look over every cell found them in order from left to
    // right, later looks search the run of cells in view and the centre among the cells in that
    // order, and switch only the labels at the ends of the run.
    int ShowCellsAndFindCentre();
    // Every cell's centre taken once; remembers the strip's order for the later looks when it holds.
    int ShowAllCellsAndFindCentre();
    // The same answer from a strip known to be in order; none when it no longer is.
    std::optional<int> ShowCellsInOrderAndFindCentre();
    bool StripStillInOrder() const;
    // Takes the strip's order from the row's own values when they prove the cells' centres on the
    // screen come left to right (no look at every cell's corners); false when they do not.
    bool TakeOrderFromRow();
    static void ShowIfInView(eng::Text& label, float x, const eng::Rect& shown);
    static void ShowLabel(eng::Text& label, bool inside);
    // Screen x of the marker's centre; none without a marker.
    std::optional<float> MarkerCentreX() const;
    // ObtDistanciaCentro with the marker's centre already known.
    float DistanceToMarker(const eng::GameObject* goAct, std::optional<float> markerX) const;
    bool closing_ = false;
    int glidesRunning_ = 0;
    int openings_ = 0;

    // One child of the strip as the last look over every cell found it.
    struct StripCell {
        eng::RectTransform* rect;
        eng::Text* label;
    };
    // The strip's children in order, with their centres left to right (empty: not known to be).
    std::vector<StripCell> inOrder_;
    std::vector<std::size_t> numberedAt_;   // the place among inOrder_ of each entry of lNums
    int inOrderOpening_ = -1;               // the opening inOrder_ belongs to
    std::size_t shownFrom_ = 0, shownTo_ = 0;   // the run of inOrder_ whose labels show
    bool labelsKnown_ = false;                  // false: the labels' states are not known yet
    std::size_t markerPastHint_ = 0;            // the first numbered cell at or past the marker, last look
    std::vector<float> centreXs_;               // centres taken during one look (NaN: not yet)
};

// A quick-number button of the pop-up: jumps the strip to its number.
class Ctrl_BotNumRapido : public eng::Component {
public:
    eng::Text* txtNum = nullptr;
    int iNum = 1;

    void ClickNum();
    void IniciarConNum(int n);
};

// Sits on the strip's scroll view and hands its pointer and drag events to the pop-up.
class SelectTropasStrip : public eng::Component,
                          public eng::PointerDownHandler,
                          public eng::PointerUpHandler,
                          public eng::BeginDragHandler,
                          public eng::DragHandler,
                          public eng::EndDragHandler {
public:
    Ctrl_SelectTropas* selector = nullptr;
    void OnPointerDown(eng::PointerEventData&) override;
    void OnPointerUp(eng::PointerEventData&) override;
    void OnBeginDrag(eng::PointerEventData&) override;
    void OnDrag(eng::PointerEventData&) override;
    void OnEndDrag(eng::PointerEventData&) override;
};
