#include "engine/ui/Layout.h"

#include "engine/ui/LayoutInputs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

// The record of the layout pass running now, if it keeps one.
LayoutRecord* recording = nullptr;

template <class T>
void NoteRead(const T& part) {
    if (recording) recording->Saw(part);
}

// Puts a child's rect at (x, yFromTop) from the top-left corner of its parent's rect `parent`.
// Returns whether the child's size within `parent` reads back as (w, h), bit for bit.
bool Place(RectTransform& child, const Rect& parent, float x, float yFromTop, float w, float h) {
    const glm::vec2 p = child.pivot();
    return child.Place(parent, {0, 1}, {0, 1}, {w, h}, {x + p.x * w, -(yFromTop + (1 - p.y) * h)});
}

// The rect the given children (all of one parent) sit in; any rect when there are none.
Rect SharedParentRect(std::span<const LayoutChild> children) {
    return children.empty() ? Rect{} : children.front().rect->ParentRect();
}

bool SameBits(const Rect& a, const Rect& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// ---- What a pass proves about itself ----
// A pass that only made changes a second pass right away would make again, to the same bits,
// leaves nothing for that second pass: it would read exactly what the first one left and write
// it again. The pass counts the layout changes it makes; those of the two kinds below are
// counted as proven, and when they are all the changes it made, the pass has settled.
// - A horizontal or vertical group placing a child whose layout element states both preferred
//   sizes, when the child's size read back after the placing is the size placed. Nothing in the
//   pass reads such a child's values before its group places it but that group's look at its
//   current size (stated sizes answer every question about its preferred size), and that look
//   finds the placed size again.
// - A fitter sizing an element whose group's wanted size follows from settings and stated sizes
//   only, when no group sits right above it (only a group above reads an element's values
//   before the element's own turn; everything above is final by then).
// Safe areas, other fitters and groups, and any other change count as unproven.
std::uint64_t provenChanges = 0;
int passDepth = 0;   // passes running (one inside another only proves nothing)

// The preferred size of an element; `groupChildren`: its group's children, when already listed;
// `settingsOnly` (when given): whether the answer follows from settings and stated sizes only.
glm::vec2 PreferredSizeWith(const RectTransform& rt, const Rect& parentRect,
                            std::span<const LayoutChild> const* groupChildren, bool* settingsOnly = nullptr);
// The preferred size of an element whose enabled layout element (or none) is known.
glm::vec2 PreferredSizeGiven(const RectTransform& rt, const LayoutElement* le, const Rect& parentRect,
                             std::span<const LayoutChild> const* groupChildren, bool* settingsOnly);
// The same for a child its group listed (with its layout element already looked up). Inline for
// the common case of a layout element stating both sizes (a strip's cells), which settles the
// question as PreferredSizeGiven's first test does.
inline glm::vec2 PreferredSizeOfChild(const LayoutChild& child, const Rect& parentRect, bool* settingsOnly) {
    const LayoutElement* le = child.element;
    if (le && le->preferredWidth() >= 0 && le->preferredHeight() >= 0) {
        if (settingsOnly) *settingsOnly = true;
        return {le->preferredWidth(), le->preferredHeight()};
    }
    return PreferredSizeGiven(*child.rect, le, parentRect, nullptr, settingsOnly);
}

void ApplyFitter(RectTransform& rt, ContentSizeFitter* fitter, std::span<const LayoutChild> const* groupChildren,
                 bool underGroup) {
    if (!fitter || !fitter->enabled()) return;
    NoteRead(*fitter);
    using Fit = ContentSizeFitter::FitMode;
    if (fitter->horizontalFit == Fit::Unconstrained && fitter->verticalFit == Fit::Unconstrained) return;
    bool settingsOnly = false;
    const glm::vec2 want = PreferredSizeWith(rt, rt.ParentRect(), groupChildren, &settingsOnly);
    const std::uint64_t before = LayoutInputs::ChangeCount();
    if (fitter->horizontalFit == Fit::PreferredSize) rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, want.x);
    if (fitter->verticalFit == Fit::PreferredSize) rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, want.y);
    if (settingsOnly && !underGroup) provenChanges += LayoutInputs::ChangeCount() - before;
}

// Whether the running pass may leave alone the parts of the tree nothing changed in.
bool leavingCleanParts = false;

