/*
 * Holds a label's text and font size and measures it through a replaceable function, with a rough
 * estimate as the fallback. The setters ignore equal values; a real change wakes the layout
 * sleepers if the label asked for that.
 */
#include "engine/ui/Text.h"

#include "engine/ui/LayoutInputs.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

glm::vec2 EstimateSize(const Text& label, float maxWidth) {
    const float charWidth = label.fontSize * 0.5f;
    const float lineHeight = label.fontSize * label.lineSpacing * 1.2f;
    float widest = 0;
    int lines = 0;
    std::size_t start = 0;
    // The <= counts an empty text as one line, and a trailing newline as one more.
    while (start <= label.text.size()) {
        std::size_t end = label.text.find('\n', start);
        if (end == std::string::npos) end = label.text.size();
        float w = 0;
        // Skips UTF-8 continuation bytes, so a character of several bytes counts once.
        for (std::size_t i = start; i < end; ++i)
            if ((static_cast<unsigned char>(label.text[i]) & 0xC0) != 0x80) w += charWidth;
        int wrapped = 1;
        if (label.wrap && maxWidth > 0 && w > maxWidth) {
            // At font size 24, 30 characters are 360 wide, so a maxWidth of 100 gives 4 lines.
            wrapped = static_cast<int>(std::ceil(w / maxWidth));
            w = maxWidth;
        }
        widest = std::max(widest, w);
        lines += wrapped;
        start = end + 1;
    }
    return {widest, lines * lineHeight};
}

}  // namespace

Text::Text() = default;

void Text::SetText(std::string_view newText) {
    if (newText == text_) return;
    text_.assign(newText);
    // One count for all labels, so a version is never reused by another label's text.
    static std::uint64_t changes = 0;
    // Incremented first, so 0 stays reserved for labels never set.
    textVersion_ = ++changes;
    if (wakesSleepers_) LayoutInputs::WakeSleepers();
}

void Text::SetFontSize(int size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    if (wakesSleepers_) LayoutInputs::WakeSleepers();
}

std::function<glm::vec2(const Text&, float)>& Text::Measurer() {
    static std::function<glm::vec2(const Text&, float)> measurer = EstimateSize;
    return measurer;
}

std::uint64_t& Text::MeasurerVersion() {
    static std::uint64_t version = 0;
    return version;
}

glm::vec2 Text::PreferredSize(float maxWidth) const {
    const auto& measure = Measurer();
    // An empty installed function falls back to the estimate.
    return measure ? measure(*this, maxWidth) : EstimateSize(*this, maxWidth);
}

}  // namespace eng
