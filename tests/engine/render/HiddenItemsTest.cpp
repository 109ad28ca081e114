// Items that cannot change a pixel are left out of a frame: those transparent at every corner,
// and everything under a solid full-screen cover. The picture must come out as if all were drawn.
#include "engine/render/Offscreen.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr int kSize = 64;

// A screen rectangle (pixels, y up) in one colour.
void AddRectangle(eng::DrawList& list, glm::vec2 low, glm::vec2 high, glm::vec4 colour, int sortingOrder = 0) {
    list.BeginItem(eng::DrawOrder::Screen(sortingOrder), nullptr);
    const auto a = list.AddVertex({{low.x, low.y, 0.0f}, colour, {0.0f, 0.0f}});
    const auto b = list.AddVertex({{high.x, low.y, 0.0f}, colour, {1.0f, 0.0f}});
    const auto c = list.AddVertex({{high.x, high.y, 0.0f}, colour, {1.0f, 1.0f}});
    const auto d = list.AddVertex({{low.x, high.y, 0.0f}, colour, {0.0f, 1.0f}});
    list.AddQuad(a, b, c, d);
}

// Blending rounds a little differently from one renderer to the next.
testing::AssertionResult Near(glm::u8vec3 seen, glm::u8vec3 wanted) {
    const glm::ivec3 gap = glm::abs(glm::ivec3(seen) - glm::ivec3(wanted));
    if (gap.x <= 2 && gap.y <= 2 && gap.z <= 2) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "saw (" << int(seen.x) << ", " << int(seen.y) << ", " << int(seen.z)
                                       << "), wanted (" << int(wanted.x) << ", " << int(wanted.y) << ", " << int(wanted.z) << ")";
}

std::size_t SentTriangles(const eng::OffscreenTarget& target) {
    std::size_t indices = 0;
    for (const auto& batch : target.Submitter().Batches()) indices += batch.indexCount;
    return indices / 3;
}

constexpr glm::vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kNavy{0, 0, 0.5f, 1};
constexpr glm::u8vec3 kRedPixel{255, 0, 0}, kGreenPixel{0, 255, 0}, kNavyPixel{0, 0, 128}, kBlack{0, 0, 0};

struct CoverCase {
    const char* what;
    glm::vec2 low, high;           // the would-be cover on top of a red square
    glm::vec4 colour;
    glm::u8vec3 middle, corner;    // what shows at the square's middle and the frame's corner
    std::size_t triangles;         // sent to the renderer
    friend void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.what; }
};

class HiddenItems : public testing::TestWithParam<CoverCase> {};

TEST_P(HiddenItems, PictureIsAsIfEverythingWereDrawn) {
    const CoverCase& c = GetParam();
    eng::OffscreenTarget target(kSize, kSize);
    ASSERT_TRUE(target.Valid());
    eng::DrawList list;
    AddRectangle(list, {16, 16}, {48, 48}, kRed);
    AddRectangle(list, c.low, c.high, c.colour);
    target.Clear({0, 0, 0, 1});
    target.Draw(list, eng::Camera{});
    EXPECT_TRUE(Near(target.ReadPixel(32, 32), c.middle));
    EXPECT_TRUE(Near(target.ReadPixel(2, 2), c.corner));
    EXPECT_EQ(SentTriangles(target), c.triangles);
}

INSTANTIATE_TEST_SUITE_P(
    Offscreen, HiddenItems,
    testing::Values(
        // A solid cover of one colour becomes a clear: nothing is left to fill.
        CoverCase{"solid cover", {0, 0}, {kSize, kSize}, kNavy, kNavyPixel, kNavyPixel, 0},
        CoverCase{"cover reaching past the edges", {-10, -10}, {kSize + 10, kSize + 10}, kGreen, kGreenPixel, kGreenPixel, 0},
        // Not covers: both are drawn.
        CoverCase{"cover one pixel short", {1, 0}, {kSize, kSize}, kNavy, kNavyPixel, kNavyPixel, 4},
        CoverCase{"half-transparent cover", {0, 0}, {kSize, kSize}, {0, 1, 0, 0.5f}, {128, 128, 0}, {0, 128, 0}, 4},
        // Wholly transparent: left out.
        CoverCase{"transparent cover", {0, 0}, {kSize, kSize}, {0, 1, 0, 0}, kRedPixel, kBlack, 2}));

TEST(HiddenItemsTest, CoverOfSeveralColoursIsDrawnAndOnlyWhatLiesAboveItFollows) {
    eng::OffscreenTarget target(kSize, kSize);
    ASSERT_TRUE(target.Valid());
    eng::DrawList list;
    AddRectangle(list, {16, 16}, {48, 48}, kRed);
    // A full-screen gradient: green along the bottom, navy along the top.
    list.BeginItem(eng::DrawOrder::Screen(), nullptr);
    const auto a = list.AddVertex({{0, 0, 0}, kGreen, {}});
    const auto b = list.AddVertex({{kSize, 0, 0}, kGreen, {}});
    const auto c = list.AddVertex({{kSize, kSize, 0}, kNavy, {}});
    const auto d = list.AddVertex({{0, kSize, 0}, kNavy, {}});
    list.AddQuad(a, b, c, d);
    AddRectangle(list, {24, 24}, {40, 40}, kRed, 1);   // above the cover
    target.Clear({0, 0, 0, 1});
    target.Draw(list, eng::Camera{});
    EXPECT_EQ(target.ReadPixel(32, 32), kRedPixel);
    EXPECT_EQ(target.ReadPixel(18, 32), target.ReadPixel(60, 32));   // the square under it is gone
    EXPECT_EQ(SentTriangles(target), 4u);
}

}  // namespace