// True when laying out this element and all below it again would change nothing: the last pass
// that did found only rects to bring into place (no safe area, fitter or group, which also
// rewrite positions and read settings the layout inputs do not count), and since it started
// nothing changed at or below the element, nor the values of any rect above it (`valuesAbove`:
// the latest serial at which one changed), nor anything everywhere. Every rect at or below then
// kept its parent rect all along, so whatever brought it into place meanwhile left it where a
// pass would, and a pass would not move it.
bool NothingToDo(const RectTransform& rt, const Rect& parent, std::uint64_t valuesAbove) {
    const LayoutMarks& marks = rt.layoutMarks;
    return marks.visitedIn != 0 && marks.plainBelow && marks.changedIn < marks.visitedIn &&
           valuesAbove < marks.visitedIn && LayoutInputs::EverywhereChangedIn() < marks.visitedIn &&
           SameBits(marks.parentRect, parent);
}

// The room of the last group's listing of its children, handed on from group to group (a pass
// lists the children of every group it lays out; a list of its own would be an allocation each).
std::vector<LayoutChild> spareListing;

// From the top down: each element's rect is worked out once, after its safe area and fitter
// had their say, and handed to its children as their parent rect. Returns whether the element
// and all below it are plain rects (no enabled safe area, fitter or group). `valuesAbove`: the
// latest serial at which the values of a rect above changed; `underGroup`: an enabled group sits
// right above.
bool RebuildNode(RectTransform& rt, const Rect& parent, std::uint64_t valuesAbove, bool underGroup) {
    LayoutMarks& marks = rt.layoutMarks;
    marks.visitedIn = LayoutInputs::PassSerial();
    marks.parentRect = parent;
    const RectTransform::LayoutParts& parts = rt.layoutParts();
    bool plain = true;
    if (parts.safeArea && parts.safeArea->enabled()) {
        plain = false;
        if (recording) recording->SawSafeArea();
        parts.safeArea->Apply();
    }
    // The group's children are listed once, for its fitter and its arrangement: the fitter
    // sizes only the element itself.
    const bool grouped = parts.group && parts.group->enabled();
    std::vector<LayoutChild> listed;
    if (grouped) {
        listed.swap(spareListing);   // a pass run meanwhile (none is) would list into new room
        listed.clear();
        parts.group->AppendLayoutChildren(listed);
    }
    if (parts.fitter && parts.fitter->enabled()) plain = false;
    const std::span<const LayoutChild> children(listed);
    ApplyFitter(rt, parts.fitter, grouped ? &children : nullptr, underGroup);
    const Rect own = rt.SyncWithin(parent);
    if (grouped) {
        plain = false;
        NoteRead(*parts.group);
        parts.group->ArrangeChildren(children);
        listed.clear();
        if (listed.capacity() > spareListing.capacity()) listed.swap(spareListing);
    }
    const std::uint64_t valuesHere = std::max(valuesAbove, marks.valuesChangedIn);
    for (Transform* c : rt.transform().children()) {
        if (!c->gameObject()->activeSelf()) continue;
        auto* child = c->gameObject()->GetComponent<RectTransform>();
        if (!child) continue;
        if (leavingCleanParts && NothingToDo(*child, own, valuesHere)) continue;
        if (!RebuildNode(*child, own, valuesHere, grouped)) plain = false;
    }
    marks.plainBelow = plain;
    return plain;
}

// The latest serial at which the values of a rect above `root` changed.
std::uint64_t ValuesChangedAbove(const RectTransform& root) {
    std::uint64_t latest = 0;
    for (const RectTransform* above = root.parentRect(); above; above = above->parentRect())
        latest = std::max(latest, above->layoutMarks.valuesChangedIn);
    return latest;
}

// Runs a pass from `root`; `leaveClean`: parts nothing changed in are left alone. Returns whether
// the pass settled: all the changes it made were proven ones.
bool RunPass(RectTransform& root, LayoutRecord* record, bool leaveClean) {
    LayoutRecord* outerRecord = recording;
    const bool outerLeave = leavingCleanParts;
    const std::uint64_t outerProven = provenChanges;
    recording = record;
    leavingCleanParts = leaveClean;
    provenChanges = 0;
    ++passDepth;
    LayoutInputs::StartPass();
    const std::uint64_t before = LayoutInputs::ChangeCount();
    RebuildNode(root, root.ParentRect(), ValuesChangedAbove(root), false);
    const bool settled = passDepth == 1 && LayoutInputs::ChangeCount() - before == provenChanges;
    --passDepth;
    recording = outerRecord;
    leavingCleanParts = outerLeave;
    provenChanges = outerProven;
    return settled;
}

}  // namespace

template <class T>
void LayoutElement::Change(T& field, T value) {
    if (field == value) return;
    field = value;
    LayoutInputs::ChangedArrangementOn(*gameObject());
}

