/*
 * Checks where laid-out glyphs end up: alignment, wrapping, line breaks, measuring without
 * drawing, and the glyph atlas shared by the font sizes. Most results are read from the corners of
 * the glyph quads, in coordinates centred on the text box with y up; a few tests also draw the
 * quads and read pixels. The fixture makes one font library for each test, so atlas pages and
 * glyph counts start afresh, and within a test the order of layout calls matters.
 */
#include "engine/render/Offscreen.h"
#include "engine/render/Text.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

// Starts inside out, so the first corner sets both ends. lowest() is needed because min() is the
// smallest positive float, which would be wrong for text left of or below the origin.
struct Bounds {
    glm::vec2 min{std::numeric_limits<float>::max()};
    glm::vec2 max{std::numeric_limits<float>::lowest()};
};

// A negative line takes in every quad. Blanks have no quads, so the result is the extent of the
// visible glyphs, not of the pen's path.
Bounds QuadBounds(const eng::TextLayout& layout, int line = -1) {
    Bounds b;
    for (const eng::GlyphQuad& q : layout.quads) {
        if (line >= 0 && q.line != line) continue;
        for (const glm::vec2& c : q.corners) {
            b.min = glm::min(b.min, c);
            b.max = glm::max(b.max, c);
        }
    }
    return b;
}

// Fonts need a renderer for their atlas pages; an offscreen frame gives one.
class TextLayoutFixture : public testing::Test {
protected:
    // Skipping in SetUp() also keeps the test body from running, so the tests can use fonts
    // without checking it again.
    void SetUp() override {
        if (!fonts.Available()) GTEST_SKIP() << "DejaVu Sans is needed (fonts-dejavu-core)";
    }
    // Must stay above fonts, which is built from its renderer and has to be destroyed before it.
    eng::OffscreenTarget target{320, 120};
    eng::FontLibrary fonts{target.Renderer()};
};

TEST_F(TextLayoutFixture, HorizontalAlignmentFollowsTheBox) {
    // The box is centred on the origin, so a width of 200 puts its edges at -100 and 100.
    const glm::vec2 box{200.0f, 0.0f};
    const auto left = eng::LayoutText(fonts, "Hello", {.fontSize = 24, .box = box, .horizontal = eng::HorizontalAlign::Left});
    const auto centre = eng::LayoutText(fonts, "Hello", {.fontSize = 24, .box = box});
    const auto right = eng::LayoutText(fonts, "Hello", {.fontSize = 24, .box = box, .horizontal = eng::HorizontalAlign::Right});
    // Side bearings keep the ink a few pixels inside the pen's extent.
    EXPECT_NEAR(QuadBounds(left).min.x, -100.0f, 4.0f);
    EXPECT_NEAR(QuadBounds(right).max.x, 100.0f, 4.0f);
    const Bounds c = QuadBounds(centre);
    // The sum is twice the centre, so a tolerance of 3 lets the text sit 1.5 pixels off the
    // middle.
    EXPECT_NEAR(c.min.x + c.max.x, 0.0f, 3.0f);
    EXPECT_NEAR(right.size.x, left.size.x, 0.01f);
}

TEST_F(TextLayoutFixture, VerticalAlignmentFollowsTheBox) {
    const glm::vec2 box{0.0f, 100.0f};
    const auto top = eng::LayoutText(fonts, "Hx", {.fontSize = 24, .box = box, .vertical = eng::VerticalAlign::Top});
    const auto bottom = eng::LayoutText(fonts, "Hx", {.fontSize = 24, .box = box, .vertical = eng::VerticalAlign::Bottom});
    const auto middle = eng::LayoutText(fonts, "Hx", {.fontSize = 24, .box = box});
    EXPECT_LE(QuadBounds(top).max.y, 50.0f);
    // The box reaches from -50 to 50. The top of the "H" must come within 12 pixels of the upper
    // edge, while the bottom check allows 24, as neither letter fills the space kept below the
    // baseline.
    EXPECT_GT(QuadBounds(top).max.y, 50.0f - 24.0f * 0.5f);
    EXPECT_GE(QuadBounds(bottom).min.y, -50.0f);
    EXPECT_LT(QuadBounds(bottom).min.y, -50.0f + 24.0f);
    const Bounds m = QuadBounds(middle);
    EXPECT_NEAR(m.min.y + m.max.y, 0.0f, 8.0f);
}

TEST_F(TextLayoutFixture, WrapsAtBlanksWithinTheWidth) {
    const eng::TextLayoutOptions options{.fontSize = 20, .box = {120.0f, 0.0f}, .horizontal = eng::HorizontalAlign::Left};
    const auto layout = eng::LayoutText(fonts, "one two three four five six", options);
    EXPECT_GE(layout.lineCount, 3);
    for (int line = 0; line < layout.lineCount; ++line) {
        const Bounds b = QuadBounds(layout, line);
        EXPECT_LE(b.max.x - b.min.x, 120.0f) << "line " << line;
    }
    // 22 letters and no quads for the blanks, so wrapping has neither lost nor doubled a letter.
    EXPECT_EQ(layout.quads.size(), std::string("onetwothreefourfivesix").size());
    // A word longer than the width is broken between its letters.
    const auto longWord = eng::LayoutText(fonts, "Antidisestablishmentarianism", options);
    EXPECT_GE(longWord.lineCount, 2);
}

