#pragma once
// Keeps a label's text inside its rect: whenever the text, the rect's size or the text metrics
// change, or the label's font size was written since the fit, the label takes the largest font
// size from maxSize down to minSize at which the text fits (long German or Russian captions
// shrink, short ones keep the designed size). The label's other settings (wrapping, line spacing,
// rich text) are its design, set when it is built: a later change of them alone is not followed.
#include "engine/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace eng {
class Text;
}

namespace scenes {

class BestFitText final : public eng::Component {
public:
    int maxSize = 30;
    int minSize = 14;

    BestFitText(int max, int min) : maxSize(max), minSize(min) {}

    void Start() override { Fit(); }
    // Fits when something it follows changed, then sleeps until the layout inputs or the
    // label's text or font size change again.
    void LateUpdate() override;
    void OnDestroy() override;
    // Refits now when the text or the rect changed since the last fit.
    void Fit();

    // Whether a label's text at its current size stays inside its rect.
    static bool Fits(const eng::Text& label);

private:
    // Looks the object's label up again (its components changed since the last look).
    [[gnu::noinline]] void LookUpLabel();
    // Whether the rect's size inputs stand since the last look at the rect.
    bool SameRectInputs(std::uint64_t shapes) const;
    // Takes the largest size that fits, when the rect, the text or the metrics really changed.
    [[gnu::noinline]] void Refit();
    // Whether a fit now would find the label fitted as it stands: the same label, rect size
    // inputs, text and font size as at the last look.
    bool Fitted() const;

    eng::Text* label_ = nullptr;
    std::uint64_t labelStamp_ = 0;   // the object's components stamp when label_ was looked up
    std::string fittedText_;
    std::uint64_t fittedVersion_ = 0;   // the label's text version at the last look at the text
    int fittedFontSize_ = -1;           // the size the last fit left the label at
    glm::vec2 fittedSize_{-1.0f};
    // What the rect's size depended on at the last look at it: the shapes version and the rect's
    // own value changes (a rect's size stands while both do; a rect counts from 1, so 0: never looked).
    std::uint64_t fittedShapes_ = 0;
    std::uint64_t fittedValues_ = 0;
    std::uint64_t fittedMetrics_ = 0;   // the text measurer's version of the last fit
};

}  // namespace scenes