void LayoutElement::SetPreferredWidth(float v) { Change(preferredWidth_, v); }
void LayoutElement::SetPreferredHeight(float v) { Change(preferredHeight_, v); }
void LayoutElement::SetIgnoreLayout(bool v) { Change(ignoreLayout_, v); }

std::vector<LayoutChild> LayoutGroup::LayoutChildren() const {
    std::vector<LayoutChild> out;
    AppendLayoutChildren(out);
    return out;
}

void LayoutGroup::AppendLayoutChildren(std::vector<LayoutChild>& out) const {
    out.reserve(out.size() + transform().children().size());
    for (Transform* c : transform().children()) {
        GameObject* go = c->gameObject();
        // A child destroyed this frame stays in the list until the frame ends; none of its parts
        // answers any more, so it is left out either way (without searching them).
        if (!go->IsAlive() || !go->activeSelf()) continue;
        const LayoutElement* le = go->GetComponent<LayoutElement>();
        if (le && !le->enabled()) le = nullptr;
        if (le && le->ignoreLayout()) continue;   // left out of layout
        if (auto* rt = go->GetComponent<RectTransform>()) out.push_back({rt, le});
    }
}

glm::vec2 LayoutGroup::AlignmentFraction(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

glm::vec2 HorizontalOrVerticalLayoutGroup::PreferredSizeOf(std::span<const LayoutChild> children,
                                                           bool* settingsOnly) const {
    const int along = axis_, across = 1 - axis_;
    glm::vec2 total(0.0f);
    const Rect parent = SharedParentRect(children);
    bool allStated = true;
    for (std::size_t i = 0; i < children.size(); ++i) {
        bool stated = false;
        const glm::vec2 s = PreferredSizeOfChild(children[i], parent, &stated);
        allStated = allStated && stated;
        total[along] += s[along] + (i > 0 ? spacing : 0.0f);
        total[across] = std::max(total[across], s[across]);
    }
    total.x += padding.left + padding.right;
    total.y += padding.top + padding.bottom;
    if (settingsOnly) *settingsOnly = allStated;
    return total;
}

void HorizontalOrVerticalLayoutGroup::ArrangeChildren(std::span<const LayoutChild> listed) {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    const std::size_t count = listed.size();
    // The children in the order they are arranged in.
    auto entry = [&](std::size_t i) -> const LayoutChild& { return listed[reverseArrangement ? count - 1 - i : i]; };
    auto child = [&](std::size_t i) -> RectTransform& { return *entry(i).rect; };
    const Rect r = self->rect();
    const glm::vec2 inner(r.width - padding.left - padding.right, r.height - padding.top - padding.bottom);
    const int along = axis_, across = 1 - axis_;
    const bool controlAlong = along == 0 ? childControlWidth : childControlHeight;
    const bool controlAcross = across == 0 ? childControlWidth : childControlHeight;
    const bool expandAlong = along == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandAcross = across == 0 ? childForceExpandWidth : childForceExpandHeight;

    // Each child's size before the share of the room left, and whether its sizes are stated.
    struct Sized {
        glm::vec2 size;
        bool stated;
    };
    static std::vector<Sized> sizes;   // kept between calls: no allocation per pass
    sizes.clear();
    sizes.reserve(count);
    float used = 0;
    for (std::size_t i = 0; i < count; ++i) {
        bool stated = false;
        const glm::vec2 pref = PreferredSizeOfChild(entry(i), r, &stated);
        glm::vec2 s = child(i).RectWithin(r).size();
        if (controlAlong) s[along] = pref[along];
        if (controlAcross) s[across] = expandAcross ? inner[across] : pref[across];
        sizes.push_back({s, stated});
        used += s[along] + (i > 0 ? spacing : 0.0f);
    }
    const float extra = std::max(0.0f, inner[along] - used);
    const glm::vec2 align = AlignmentFraction(childAlignment);
    const float share = (expandAlong && count > 0) ? extra / static_cast<float>(count) : 0.0f;
    float cursor = (expandAlong ? 0.0f : extra * align[along]);
    for (std::size_t i = 0; i < count; ++i) {
        glm::vec2 s = sizes[i].size;
        float slot = s[along] + share;
        if (controlAlong) s[along] = slot;
        const float offsetInSlot = (slot - s[along]) * align[along];
        const float acrossOffset = (inner[across] - s[across]) * align[across];
        glm::vec2 pos;   // from the top-left of the inner area
        pos[along] = cursor + offsetInSlot;
        pos[across] = acrossOffset;
        const std::uint64_t before = LayoutInputs::ChangeCount();
        const bool readsBack = Place(child(i), r, padding.left + pos.x, padding.top + pos.y, s.x, s.y);
        // A second arrangement would find this child's size as placed (stated sizes: nothing else
        // read it) and place it the same way.
        if (sizes[i].stated && readsBack) provenChanges += LayoutInputs::ChangeCount() - before;
        cursor += slot + spacing;
    }
}

glm::ivec2 GridLayoutGroup::ColumnsAndRows(int count) const {
    count = std::max(count, 0);
    int cols = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        const int rows = std::max(1, constraintCount);
        cols = std::max(1, (count + rows - 1) / rows);
    } else if (auto* self = GetComponent<RectTransform>()) {
        const float width = self->rect().width - padding.left - padding.right;
        cols = std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    }
    const int rows = std::max(1, (count + cols - 1) / cols);
    return {std::min(cols, std::max(count, 1)), rows};
}

