/*
 * Turns plain or marked-up UTF-8 text into positioned, coloured glyph quads and passes such quads
 * to a draw list. The text becomes colour runs, the runs become decoded characters split into
 * lines, and measured line widths decide where alignment starts the pen. Measuring takes the same
 * path but stops before fetching glyphs, so it gives the same size and line count as a full
 * layout. TextBlock keeps its last layout beside the inputs it came from and compares them to
 * decide whether to lay out again.
 */
#include "engine/render/Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace eng {

namespace {

struct NamedColor {
    std::string_view name;
    glm::vec4 color;
};

constexpr float Channel(int value) { return static_cast<float>(value) / 255.0f; }

// Names must be in lower case here, because ParseColorValue lowers its input before comparing.
const std::array<NamedColor, 8> kNamedColors{{
    {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
    {"white", {1.0f, 1.0f, 1.0f, 1.0f}},
    {"black", {0.0f, 0.0f, 0.0f, 1.0f}},
    {"green", {0.0f, 1.0f, 0.0f, 1.0f}},
    {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},
    {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},
    {"orange", {1.0f, Channel(0x80), 0.0f, 1.0f}},
    {"purple", {Channel(0xA0), Channel(0x20), Channel(0xF0), 1.0f}},
}};

std::string Lowercase(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values, so bytes from 0x80 up go through unsigned
    // char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // -1 marks a character that is no hex digit; callers test for it before combining digits.
    return -1;
}

// Strips one matching pair of quotes. A lone quote character or mismatched quotes come back
// unchanged, which the size check ensures for the former.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Appends text to the last run when it has the same colour.
void AppendRun(std::vector<TextRun>& runs, std::string_view text, const glm::vec4& color) {
    if (text.empty()) return;
    // Merging equal neighbours keeps a <br> or an unknown tag from splitting a stretch of one
    // colour into several runs.
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text.append(text);
    } else {
        runs.push_back(TextRun{std::string(text), color});
    }
}

// Decodes one UTF-8 sequence at `at`, moving past it; broken bytes give U+FFFD.
char32_t NextCodepoint(std::string_view text, std::size_t& at) {
    // The caller must ensure at < text.size(). The lead byte is consumed even when it is broken,
    // so a decoding loop moves on with every call.
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < extra; ++i) {
        // A byte that does not continue the sequence is left unread, so the next call starts on it
        // and a cut-off sequence does not swallow the character after it.
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return 0xFFFD;
        // Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 gives
        // 0xE9.
        value = (value << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    return value;
}

// A decoded character carrying its run's colour, so that wrapping and kerning can work across run
// borders.
struct LaidChar {
    char32_t codepoint;
    glm::vec4 color;
};

using Line = std::vector<LaidChar>;

// Width of the characters in [begin, end). Kerning is added between pairs inside the range, so a
// character that starts a wrapped line is not kerned against the one before it. LayOut moves its
// pen by the same rule.
float MeasureLine(Font& font, const Line& line, std::size_t begin, std::size_t end) {
    while (end > begin && line[end - 1].codepoint == U' ') --end;  // trailing blanks do not count
    float width = 0.0f;
    for (std::size_t i = begin; i < end; ++i) {
        if (i > begin) width += font.Kerning(line[i - 1].codepoint, line[i].codepoint);
        width += font.Advance(line[i].codepoint);
    }
    return width;
}

// Splits the characters at line breaks, then at the wrapping width (at a blank when the line has
// one, else between characters).
std::vector<Line> BreakLines(Font& font, const std::vector<TextRun>& runs, float wrapWidth) {
    // Starting with one line means that the result is never empty, which LayOut needs when it
    // computes lines.size() - 1.
    std::vector<Line> hardLines(1);
    for (const TextRun& run : runs) {
        for (std::size_t at = 0; at < run.text.size();) {
            const char32_t c = NextCodepoint(run.text, at);
            if (c == U'\n') {
                hardLines.emplace_back();
            } else if (c != U'\r') {
                hardLines.back().push_back({c, run.color});
            }
        }
    }
    if (wrapWidth <= 0.0f) return hardLines;
    std::vector<Line> lines;
    for (const Line& line : hardLines) {
        std::size_t start = 0;
        // SIZE_MAX means that no blank has been seen since the current line began.
        std::size_t lastBlank = SIZE_MAX;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i].codepoint == U' ') {
                lastBlank = i;
                // Blanks never force a break themselves; they may hang over the edge, as
                // MeasureLine ignores them at the end.
                continue;
            }
            // The first character of a line is accepted whatever its width, so a box narrower than
            // one glyph still gets one character per line instead of empty lines.
            if (i == start || MeasureLine(font, line, start, i + 1) <= wrapWidth) continue;
            // A blank at the very start is no break point, since breaking there would emit an
            // empty line.
            const bool atBlank = lastBlank != SIZE_MAX && lastBlank > start;
            const std::size_t end = atBlank ? lastBlank : i;
            lines.emplace_back(line.begin() + static_cast<std::ptrdiff_t>(start),
                               line.begin() + static_cast<std::ptrdiff_t>(end));
            // The blank at the break is dropped. With room for seven equal characters, "aaa bbb
            // ccc" overflows at index 8, so [0, 7) becomes "aaa bbb" and the next line starts at
            // 8.
            start = atBlank ? lastBlank + 1 : i;
            lastBlank = SIZE_MAX;
        }
        // The remainder is added even when it is empty, which keeps blank lines from the text.
        lines.emplace_back(line.begin() + static_cast<std::ptrdiff_t>(start), line.end());
    }
    return lines;
}

