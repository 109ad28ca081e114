#pragma once
// Automatic layout: horizontal, vertical and grid groups place their active
// children; a content-size fitter sizes its rect to what its group or label wants;
// a layout element states a child's preferred size or leaves it out. A disabled
// group leaves its children where they are. Layout runs when a canvas updates
// (every frame before input and drawing) or at once through LayoutRebuilder.
#include "engine/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace eng {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement final : public Component {
public:
    LayoutElement() = default;
    // With its preferred sizes from the start (attaching it counts as the change).
    LayoutElement(float preferredWidth, float preferredHeight)
        : preferredWidth_(preferredWidth), preferredHeight_(preferredHeight) {}

    // Each setter counts as a layout change when the value changes.
    float preferredWidth() const { return preferredWidth_; }   // < 0: not stated
    float preferredHeight() const { return preferredHeight_; }
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetPreferredWidth(float v);
    void SetPreferredHeight(float v);
    void SetIgnoreLayout(bool v);

private:
    template <class T>
    void Change(T& field, T value);
    float preferredWidth_ = -1;
    float preferredHeight_ = -1;
    bool ignoreLayout_ = false;
};

// One child a layout group places: its rect and its enabled layout element (null: none).
struct LayoutChild {
    RectTransform* rect;
    const LayoutElement* element;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Every setting the group arranges by, as numbers (compared between layout passes).
    using Settings = std::array<float, 12>;
    virtual Settings CurrentSettings() const = 0;

    // Size the group wants for its children (padding included).
    glm::vec2 PreferredSize() const { return PreferredSizeOf(LayoutChildren()); }
    // Places (and sizes, where it controls them) the children.
    void Arrange() { ArrangeChildren(LayoutChildren()); }

    // The children the group places, in order: active ones with a rect, not left out of layout.
    std::vector<LayoutChild> LayoutChildren() const;
    // The same, added to the end of `out`.
    void AppendLayoutChildren(std::vector<LayoutChild>& out) const;
    // The same two for the children as listed (a layout pass lists them once for both).
    // `settingsOnly`, when given, is set to whether the size follows from nothing but the group's
    // settings and sizes the children's layout elements state (no rect's values, no label).
    virtual glm::vec2 PreferredSizeOf(std::span<const LayoutChild> children, bool* settingsOnly = nullptr) const = 0;
    virtual void ArrangeChildren(std::span<const LayoutChild> children) = 0;

protected:
    static glm::vec2 AlignmentFraction(TextAnchor a);   // x: 0 left..1 right; y: 0 top..1 bottom

private:
    friend class LayoutRecord;
    mutable std::uint64_t notedIn_ = 0;   // the layout record pass that last noted it
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    glm::vec2 PreferredSizeOf(std::span<const LayoutChild> children, bool* settingsOnly = nullptr) const override;
    void ArrangeChildren(std::span<const LayoutChild> children) override;
    Settings CurrentSettings() const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int axis) : axis_(axis) {}

private:
    int axis_;   // 0 horizontal, 1 vertical
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    glm::vec2 PreferredSizeOf(std::span<const LayoutChild> children, bool* settingsOnly = nullptr) const override;
    void ArrangeChildren(std::span<const LayoutChild> children) override;
    Settings CurrentSettings() const override;

private:
    glm::ivec2 ColumnsAndRows(int count) const;
};

class ContentSizeFitter final : public Component {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

private:
    friend class LayoutRecord;
    mutable std::uint64_t notedIn_ = 0;   // the layout record pass that last noted it
};

struct LayoutUtility {
    // Preferred size of an element: its layout element, else its group, else its label, else its rect.
    static glm::vec2 PreferredSize(const RectTransform& rt);
    // The same for an element whose parent's rect is already known.
    static glm::vec2 PreferredSize(const RectTransform& rt, const Rect& parentRect);
};

// What a layout pass read besides rect values, layout elements and the hierarchy (which the
// layout inputs' version covers): the labels it measured, the settings of the groups and
// fitters it followed, the safe rect. A canvas keeps the record of its last pass; while the
// version and the record both still hold, another pass would change nothing.
class LayoutRecord {
public:
    bool StillHolds() const { return Empty() || AllStillHold(); }
    void Clear();
    bool Empty() const { return labels_.empty() && groups_.empty() && fitters_.empty() && !safeRect_; }

    void Saw(const Text& label);
    void Saw(const LayoutGroup& group);
    void Saw(const ContentSizeFitter& fitter);
    void SawSafeArea();

private:
    struct LabelSettings {
        std::string text, font;
        int fontSize = 0;
        bool wrap = false, richText = false;
        float lineSpacing = 0;
        bool Match(const Text& label) const;
    };
    bool AllStillHold() const;
    static LabelSettings SettingsOf(const Text& label);
    static std::array<int, 2> SettingsOf(const ContentSizeFitter& fitter);
    // False when the part was already noted in this pass: labels are looked up in a table, groups
    // and fitters carry the number of the pass that noted them last.
    bool FirstSight(const void* part);
    template <class Part>
    bool FirstSightOf(const Part& part);
    std::uint64_t pass_ = 0;   // this pass's number, unique among all records' passes
    // Every part noted in this pass: an open-addressing table of pointers (null: a free slot),
    // its size a power of two kept at least twice the count.
    std::vector<const void*> seen_;
    std::size_t seenCount_ = 0;
    void GrowSeen();
    std::vector<std::pair<const Text*, LabelSettings>> labels_;
    std::vector<std::pair<const LayoutGroup*, LayoutGroup::Settings>> groups_;
    std::vector<std::pair<const ContentSizeFitter*, std::array<int, 2>>> fitters_;
    std::optional<Rect> safeRect_;
};

struct LayoutRebuilder {
    // Runs fitters, layout groups and safe areas of the subtree now.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    // The same, noting in `record` what the pass read. Returns true when the pass proved that
    // running it again at once would change nothing: every layout change it made was one a
    // second pass would make again to the same bits (see Layout.cpp).
    static bool RebuildRecording(RectTransform& root, LayoutRecord& record);
};

}  // namespace eng
