/*
 * Checks how marked-up text is split into coloured runs, and how a single colour value is read.
 * Each table row goes through the parser with white as the base colour, and the whole list of runs
 * is compared, so text, colours and the places where runs split must all match.
 */
#include "engine/render/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kRed{1, 0, 0, 1};
// Written as 128 / 255 because colours are compared exactly; 0.5f would not be equal.
const glm::vec4 kTeal{0, 0x80 / 255.0f, 0x80 / 255.0f, 1};

struct ParseCase {
    std::string input;
    std::vector<eng::TextRun> expected;
};

class RichTextCase : public testing::TestWithParam<ParseCase> {};

TEST_P(RichTextCase, GivesTheExpectedRuns) {
    EXPECT_EQ(eng::ParseRichText(GetParam().input, kWhite), GetParam().expected) << GetParam().input;
}

// Closing a colour returns to the one around it: after the nested teal, "c" is red again and "d"
// white. An unclosed colour lasts to the end, a stray closing tag vanishes, and a tag with a bad
// colour stays as literal text.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextCase,
    testing::Values(
        ParseCase{"plain 12", {{"plain 12", kWhite}}},
        ParseCase{"", {}},
        ParseCase{"a<color=#FF0000>b</color>c", {{"a", kWhite}, {"b", kRed}, {"c", kWhite}}},
        ParseCase{"<color=#00808080>x</color>", {{"x", glm::vec4(kTeal.r, kTeal.g, kTeal.b, 0x80 / 255.0f)}}},
        ParseCase{"<color=red>1</color><color=\"green\">2", {{"1", kRed}, {"2", {0, 1, 0, 1}}}},
        ParseCase{"<COLOR=Red>x</COLOR>", {{"x", kRed}}},
        ParseCase{"<color=red>a<color=#008080>b</color>c</color>d",
                  {{"a", kRed}, {"b", kTeal}, {"c", kRed}, {"d", kWhite}}},
        ParseCase{"one<br>two", {{"one\ntwo", kWhite}}},
        ParseCase{"<b>bold</b> text", {{"bold text", kWhite}}},
        ParseCase{"</color>stray", {{"stray", kWhite}}},
        ParseCase{"<color=nope>x", {{"<color=nope>x", kWhite}}},
        ParseCase{"<color=#12345>x", {{"<color=#12345>x", kWhite}}},
        ParseCase{"a < b and <i>", {{"a < b and <i>", kWhite}}},
        ParseCase{"open <color=red", {{"open <color=red", kWhite}}}));

TEST(ColorValue, AcceptsHexAndNames) {
    EXPECT_EQ(eng::ParseColorValue("#ffffff"), kWhite);
    // Alpha comes last: this is red with alpha 0. Read with alpha first it would be opaque black.
    EXPECT_EQ(eng::ParseColorValue("#FF000000"), glm::vec4(1, 0, 0, 0));
    EXPECT_EQ(eng::ParseColorValue("orange"), glm::vec4(1, 0x80 / 255.0f, 0, 1));
    EXPECT_FALSE(eng::ParseColorValue("#GG0000").has_value());
    EXPECT_FALSE(eng::ParseColorValue("").has_value());
    // A name has to match in full; beginning with "red" is not enough.
    EXPECT_FALSE(eng::ParseColorValue("reddish").has_value());
}

}  // namespace
