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
    if (label_) label_->WakeSleepersOnChange();
}

bool BestFitText::Fitted() const {
    // The late pass noticed the screen size as it began (World::RunLateUpdates): while nothing
    // else moved, the layout inputs' count alone says they stand, without the screen compare.
    return gameObject()->componentsStamp() == labelStamp_ && label_ &&
           eng::LayoutInputs::ChangeCount() == fittedAt_ && label_->textVersion() == fittedVersion_ &&
           label_->fontSize == fittedFontSize_;
}

void BestFitText::LateUpdate() {
    if (gameObject()->componentsStamp() == labelStamp_ && !label_) return;
    if (!Fitted()) Fit();
    // Fitted, it stays so until a change is counted: its object has a rect (a fit took the rect's
    // size), so a change of its components counts too; the label's own changes wake it as well.
    if (Fitted()) eng::LayoutInputs::SleepUntilChange(*this);
}

void BestFitText::OnDestroy() { eng::LayoutInputs::ForgetSleeper(*this); }

void BestFitText::Fit() {
    if (gameObject()->componentsStamp() != labelStamp_) LookUpLabel();
    if (!label_) return;
    // The rect cannot have changed while the layout inputs stand.
    if (eng::LayoutInputs::Version() == fittedAt_ && label_->textVersion() == fittedVersion_ &&
        label_->fontSize == fittedFontSize_)
        return;
    Refit();
}

void BestFitText::Refit() {
    eng::Text& label = *label_;
    const std::uint64_t now = eng::LayoutInputs::Version();   // as Fit just read it
    const std::uint64_t metrics = eng::Text::MeasurerVersion();
    const eng::RectTransform* rt = label.rectTransform();
    if (!rt) return;
    fittedAt_ = now;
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