glm::vec2 GridLayoutGroup::PreferredSizeOf(std::span<const LayoutChild> children, bool* settingsOnly) const {
    if (settingsOnly) *settingsOnly = false;   // the grid's own arrangement proves nothing
    const glm::ivec2 cr = ColumnsAndRows(static_cast<int>(children.size()));
    return {padding.left + padding.right + cr.x * cellSize.x + (cr.x - 1) * spacing.x,
            padding.top + padding.bottom + cr.y * cellSize.y + (cr.y - 1) * spacing.y};
}

void GridLayoutGroup::ArrangeChildren(std::span<const LayoutChild> children) {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    const glm::ivec2 cr = ColumnsAndRows(static_cast<int>(children.size()));
    const Rect r = self->rect();
    const glm::vec2 block(cr.x * cellSize.x + (cr.x - 1) * spacing.x, cr.y * cellSize.y + (cr.y - 1) * spacing.y);
    const glm::vec2 inner(r.width - padding.left - padding.right, r.height - padding.top - padding.bottom);
    const glm::vec2 align = AlignmentFraction(childAlignment);
    const glm::vec2 start = glm::vec2(padding.left, padding.top) + glm::max(glm::vec2(0.0f), inner - block) * align;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int col = static_cast<int>(i) % cr.x, row = static_cast<int>(i) / cr.x;
        Place(*children[i].rect, r, start.x + col * (cellSize.x + spacing.x), start.y + row * (cellSize.y + spacing.y),
              cellSize.x, cellSize.y);
    }
}

glm::vec2 LayoutUtility::PreferredSize(const RectTransform& rt) { return PreferredSize(rt, rt.ParentRect()); }

glm::vec2 LayoutUtility::PreferredSize(const RectTransform& rt, const Rect& parentRect) {
    return PreferredSizeWith(rt, parentRect, nullptr);
}

namespace {
glm::vec2 PreferredSizeGiven(const RectTransform& rt, const LayoutElement* le, const Rect& parentRect,
                             std::span<const LayoutChild> const* groupChildren, bool* settingsOnly) {
    if (settingsOnly) *settingsOnly = false;
    // A layout element stating both sizes settles the question without measuring anything.
    if (le && le->preferredWidth() >= 0 && le->preferredHeight() >= 0) {
        if (settingsOnly) *settingsOnly = true;
        return {le->preferredWidth(), le->preferredHeight()};
    }
    const glm::vec2 own = rt.RectWithin(parentRect).size();
    glm::vec2 s = own;
    if (auto* group = rt.GetComponent<LayoutGroup>(); group && group->enabled()) {
        NoteRead(*group);
        s = groupChildren ? group->PreferredSizeOf(*groupChildren, settingsOnly) : group->PreferredSize();
    } else if (auto* text = rt.GetComponent<Text>(); text && text->enabled()) {
        NoteRead(*text);
        s = text->PreferredSize(text->wrap ? own.x : 0.0f);
    }
    if (le) {
        if (le->preferredWidth() >= 0) s.x = le->preferredWidth();
        if (le->preferredHeight() >= 0) s.y = le->preferredHeight();
    }
    return s;
}

glm::vec2 PreferredSizeWith(const RectTransform& rt, const Rect& parentRect,
                            std::span<const LayoutChild> const* groupChildren, bool* settingsOnly) {
    const LayoutElement* le = rt.GetComponent<LayoutElement>();
    if (le && !le->enabled()) le = nullptr;
    return PreferredSizeGiven(rt, le, parentRect, groupChildren, settingsOnly);
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) { RunPass(root, recording, false); }

bool LayoutRebuilder::RebuildRecording(RectTransform& root, LayoutRecord& record) {
    record.Clear();
    return RunPass(root, &record, true);
}

LayoutGroup::Settings HorizontalOrVerticalLayoutGroup::CurrentSettings() const {
    return {padding.left, padding.right, padding.top, padding.bottom, static_cast<float>(childAlignment), spacing,
            static_cast<float>(childControlWidth), static_cast<float>(childControlHeight),
            static_cast<float>(childForceExpandWidth), static_cast<float>(childForceExpandHeight),
            static_cast<float>(reverseArrangement), static_cast<float>(axis_)};
}

LayoutGroup::Settings GridLayoutGroup::CurrentSettings() const {
    return {padding.left, padding.right, padding.top, padding.bottom, static_cast<float>(childAlignment), cellSize.x,
            cellSize.y, spacing.x, spacing.y, static_cast<float>(constraint), static_cast<float>(constraintCount), 0.0f};
}

// ---- LayoutRecord -----------------------------------------------------------------------

LayoutRecord::LabelSettings LayoutRecord::SettingsOf(const Text& label) {
    return {label.text, label.font, label.fontSize, label.wrap, label.richText, label.lineSpacing};
}

std::array<int, 2> LayoutRecord::SettingsOf(const ContentSizeFitter& fitter) {
    return {static_cast<int>(fitter.horizontalFit), static_cast<int>(fitter.verticalFit)};
}

namespace {
std::size_t SlotOf(const void* part, std::size_t mask) {
    const auto bits = reinterpret_cast<std::uintptr_t>(part);
    return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 32) & mask;
}
}  // namespace