TEST_F(TextLayoutFixture, LineBreaksAndPlainMode) {
    const auto rich = eng::LayoutText(fonts, "<color=red>A</color><br>B\nC", {.fontSize = 20});
    // Both the tag and the newline character break a line, which gives A, B and C one each.
    EXPECT_EQ(rich.lineCount, 3);
    ASSERT_EQ(rich.quads.size(), 3u);
    EXPECT_EQ(rich.quads[0].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(rich.quads[1].color, glm::vec4(1, 1, 1, 1));
    EXPECT_GT(QuadBounds(rich, 0).min.y, QuadBounds(rich, 1).max.y);  // line 0 above line 1
    const auto plain = eng::LayoutText(fonts, "<color=red>A</color><br>B", {.fontSize = 20, .richText = false});
    EXPECT_EQ(plain.lineCount, 1);
    // With rich text off, all 25 characters are drawn as they stand, and the tag for a line break
    // breaks nothing.
    EXPECT_EQ(plain.quads.size(), std::string("<color=red>A</color><br>B").size());
}

TEST_F(TextLayoutFixture, CyrillicHasGlyphs) {
    const auto layout = eng::LayoutText(fonts, "Привет, мир", {.fontSize = 24});
    // Six letters, a comma and three letters make 10; the blank has no quad. The letters take two
    // bytes each in UTF-8, so counting bytes would give far more.
    EXPECT_EQ(layout.quads.size(), 10u);
    for (const auto& q : layout.quads) EXPECT_GT(q.corners[2].x - q.corners[0].x, 0.0f);
}

TEST_F(TextLayoutFixture, BlockLaysOutOnlyWhenTextOrSizeChanges) {
    eng::TextBlock block;
    block.SetText("12");
    block.SetOptions({.fontSize = 30});
    const std::size_t quads = block.Layout(fonts).quads.size();
    block.Layout(fonts);
    block.SetText("12");
    block.Layout(fonts);
    // Three Layout() calls cost one layout: setting the text and options beforehand does no work
    // by itself, and setting the same text again does not discard the result.
    EXPECT_EQ(block.LayoutCount(), 1);
    EXPECT_EQ(quads, 2u);
    block.SetText("13");
    block.Layout(fonts);
    EXPECT_EQ(block.LayoutCount(), 2);
    block.SetOptions({.fontSize = 40});
    block.Layout(fonts);
    EXPECT_EQ(block.LayoutCount(), 3);
}

TEST_F(TextLayoutFixture, RewrittenQuadsAreDrawnWhereTheCallerPutThem) {
    auto layout = eng::LayoutText(fonts, "I", {.fontSize = 40});
    ASSERT_EQ(layout.quads.size(), 1u);
    // AddText() must use the corners as they are now. Had it gone back to the original layout, the
    // glyph would show 100 pixels further left, where the last check expects black.
    for (glm::vec2& corner : layout.quads[0].corners) corner += glm::vec2(100.0f, 0.0f);  // moved right
    eng::DrawList list;
    eng::AddText(list, eng::DrawOrder::Screen(), layout.quads, glm::translate(glm::mat4(1.0f), {60, 60, 0}),
                 glm::vec4(1, 1, 0, 1));
    target.Clear(glm::vec4(0, 0, 0, 1));
    target.Draw(list, eng::Camera{});
    const auto& q = layout.quads[0];
    const glm::vec2 middle = (q.corners[0] + q.corners[2]) * 0.5f + glm::vec2(60.0f);
    EXPECT_EQ(target.ReadPixel(static_cast<int>(middle.x), static_cast<int>(middle.y)), glm::u8vec3(255, 255, 0));
    EXPECT_EQ(target.ReadPixel(static_cast<int>(middle.x) - 100, static_cast<int>(middle.y)), glm::u8vec3(0, 0, 0));
}

TEST_F(TextLayoutFixture, MeasuringMatchesTheLayoutAndLeavesTheAtlasEmpty) {
    const eng::TextLayoutOptions wrapped{.fontSize = 30, .box = {150.0f, 0.0f}};
    for (int size = 12; size <= 90; size += 13) {
        SCOPED_TRACE(size);
        eng::TextLayoutOptions options = wrapped;
        options.fontSize = size;
        // Measuring has to come before LayoutText() at each size, because the layout draws the
        // glyphs and the count of 0 below would no longer hold.
        const eng::TextLayout measured = eng::MeasureText(fonts, "Configuración Язык", options);
        EXPECT_TRUE(measured.quads.empty());
        EXPECT_EQ(fonts.AtSize(size)->DrawnGlyphCount(), 0u) << "measuring drew glyphs";
        const eng::TextLayout laid = eng::LayoutText(fonts, "Configuración Язык", options);
        // Compared exactly: a text measured in advance must fit the space reserved for it. The
        // width of 150 makes larger sizes wrap, so line breaks are compared as well.
        EXPECT_EQ(measured.size, laid.size);
        EXPECT_EQ(measured.lineCount, laid.lineCount);
        // The text has 15 different letters, so 10 is a cautious lower bound.
        EXPECT_GE(fonts.AtSize(size)->DrawnGlyphCount(), 10u);
    }
}

TEST_F(TextLayoutFixture, SizesShareTheAtlasAndGlyphsOnALaterPageStillDraw) {
    eng::LayoutText(fonts, "Ab", {.fontSize = 20});
    eng::LayoutText(fonts, "Ab", {.fontSize = 30});
    // Has to be checked before the large glyphs below are added, since they are meant to open
    // further pages.
    EXPECT_EQ(fonts.Atlas().PageCount(), 1u) << "two sizes, one page";
    // Enough distinct large characters to fill more than one page.
    std::string many;
    // The cast is valid because these letters are ASCII, one byte each in UTF-8.
    for (char32_t c = U'A'; c <= U'Z'; ++c) many += static_cast<char>(c);
    for (char32_t c = U'a'; c <= U'z'; ++c) many += static_cast<char>(c);
    const auto layout = eng::LayoutText(fonts, many, {.fontSize = 120});
    ASSERT_GT(fonts.Atlas().PageCount(), 1u);
    const eng::GlyphQuad& last = layout.quads.back();
    eng::DrawList list;
    std::vector<eng::GlyphQuad> one{last};
    // Moves the glyph's centre to the origin, so that the translation to (160, 60) puts it in the
    // middle of the 320 x 120 frame, inside the area scanned below.
    for (glm::vec2& corner : one[0].corners) corner -= (last.corners[0] + last.corners[2]) * 0.5f;
    // Without this the pixel count would prove nothing about later pages.
    ASSERT_NE(last.page, layout.quads.front().page) << "the last glyph sits on a later page";
    eng::AddText(list, eng::DrawOrder::Screen(), one, glm::translate(glm::mat4(1.0f), {160, 60, 0}), glm::vec4(1));
    target.Clear(glm::vec4(0, 0, 0, 1));
    target.Draw(list, eng::Camera{});
    int lit = 0;
    for (int y = 10; y < 110; ++y)
        for (int x = 110; x < 210; ++x) lit += target.ReadPixel(x, y).r > 128 ? 1 : 0;
    EXPECT_GT(lit, 40) << "the glyph 'z' from a later page draws";
}

}  // namespace