// X of the pen's start, with the origin at the box's centre. For a box 200 wide and a line of 60,
// left gives -100, right 40 and centre -30.
float LineStartX(const TextLayoutOptions& options, float lineWidth) {
    const float halfBox = options.box.x * 0.5f;
    switch (options.horizontal) {
        case HorizontalAlign::Left: return -halfBox;
        case HorizontalAlign::Right: return halfBox - lineWidth;
        case HorizontalAlign::Center: break;
    }
    return -lineWidth * 0.5f;
}

// Y of the block's upper edge, y pointing up. For a box 100 high and a block of 40, top gives 50,
// bottom -10 and middle 20.
float BlockTopY(const TextLayoutOptions& options, float blockHeight) {
    const float halfBox = options.box.y * 0.5f;
    switch (options.vertical) {
        case VerticalAlign::Top: return halfBox;
        case VerticalAlign::Bottom: return -halfBox + blockHeight;
        case VerticalAlign::Middle: break;
    }
    return blockHeight * 0.5f;
}

}  // namespace

std::optional<glm::vec4> ParseColorValue(std::string_view value) {
    value = Unquote(value);
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 1 and stays so for six digits; eight digits overwrite it in the last
        // round.
        glm::vec4 color(1.0f);
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int high = HexDigit(hex[i]);
            const int low = HexDigit(hex[i + 1]);
            if (high < 0 || low < 0) return std::nullopt;
            // Each digit pair fills one component, so "#FF8000" gives 1, 128/255, 0.
            color[static_cast<glm::length_t>(i / 2)] = Channel(high * 16 + low);
        }
        return color;
    }
    const std::string name = Lowercase(value);
    for (const NamedColor& named : kNamedColors) {
        if (named.name == name) return named.color;
    }
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text, const glm::vec4& defaultColor) {
    std::vector<TextRun> runs;
    // Stack of open colours. The default at the bottom is never popped, so back() is valid even
    // after surplus </color> tags.
    std::vector<glm::vec4> colors{defaultColor};
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('<', at);
        // Without another '<', open is npos and substr clamps the length, so this adds the whole
        // rest.
        AppendRun(runs, text.substr(at, open - at), colors.back());
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) {
            // A '<' that is never closed is shown as typed, with everything after it.
            AppendRun(runs, text.substr(open), colors.back());
            break;
        }
        const std::string_view tag = text.substr(open + 1, close - open - 1);
        const std::string lower = Lowercase(tag);
        bool known = true;
        if (lower == "br") {
            AppendRun(runs, "\n", colors.back());
        } else if (lower == "b" || lower == "/b") {
            // Bold is not drawn differently.
        } else if (lower == "/color") {
            if (colors.size() > 1) colors.pop_back();
        } else if (lower.starts_with("color=")) {
            const std::optional<glm::vec4> color = ParseColorValue(tag.substr(6));
            if (color) colors.push_back(*color);
            // A colour that does not parse leaves the stack alone, and its tag is shown as text.
            known = color.has_value();
        } else {
            known = false;
        }
        if (!known) AppendRun(runs, text.substr(open, close - open + 1), colors.back());
        at = close + 1;
    }
    return runs;
}