bool LayoutRecord::FirstSight(const void* part) {
    // A part read again in the same pass (a group measured by its fitter, then arranged) is kept once.
    if (2 * (seenCount_ + 1) > seen_.size()) GrowSeen();
    const std::size_t mask = seen_.size() - 1;
    for (std::size_t i = SlotOf(part, mask);; i = (i + 1) & mask) {
        if (seen_[i] == part) return false;
        if (!seen_[i]) {
            seen_[i] = part;
            ++seenCount_;
            return true;
        }
    }
}

void LayoutRecord::GrowSeen() {
    std::vector<const void*> old(std::max<std::size_t>(64, seen_.size() * 2), nullptr);
    old.swap(seen_);
    const std::size_t mask = seen_.size() - 1;
    for (const void* part : old) {
        if (!part) continue;
        std::size_t i = SlotOf(part, mask);
        while (seen_[i]) i = (i + 1) & mask;
        seen_[i] = part;
    }
}

void LayoutRecord::Saw(const Text& label) {
    if (FirstSight(&label)) labels_.emplace_back(&label, SettingsOf(label));
}
template <class Part>
bool LayoutRecord::FirstSightOf(const Part& part) {
    if (pass_ != 0 && part.notedIn_ == pass_) return false;   // 0: a record never cleared
    part.notedIn_ = pass_;
    return true;
}

void LayoutRecord::Saw(const LayoutGroup& group) {
    if (FirstSightOf(group)) groups_.emplace_back(&group, group.CurrentSettings());
}
void LayoutRecord::Saw(const ContentSizeFitter& fitter) {
    if (FirstSightOf(fitter)) fitters_.emplace_back(&fitter, SettingsOf(fitter));
}
void LayoutRecord::SawSafeArea() { safeRect_ = SafeArea::ScreenSafeArea(); }

void LayoutRecord::Clear() {
    static std::uint64_t passes = 0;
    pass_ = ++passes;
    if (seenCount_ > 0) std::fill(seen_.begin(), seen_.end(), nullptr);
    seenCount_ = 0;
    labels_.clear();
    groups_.clear();
    fitters_.clear();
    safeRect_.reset();
}

bool LayoutRecord::LabelSettings::Match(const Text& label) const {
    return label.fontSize == fontSize && label.wrap == wrap && label.richText == richText &&
           label.lineSpacing == lineSpacing && label.text == text && label.font == font;
}

// Only asked while the layout inputs' version is unchanged, so no recorded part is gone.
bool LayoutRecord::AllStillHold() const {
    for (const auto& [label, settings] : labels_)
        if (!settings.Match(*label)) return false;
    for (const auto& [group, settings] : groups_)
        if (group->CurrentSettings() != settings) return false;
    for (const auto& [fitter, settings] : fitters_)
        if (SettingsOf(*fitter) != settings) return false;
    if (safeRect_) {
        const Rect now = SafeArea::ScreenSafeArea();
        if (now.min() != safeRect_->min() || now.max() != safeRect_->max()) return false;
    }
    return true;
}

}  // namespace eng