namespace {

// Every size shares one opened face: sizes taking turns on it measure and draw exactly as each
// does alone in a library of its own.
TEST_F(TextLayoutFixture, SizesTakingTurnsOnTheSharedFaceMatchSizesAlone) {
    const char* text = "AVAST Wavy T.";
    // 18 and 47 come back after other sizes have been used, so anything a size leaves behind on
    // the shared face would show in the repeated layout.
    const int sizes[] = {18, 47, 18, 30, 47};
    std::vector<eng::TextLayout> turns;
    for (int size : sizes) turns.push_back(eng::LayoutText(fonts, text, {.fontSize = size}));
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        // A new library for each comparison, so its face has only ever been used at this one size.
        eng::FontLibrary alone{target.Renderer()};
        const eng::TextLayout expected = eng::LayoutText(alone, text, {.fontSize = sizes[i]});
        ASSERT_EQ(turns[i].quads.size(), expected.quads.size()) << sizes[i];
        EXPECT_EQ(turns[i].size, expected.size) << sizes[i];
        for (std::size_t q = 0; q < expected.quads.size(); ++q)
            for (int c = 0; c < 4; ++c) EXPECT_EQ(turns[i].quads[q].corners[c], expected.quads[q].corners[c]) << sizes[i];
        // Asked only after all the layouts are done, so the metrics must be right whichever size
        // used the face last.
        eng::Font* font = fonts.AtSize(sizes[i]);
        eng::Font* own = alone.AtSize(sizes[i]);
        EXPECT_EQ(font->Ascent(), own->Ascent());
        EXPECT_EQ(font->LineSkip(), own->LineSkip());
        EXPECT_EQ(font->Kerning('A', 'V'), own->Kerning('A', 'V'));
        EXPECT_EQ(font->Glyph('W').size, own->Glyph('W').size);
    }
    // The face really changes size between them.
    EXPECT_GT(turns[1].size.x, 2.4f * turns[0].size.x);
    // Kerning is in pixels and differs between these sizes; equal values would mean that one size
    // was answering for the other.
    EXPECT_NE(fonts.AtSize(18)->Kerning('A', 'V'), fonts.AtSize(47)->Kerning('A', 'V'));
}

}  // namespace
