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

void BestFitText::Fit() {
    auto* label = GetComponent<eng::Text>();
    if (!label) return;
    // The rect cannot have changed while the layout inputs stand.
    const std::uint64_t now = eng::LayoutInputs::Version();
    if (now == fittedAt_ && label->text == fittedText_) return;
    const std::uint64_t metrics = eng::Text::MeasurerVersion();
    const eng::RectTransform* rt = label->rectTransform();
    if (!rt) return;
    fittedAt_ = now;
    const glm::vec2 size = rt->size();
    if (label->text == fittedText_ && size == fittedSize_ && metrics == fittedMetrics_) return;
    fittedMetrics_ = metrics;
    fittedText_ = label->text;
    fittedSize_ = size;
    label->fontSize = maxSize;
    while (label->fontSize > minSize && !Fits(*label)) --label->fontSize;
}

}  // namespace scenes
