#pragma once
// A screen-space UI canvas: the root of a UI tree. It scales with the screen from a
// reference resolution (matching width, height or between them), sits on top of the
// scene and does not move with the camera. Canvases are drawn and hit by sorting
// order (higher on top), then in the order they were enabled.
#include "engine/Component.h"

#include <vector>

namespace eng {

class Canvas final : public Component {
public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;   // 0 matches width, 1 height
    bool scaleWithScreenSize = true;   // false: one canvas unit is one pixel times scaleFactorOverride
    float scaleFactorOverride = 1.0f;
    int sortingOrder = 0;

    void Awake() override;
    // Layout follows the frame's handlers (drawing and the next frame's input see it).
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    float scaleFactor() const;
    glm::vec2 CanvasSize() const;   // in canvas units
    // True when no canvas is above this one.
    bool isRootCanvas() const;
    // Places the root on the screen, then runs layouts and safe areas below it.
    void UpdateLayout();

    // Brings every canvas's layout up to date now.
    static void ForceUpdateCanvases();
    // Enabled root canvases, bottom first.
    static std::vector<Canvas*> SortedCanvases();

private:
    // What the scale factor depends on; the last answer is kept for as long as they hold.
    struct ScaleInputs {
        int screenWidth = 0, screenHeight = 0;
        glm::vec2 reference{0.0f};
        float match = 0.0f;
        bool operator==(const ScaleInputs&) const = default;
    };
    static float ScaleForScreen(const ScaleInputs& in);
    void PlaceRoot();
    mutable ScaleInputs scaleInputs_;
    mutable float scale_ = 1.0f;
    mutable bool scaleKnown_ = false;
    static std::vector<Canvas*>& Registry();
    int enableOrder_ = 0;
};

}  // namespace eng
