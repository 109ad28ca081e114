#pragma once
// A screen-space UI canvas: the root of a UI tree. It scales with the screen from a
// reference resolution (matching width, height or between them), sits on top of the
// scene and does not move with the camera. Canvases are drawn and hit by sorting
// order (higher on top), then in the order they were enabled.
#include "engine/Component.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutInputs.h"

#include <cstring>
#include <span>
#include <vector>

namespace eng {

class Canvas final : public Component {
public:
    int sortingOrder = 0;

    // How the canvas scales (each setter counts as a layout change when the value changes, and
    // wakes the canvas watchers).
    glm::vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 v);
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float v);   // 0 matches width, 1 height
    bool scaleWithScreenSize() const { return scaleWithScreenSize_; }
    void SetScaleWithScreenSize(bool v);   // false: one canvas unit is one pixel times scaleFactorOverride
    float scaleFactorOverride() const { return scaleFactorOverride_; }
    void SetScaleFactorOverride(float v);

    void Awake() override;
    // Layout follows the frame's handlers (drawing and the next frame's input see it).
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    float scaleFactor() const;
    glm::vec2 CanvasSize() const;   // in canvas units
    // True when no canvas is above this one. Inline: the answer depends only on the parents and
    // their components, so it holds under one layout inputs' version and is mostly remembered.
    bool isRootCanvas() const {
        if (rootKnownAt_ == LayoutInputs::Version()) return root_;
        return LookUpRoot();
    }
    // Places the root on the screen, then runs layouts and safe areas below it.
    void UpdateLayout();
    // Whether a layout pass could change anything since the last one.
    bool LayoutOutOfDate() const;

    // Brings every canvas's layout up to date now (those already up to date are left alone).
    static void ForceUpdateCanvases();
    // Enabled root canvases, bottom first.
    static std::vector<Canvas*> SortedCanvases();
    // The order SortedCanvases lists them in.
    static bool DrawsBefore(const Canvas* a, const Canvas* b);

private:
    // What the scale factor depends on; the last answer is kept for as long as they hold.
    struct ScaleInputs {
        int screenWidth = 0, screenHeight = 0;
        glm::vec2 reference{0.0f};
        float match = 0.0f;
        bool operator==(const ScaleInputs&) const = default;
    };
    static float ScaleForScreen(const ScaleInputs& in);
    template <class T>
    static void Change(T& field, T value);
    glm::vec2 referenceResolution_{1280.0f, 720.0f};
    float matchWidthOrHeight_ = 0.5f;
    bool scaleWithScreenSize_ = true;
    float scaleFactorOverride_ = 1.0f;
    void PlaceRoot();
    // True when the root stands where the last placing put it and nothing it depends on changed
    // (`now`: the layout inputs' version as it stands). The screen size, the scaling settings,
    // the rect's pivot and the object's components all count as layout changes; the position
    // and scale can be set by anyone, so they are compared (bitwise).
    bool StillPlacedAt(std::uint64_t now) const { return placed_ && placedAt_ == now && StillPlacedBits(); }
    // The root's position and scale are bitwise what the last placing wrote.
    bool StillPlacedBits() const {
        const Transform& t = transform();
        return std::memcmp(&t.localPosition(), &placedPosition_, sizeof placedPosition_) == 0 &&
               std::memcmp(&t.localScale(), &placedScale_, sizeof placedScale_) == 0;
    }
    // Notes whether the canvas is quiet at the version as it stands (see quietAt_).
    void NoteIfQuiet();
    // The layout inputs' version at which the canvas was last found laid out and placed with a
    // pass that read no label, group, fitter or safe area (0: not known to be): while the version
    // stands, only the root's position and scale can make its late call do anything.
    std::uint64_t quietAt_ = 0;
    // The serial of the pass that left the canvas quiet (see quietAt_).
    std::uint64_t quietSerial_ = 0;
    std::uint64_t lastPassSerial_ = 0;   // the serial of the canvas's last pass
    // True when the canvas was quiet and stays up to date although the version moved: the root
    // stands where it was placed, and no change was noted at or below its rect, nor everywhere,
    // since the pass that left it quiet. Every part below is then a plain rect laid out by that
    // pass (a group, fitter or safe area would have been read), with nothing changed in it or above
    // it: a pass would leave it all as it is. Takes the canvas as laid out at the version as it stands.
    bool StaysQuiet();
    bool LayoutOutOfDateAt(std::uint64_t now) const {
        return lastLayoutAt_ == 0 || lastLayoutAt_ != now || !lastLayout_.StillHolds();
    }
    void PlaceRootNow();
    bool LookUpRoot() const;
    mutable ScaleInputs scaleInputs_;
    mutable float scale_ = 1.0f;
    mutable bool scaleKnown_ = false;
    mutable std::uint64_t scaleKnownAt_ = 0;   // the layout inputs' version scale_ holds for
    // What the last placing wrote, and the layout inputs' version it held for.
    bool placed_ = false;
    std::uint64_t placedAt_ = 0;
    glm::vec3 placedPosition_{0.0f};
    glm::vec3 placedScale_{1.0f};
    static std::vector<Canvas*>& Registry();
    // Lays out each canvas of the list, in order, whose layout is out of date.
    static void UpdateEach(std::span<Canvas* const> canvases);
    int enableOrder_ = 0;
    LayoutRecord lastLayout_;
    mutable bool root_ = true;
    mutable std::uint64_t rootKnownAt_ = 0;
    std::uint64_t lastLayoutAt_ = 0;   // the layout inputs' version the last pass started from; 0: none
};

}  // namespace eng