namespace {

// The layout of a text; with `makeQuads` false only its size and line count (nothing is drawn
// into the font's atlas).
TextLayout LayOut(FontLibrary& fonts, std::string_view text, const TextLayoutOptions& options, bool makeQuads) {
    TextLayout layout;
    Font* font = fonts.AtSize(options.fontSize);
    if (!font || text.empty()) return layout;
    const std::vector<TextRun> runs =
        options.richText ? ParseRichText(text, options.color) : std::vector<TextRun>{{std::string(text), options.color}};
    const std::vector<Line> lines = BreakLines(*font, runs, options.box.x);

    const float lineStep = font->LineSkip() * options.lineSpacing;
    // The first line takes ascent to descent, later ones add a step: ascent 30, descent -8 and
    // step 40 make 118 for three lines.
    const float blockHeight = font->Ascent() - font->Descent() + lineStep * static_cast<float>(lines.size() - 1);
    const float top = BlockTopY(options, blockHeight);
    layout.lineCount = static_cast<int>(lines.size());
    layout.size.y = blockHeight;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const float width = MeasureLine(*font, line, 0, line.size());
        layout.size.x = std::max(layout.size.x, width);
        // Skipping here, before Glyph is called, is what keeps measuring out of the atlas.
        if (!makeQuads) continue;
        const float baseline = top - font->Ascent() - lineStep * static_cast<float>(l);
        float pen = LineStartX(options, width);
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0) pen += font->Kerning(line[i - 1].codepoint, line[i].codepoint);
            const GlyphInfo& glyph = font->Glyph(line[i].codepoint);
            // A glyph without an atlas page yields no quad but still advances the pen.
            if (glyph.page) {
                const glm::vec2 low(pen + glyph.offset.x, baseline + glyph.offset.y);
                const glm::vec2 high = low + glyph.size;
                GlyphQuad quad{{low, {high.x, low.y}, high, {low.x, high.y}},
                               glyph.uvMin,
                               glyph.uvMax,
                               line[i].color,
                               glyph.page,
                               line[i].codepoint,
                               static_cast<int>(l)};
                layout.quads.push_back(quad);
            }
            pen += glyph.advance;
        }
    }
    return layout;
}

}  // namespace

TextLayout LayoutText(FontLibrary& fonts, std::string_view text, const TextLayoutOptions& options) {
    return LayOut(fonts, text, options, true);
}

TextLayout MeasureText(FontLibrary& fonts, std::string_view text, const TextLayoutOptions& options) {
    return LayOut(fonts, text, options, false);
}

const TextLayout& TextBlock::Layout(FontLibrary& fonts) {
    // Inputs are compared by value, so setting the same text or options again costs no new layout;
    // the font library is compared by address. The returned reference is to the block's own
    // layout, which a later call may overwrite.
    if (!valid_ || laidFonts_ != &fonts || laidText_ != text_ || !(laidOptions_ == options_)) {
        layout_ = LayoutText(fonts, text_, options_);
        laidText_ = text_;
        laidOptions_ = options_;
        laidFonts_ = &fonts;
        valid_ = true;
        ++layoutCount_;
    }
    return layout_;
}

void AddText(DrawList& list, const DrawOrder& order, std::span<const GlyphQuad> quads, const glm::mat4& transform,
             const glm::vec4& tint) {
    const Texture* currentPage = nullptr;
    for (const GlyphQuad& quad : quads) {
        if (!quad.page) continue;
        // A new item begins when the page changes, so quads that alternate between pages produce
        // one item per switch.
        if (quad.page != currentPage || list.Empty()) {
            list.BeginItem(order, quad.page);
            currentPage = quad.page;
        }
        const glm::vec4 color = quad.color * tint;
        // Layout y points up while uvMin is the picture's top-left, so the bottom corners take
        // uvMax.y.
        const glm::vec2 uvs[4] = {{quad.uvMin.x, quad.uvMax.y}, quad.uvMax, {quad.uvMax.x, quad.uvMin.y}, quad.uvMin};
        std::uint32_t first = 0;
        for (int k = 0; k < 4; ++k) {
            const std::uint32_t index =
                list.AddVertex({glm::vec3(transform * glm::vec4(quad.corners[k], 0.0f, 1.0f)), color, uvs[k]});
            if (k == 0) first = index;
        }
        // The quad counts on its four vertices having consecutive indices, so nothing else may be
        // added between them.
        list.AddQuad(first, first + 1, first + 2, first + 3);
    }
}

}  // namespace eng
