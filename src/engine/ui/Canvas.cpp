#include "engine/ui/Canvas.h"

#include "engine/Engine.h"
#include "engine/ui/ScreenWatchers.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutInputs.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng {

std::vector<Canvas*>& Canvas::Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) AddComponent<RectTransform>();
    PlaceRoot();
}

void Canvas::LateUpdate() {
    // Mostly nothing changed. The late pass noticed the screen size as it began
    // (World::RunLateUpdates), so while the count stands it is the version, without the screen
    // compare.
    if (quietAt_ == LayoutInputs::ChangeCount() && StillPlacedBits()) return;
    if (StaysQuiet()) return;
    const std::uint64_t now = LayoutInputs::Version();
    if (!(rootKnownAt_ == now ? root_ : LookUpRoot())) return;
    if (LayoutOutOfDateAt(now))
        UpdateLayout();
    else if (!StillPlacedAt(now))
        PlaceRootNow();
    NoteIfQuiet();
}

void Canvas::NoteIfQuiet() {
    // A root canvas laid out and placed at the version as it stands, whose last pass read nothing
    // the version does not count, stays up to date while the version stands: the next looks only
    // compare the root's position and scale.
    const std::uint64_t now = LayoutInputs::Version();
    const bool quiet = root_ && rootKnownAt_ == now && lastLayoutAt_ == now && placed_ && placedAt_ == now &&
                       lastLayout_.Empty();
    quietAt_ = quiet ? now : 0;
    quietSerial_ = lastPassSerial_;
}

bool Canvas::StaysQuiet() {
    if (quietAt_ == 0 || !StillPlacedBits()) return false;
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || rt->layoutMarks.changedIn >= quietSerial_) return false;
    const std::uint64_t now = LayoutInputs::Version();   // notices a new screen size (a change everywhere)
    if (LayoutInputs::EverywhereChangedIn() >= quietSerial_) return false;
    // The root stays a root (a new parent would have been noted at its rect, a canvas above
    // everywhere), placed as it was, and laid out.
    rootKnownAt_ = lastLayoutAt_ = placedAt_ = quietAt_ = now;
    return true;
}

bool Canvas::LayoutOutOfDate() const { return LayoutOutOfDateAt(LayoutInputs::Version()); }

void Canvas::OnEnable() {
    lastLayoutAt_ = 0;   // a canvas switched on lays out at once
    quietAt_ = 0;
    static int counter = 0;
    enableOrder_ = ++counter;
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

void Canvas::OnDestroy() {
    OnDisable();
    ScreenWatchers::WakeAll();
}

template <class T>
void Canvas::Change(T& field, T value) {
    if (field == value) return;
    field = value;
    LayoutInputs::Changed();
    ScreenWatchers::WakeAll();
}

void Canvas::SetReferenceResolution(glm::vec2 v) { Change(referenceResolution_, v); }
void Canvas::SetMatchWidthOrHeight(float v) { Change(matchWidthOrHeight_, v); }
void Canvas::SetScaleWithScreenSize(bool v) { Change(scaleWithScreenSize_, v); }
void Canvas::SetScaleFactorOverride(float v) { Change(scaleFactorOverride_, v); }

float Canvas::scaleFactor() const {
    if (!scaleWithScreenSize_) return scaleFactorOverride_;
    // The screen size and the scaling settings all count as layout changes.
    const std::uint64_t now = LayoutInputs::Version();
    if (scaleKnown_ && scaleKnownAt_ == now) return scale_;
    const auto& e = Engine::Get();
    ScaleInputs inputs{e.screenWidth, e.screenHeight, referenceResolution_, matchWidthOrHeight_};
    if (!scaleKnown_ || !(inputs == scaleInputs_)) scale_ = ScaleForScreen(inputs);
    scaleInputs_ = inputs;
    scaleKnown_ = true;
    scaleKnownAt_ = now;
    return scale_;
}

float Canvas::ScaleForScreen(const ScaleInputs& in) {
    const float w = static_cast<float>(std::max(1, in.screenWidth)) / std::max(1.0f, in.reference.x);
    const float h = static_cast<float>(std::max(1, in.screenHeight)) / std::max(1.0f, in.reference.y);
    // Blend in log space so doubling one side weighs like halving the other.
    const float m = std::clamp(in.match, 0.0f, 1.0f);
    return std::pow(2.0f, std::log2(w) * (1 - m) + std::log2(h) * m);
}

glm::vec2 Canvas::CanvasSize() const {
    const auto& e = Engine::Get();
    return glm::vec2(static_cast<float>(e.screenWidth), static_cast<float>(e.screenHeight)) / scaleFactor();
}

bool Canvas::LookUpRoot() const {
    const std::uint64_t now = LayoutInputs::Version();
    root_ = true;
    for (const Transform* t = transform().parent(); t && root_; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) root_ = false;
    rootKnownAt_ = now;
    return root_;
}

void Canvas::PlaceRoot() {
    if (!isRootCanvas() || StillPlacedAt(LayoutInputs::Version())) return;
    PlaceRootNow();
}

void Canvas::PlaceRootNow() {
    quietAt_ = 0;
    const auto& e = Engine::Get();
    const float s = scaleFactor();
    Transform& t = transform();
    if (auto* rt = GetComponent<RectTransform>(); rt && rt->pivot() != glm::vec2(0.5f)) rt->SetPivot({0.5f, 0.5f});
    t.SetLocalPosition({e.screenWidth * 0.5f, e.screenHeight * 0.5f, 0.0f});
    t.SetLocalScale(glm::vec3(s, s, 1.0f));
    placed_ = true;
    placedAt_ = LayoutInputs::Version();
    placedPosition_ = t.localPosition();
    placedScale_ = t.localScale();
}

void Canvas::UpdateLayout() {
    quietAt_ = 0;
    PlaceRoot();
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // The version before the pass: a pass that moved something runs once more next frame,
    // and the layout settles exactly as it did when every frame ran a pass. A pass that proved
    // a second one would change nothing stands for that second one too.
    lastLayoutAt_ = LayoutInputs::Version();
    if (LayoutRebuilder::RebuildRecording(*rt, lastLayout_)) lastLayoutAt_ = LayoutInputs::Version();
    lastPassSerial_ = LayoutInputs::PassSerial();
}

void Canvas::ForceUpdateCanvases() {
    // Listed first, as SortedCanvases lists them, but on the stack while there are few.
    std::array<Canvas*, 16> few;
    std::size_t count = 0;
    for (Canvas* c : Registry()) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        if (count == few.size()) return UpdateEach(SortedCanvases());
        few[count++] = c;
    }
    // Insertion sort: stable, like the sorted list's.
    for (std::size_t i = 1; i < count; ++i) {
        Canvas* c = few[i];
        std::size_t j = i;
        for (; j > 0 && DrawsBefore(c, few[j - 1]); --j) few[j] = few[j - 1];
        few[j] = c;
    }
    UpdateEach(std::span<Canvas* const>(few.data(), count));
}

void Canvas::UpdateEach(std::span<Canvas* const> canvases) {
    for (Canvas* c : canvases)
        if (c->LayoutOutOfDate() && !c->StaysQuiet()) c->UpdateLayout();
}

bool Canvas::DrawsBefore(const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->enableOrder_ < b->enableOrder_;
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), DrawsBefore);
    return out;
}

}  // namespace eng
