#include "scenes/BestFitText.h"

#include "engine/ui/LayoutInputs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace scenes {

bool BestFitText::Fits(const eng::Text& label) {
    const eng::RectTransform* rt = label.rectTransform();
    if (!rt) return true;
    const glm::vec2 box = rt->size();
    const glm::vec2 wanted = label.PreferredSize(label.wrap ? box.x : 0.0f);
    constexpr float kSlack = 0.5f;   // rounding of glyph metrics
    return wanted.x <= box.x + kSlack && wanted.y <= box.y + kSlack;
}

void BestFitText::LookUpLabel() {
    label_ = GetComponent<eng::Text>();
    labelStamp_ = gameObject()->componentsStamp();
    if (!label_) return;
    label_->WakeSleepersOnChange();
    if (eng::RectTransform* rt = label_->rectTransform()) rt->WakeSleepersOnChange();
}

bool BestFitText::SameRectInputs(std::uint64_t shapes) const {
    const eng::RectTransform* rt = label_->rectTransform();
    return shapes == fittedShapes_ && rt && rt->valueChanges() == fittedValues_;
}

bool BestFitText::Fitted() const {
    // The late pass noticed the screen size as it began (World::RunLateUpdates): while nothing
    // else moved, the shapes count alone says they stand, without the screen compare.
    return gameObject()->componentsStamp() == labelStamp_ && label_ && label_->textVersion() == fittedVersion_ &&
           label_->fontSize == fittedFontSize_ && SameRectInputs(eng::LayoutInputs::ShapesCount());
}

void BestFitText::LateUpdate() {
    if (gameObject()->componentsStamp() == labelStamp_ && !label_) return;
    if (!Fitted()) Fit();
    // Fitted, it stays so until the shapes version or its rect's values move (a component taken
    // from its object counts as a shape change; one added leaves the label and its rect as they
    // are), or its label's text or font size change.
    if (Fitted()) eng::LayoutInputs::SleepUntilChange(*this);
}

void BestFitText::OnDestroy() { eng::LayoutInputs::ForgetSleeper(*this); }

void BestFitText::Fit() {
    if (gameObject()->componentsStamp() != labelStamp_) LookUpLabel();
    if (!label_) return;
    // The rect's size cannot have changed while what it depends on stands.
    if (label_->textVersion() == fittedVersion_ && label_->fontSize == fittedFontSize_ &&
        SameRectInputs(eng::LayoutInputs::ShapesVersion()))
        return;
    Refit();
}

void BestFitText::Refit() {
    eng::Text& label = *label_;
    const std::uint64_t shapes = eng::LayoutInputs::ShapesVersion();   // as Fit just read it
    const std::uint64_t metrics = eng::Text::MeasurerVersion();
    const eng::RectTransform* rt = label.rectTransform();
    if (!rt) return;
    fittedShapes_ = shapes;
    fittedValues_ = rt->valueChanges();
    // The same version is the same text; another may still be the fitted text again.
    const bool sameText = label.textVersion() == fittedVersion_ || label.text == fittedText_;
    fittedVersion_ = label.textVersion();
    const glm::vec2 size = rt->size();
    if (sameText && size == fittedSize_ && metrics == fittedMetrics_ && label.fontSize == fittedFontSize_) return;
    fittedMetrics_ = metrics;
    fittedText_ = label.text;
    fittedSize_ = size;
    label.SetFontSize(maxSize);
    while (label.fontSize > minSize && !Fits(label)) label.SetFontSize(label.fontSize - 1);
    fittedFontSize_ = label.fontSize;
}

}  // namespace scenes
