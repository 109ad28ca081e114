#pragma once
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"

#include <glm/glm.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A stretch of text in one colour; line breaks are '\n'.
struct TextRun {
    std::string text;
    glm::vec4 color{1.0f};
    bool operator==(const TextRun&) const = default;
};

// "#RRGGBB", "#RRGGBBAA" or a colour name (red, white, black, green, blue, yellow, orange,
// purple); nullopt for anything else.
std::optional<glm::vec4> ParseColorValue(std::string_view value);

// Rich text: <color=...> ... </color> (nested), <br> for a line break, <b> and </b> dropped.
// Anything else in angle brackets stays as typed.
std::vector<TextRun> ParseRichText(std::string_view text, const glm::vec4& defaultColor);

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// How a text is laid out. The box is centred on the text's origin (pixels, y up); a box width
// above 0 wraps lines at that width, and a zero width or height aligns around the origin on that
// axis (left-aligned text then starts at the origin).
struct TextLayoutOptions {
    int fontSize = 32;
    glm::vec2 box{0.0f, 0.0f};
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    bool richText = true;  // false: shown exactly as typed, tags included
    glm::vec4 color{1.0f};
    float lineSpacing = 1.0f;
    bool operator==(const TextLayoutOptions&) const = default;
};

// One glyph ready to draw. Corners run bottom-left, bottom-right, top-right, top-left in layout
// pixels (y up); a caller may move them (a caption along a curve) before drawing.
struct GlyphQuad {
    glm::vec2 corners[4];
    glm::vec2 uvMin{0.0f};  // top-left in the atlas page
    glm::vec2 uvMax{0.0f};
    glm::vec4 color{1.0f};
    const Texture* page = nullptr;
    char32_t codepoint = 0;
    int line = 0;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    glm::vec2 size{0.0f};  // widest line and height of all lines
    int lineCount = 0;
};

// Lays a text out with the font at the options' size; an empty layout when there is no font.
TextLayout LayoutText(FontLibrary& fonts, std::string_view text, const TextLayoutOptions& options);
// The same layout's size and line count only, without glyphs (for measuring: draws nothing into
// the font's atlas).
TextLayout MeasureText(FontLibrary& fonts, std::string_view text, const TextLayoutOptions& options);

// A text with its layout kept until the text, the options or the font change.
class TextBlock {
public:
    void SetText(std::string text) { text_ = std::move(text); }
    void SetOptions(const TextLayoutOptions& options) { options_ = options; }
    const std::string& GetText() const { return text_; }
    const TextLayoutOptions& Options() const { return options_; }

    const TextLayout& Layout(FontLibrary& fonts);
    int LayoutCount() const { return layoutCount_; }  // how often it was laid out

private:
    std::string text_;
    TextLayoutOptions options_;
    TextLayout layout_;
    bool valid_ = false;
    std::string laidText_;
    TextLayoutOptions laidOptions_;
    const FontLibrary* laidFonts_ = nullptr;
    int layoutCount_ = 0;
};

// Glyph quads as draw items (one per run of quads sharing an atlas page), placed by `transform`
// (a world text scales layout pixels to world units there) and tinted.
void AddText(DrawList& list, const DrawOrder& order, std::span<const GlyphQuad> quads, const glm::mat4& transform,
             const glm::vec4& tint = glm::vec4(1.0f));

}  // namespace eng
