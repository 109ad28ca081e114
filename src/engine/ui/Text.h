#pragma once
// A UI text label: text, font, size, colour, alignment, wrapping and rich text. The
// label shows exactly the text it is given (translation is the game's business);
// with richText off, tags show as typed. Glyph quads go through ModifyGlyphs before
// drawing, so a subclass can bend the caption.
#include "engine/render/Text.h"   // GlyphQuad
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
    std::string text_;   // first, so the view below is bound to a constructed string
    int fontSize_ = 24;

public:
    // Defined apart, so a new label is not zero-filled before its member initializers run.
    Text();

    // The shown text, to read; it changes through SetText, which counts the change.
    const std::string& text{text_};
    std::string font;          // empty: the default UI font
    // The size to read; it changes through SetFontSize.
    const int& fontSize{fontSize_};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;          // wrap at the rect's width, else overflow
    bool richText = true;
    float lineSpacing = 1.0f;

    // Shows another text; a text equal to the shown one changes nothing.
    void SetText(std::string_view newText);
    // A number that moves whenever the text changes and that no other label's text ever had (0: never
    // set, so empty): a fit or a layout that remembers it can tell whether the text it read still stands.
    std::uint64_t textVersion() const { return textVersion_; }
    void SetFontSize(int size);
    // Asks for the layout inputs' sleepers to be woken whenever this label's text or font size
    // changes (a fit that sleeps follows them).
    void WakeSleepersOnChange() { wakesSleepers_ = true; }

    // Size the text wants at a given width (0: unbounded).
    glm::vec2 PreferredSize(float maxWidth = 0) const;
    // Rewrites the glyph geometry (corners in the label's local units, pivot at the origin)
    // before it is drawn; the default keeps it.
    virtual void ModifyGlyphs(std::vector<GlyphQuad>& /*glyphs*/) {}

    // How texts are measured: the drawing code installs the real font metrics;
    // until then an estimate (half the font size per character).
    static std::function<glm::vec2(const Text&, float maxWidth)>& Measurer();
    // Counts the changes of how texts are measured (bump it after setting the measurer), so what
    // was fitted to the old metrics can be fitted again.
    static std::uint64_t& MeasurerVersion();

    // The laid-out glyphs, kept while the text and its options stay the same.
    TextBlock& layoutCache() { return layout_; }

private:
    std::uint64_t textVersion_ = 0;
    bool wakesSleepers_ = false;
    TextBlock layout_;
};

}  // namespace eng
