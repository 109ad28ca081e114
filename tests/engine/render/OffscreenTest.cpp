/*
 * Draws small scenes into a 200 x 150 offscreen frame and reads single pixels back to check where
 * polygons, outlines, sprites, patterns and text land. A test gathers items in the fixture's draw
 * list, Draw() submits them, and then pixels, or the submitted batches and vertices, are compared
 * with the expected ones. The fixture clears the frame once, when it is built, so a pixel that
 * nothing covers keeps the background colour. Frame rows count from the bottom, picture rows from
 * the top. The failure cases also look at the captured log.
 */
#include "engine/Log.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Shapes.h"
#include "engine/render/Text.h"
#include "engine/render/TextureCache.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 150;
const glm::vec4 kBackground{0.0f, 0.0f, 0.2f, 1.0f};
// 0.2 * 255 = 51 exactly, so the cleared colour can be compared without a tolerance.
const glm::u8vec3 kBackgroundPixel{0, 0, 51};
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};
const glm::vec4 kYellow{1, 1, 0, 1};

std::vector<glm::vec3> OnPlane(const std::vector<glm::vec2>& points, float z = 0.0f) {
    std::vector<glm::vec3> out;
    for (const auto& p : points) out.push_back({p, z});
    return out;
}

// With y up the corners run counter-clockwise from min, which holds only while min is below and to
// the left of max.
eng::PolygonMesh Rectangle(glm::vec2 min, glm::vec2 max) {
    const std::vector<glm::vec2> outline{min, {max.x, min.y}, max, {min.x, max.y}};
    return eng::PolygonMesh::FromOutline(outline);
}

// An offscreen frame with a map camera that looks straight at the z = 0 plane.
class OffscreenFrame : public testing::Test {
protected:
    OffscreenFrame() : target(kWidth, kHeight), textures(target.Renderer()) {
        // The z = 0 plane lies 10 units straight ahead. SameScreenArea() has that distance built
        // in, so the two must change together.
        camera.position = {0.0f, 0.0f, -10.0f};
        camera.pitchDegrees = 0.0f;
        camera.fieldOfViewDegrees = 60.0f;
        // Equal to the target's size, so that WorldToScreen() gives coordinates ReadPixel() can
        // take as they are.
        camera.viewportSize = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
        target.Clear(kBackground);
    }

    // Submits the whole list at once, so a test adds all its items first: which item covers which
    // is settled across the list, not call by call.
    void Draw() {
        target.Draw(list, camera);
        target.Flush();
    }

    // The casts cut off the fraction, so a test should pick points well inside a shape; one on an
    // edge could fall to either side.
    glm::u8vec3 PixelAtWorld(const glm::vec3& world) {
        const auto screen = camera.WorldToScreen(world);
        EXPECT_TRUE(screen.has_value());
        return target.ReadPixel(static_cast<int>(screen->x), static_cast<int>(screen->y));
    }

    // Picture in four 2x2 blocks: red, green on the top row; blue, white below. (SDL's software
    // renderer never samples the last texel row and column, so one-texel blocks would not show.)
    const eng::Texture* FourColours() {
        std::vector<std::uint32_t> pixels(16);
        const std::uint32_t blocks[2][2] = {{0xFF0000FF, 0x00FF00FF}, {0x0000FFFF, 0xFFFFFFFF}};
        for (int y = 0; y < 4; ++y) {
            // Halving turns 0, 1, 2, 3 into block 0, 0, 1, 1: x = 3, y = 1 takes blocks[0][1],
            // green. Red sits in the top byte of a value and alpha in the lowest.
            for (int x = 0; x < 4; ++x) pixels[static_cast<std::size_t>(y * 4 + x)] = blocks[y / 2][x / 2];
        }
        return textures.FromPixels("four colours", 4, 4, pixels.data());
    }

    // Transform that keeps a shape under the same screen area at any depth (camera at z = -10).
    static glm::mat4 SameScreenArea(glm::vec2 onMap, float z) {
        // Projection divides by the distance from the camera, z + 10, so growing both the offset
        // and the size by the same ratio cancels it. For z = 2 the scale is 1.2: a shape meant for
        // x = -3 moves to -3.6 and gets 1.2 times as large, yet covers the same pixels. z must
        // stay above -10, or the scale is no longer positive.
        const float scale = (z + 10.0f) / 10.0f;
        return glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(onMap * scale, z)), glm::vec3(scale));
    }

    // Must stay declared before textures, which is built from its renderer. Members are destroyed
    // in reverse order, so the cache also goes before the target does.
    eng::OffscreenTarget target;
    eng::TextureCache textures;
    eng::Camera camera;
    eng::DrawList list;
};

TEST_F(OffscreenFrame, SmallSceneLandsOnTheExpectedPixels) {
    ASSERT_TRUE(target.Valid());
    // A concave land on the map (an L), seen through the camera.
    const std::vector<glm::vec2> land{{1.5f, -5}, {5.5f, -5}, {5.5f, -4}, {2.5f, -4}, {2.5f, -1}, {1.5f, -1}};
    eng::AddFilledPolygon(list, eng::DrawOrder::World(), eng::PolygonMesh::FromOutline(land), glm::mat4(1.0f), kRed);
    // A UI outline with its top side switched off.
    const std::vector<glm::vec2> square{{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    // Entry i styles the side from point i to the next one. The third, (50, 50) to (10, 50), is
    // the hidden top; the fourth exists because the outline is closed, and leads back to the first
    // point.
    const std::vector<eng::PolylineSegment> sides{{true, kGreen}, {true, kGreen}, {false, kGreen}, {true, kYellow}};
    eng::AddPolyline(list, eng::DrawOrder::Screen(), OnPlane(square), sides, {.width = 4.0f, .closed = true});
    // A sprite and its greyscale look.
    const eng::Texture* picture = FourColours();
    // The sprite is 40 pixels wide and high, so each colour block covers 20 x 20 of them, and the
    // probes below sit well inside their blocks.
    eng::AddSprite(list, eng::DrawOrder::Screen(), {.texture = picture}, {10, 90}, {50, 130});
    eng::AddSprite(list, eng::DrawOrder::Screen(), {.texture = picture, .greyscale = true}, {60, 90}, {80, 110});
    // A text; "I" is a solid bar, so the middle of its glyph is fully inked.
    eng::FontLibrary fonts(target.Renderer());
    // The library owns the atlas pages the glyphs are drawn from, so it has to live until Draw()
    // is done.
    ASSERT_TRUE(fonts.Available()) << "DejaVu Sans is needed (fonts-dejavu-core)";
    const eng::TextLayout text = eng::LayoutText(fonts, "<color=#00FF00>I</color>", {.fontSize = 40});
    // The tags produce no glyphs, only the "I" does. Later checks index quads[0], so the test
    // stops here if that fails.
    ASSERT_EQ(text.quads.size(), 1u);
    const glm::mat4 textPlace = glm::translate(glm::mat4(1.0f), glm::vec3(150.0f, 110.0f, 0.0f));
    // The white tint leaves the colour from the tag unchanged, which is why the glyph is expected
    // to be green.
    eng::AddText(list, eng::DrawOrder::Screen(), text.quads, textPlace, glm::vec4(1.0f, 1.0f, 1.0f, 1.0f));
    Draw();
    // The checks below read the target, not this file, so they do not depend on whether it could
    // be written.
    target.SavePng(testing::TempDir() + "render_small_scene.png");

    EXPECT_EQ(PixelAtWorld({2.0f, -1.5f, 0.0f}), glm::u8vec3(255, 0, 0));  // the L's upright
    EXPECT_EQ(PixelAtWorld({5.0f, -4.5f, 0.0f}), glm::u8vec3(255, 0, 0));  // the L's foot
    EXPECT_EQ(PixelAtWorld({4.0f, -2.0f, 0.0f}), kBackgroundPixel);        // the notch
    EXPECT_EQ(target.ReadPixel(30, 10), glm::u8vec3(0, 255, 0));           // bottom side
    EXPECT_EQ(target.ReadPixel(50, 30), glm::u8vec3(0, 255, 0));           // right side
    EXPECT_EQ(target.ReadPixel(10, 30), glm::u8vec3(255, 255, 0));         // left side, own colour
    EXPECT_EQ(target.ReadPixel(30, 50), kBackgroundPixel);                 // switched-off top
    EXPECT_EQ(target.ReadPixel(30, 30), kBackgroundPixel);                 // inside
    EXPECT_EQ(target.ReadPixel(15, 125), glm::u8vec3(255, 0, 0));          // picture, top left
    EXPECT_EQ(target.ReadPixel(45, 125), glm::u8vec3(0, 255, 0));
    EXPECT_EQ(target.ReadPixel(15, 95), glm::u8vec3(0, 0, 255));
    EXPECT_EQ(target.ReadPixel(45, 95), glm::u8vec3(255, 255, 255));
    const glm::u8vec3 grey = target.ReadPixel(64, 106);  // greyscale of red
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    // Equal channels alone would also hold for a black pixel, so the grey must be clearly bright
    // too.
    EXPECT_GT(grey.r, 40);
    const auto& bar = text.quads[0];
    // Corners 0 and 2 are opposite, so their mean is the glyph's centre. Layout coordinates know
    // nothing of textPlace, so its offset is added by hand.
    const glm::vec2 middle = (bar.corners[0] + bar.corners[2]) * 0.5f + glm::vec2(150.0f, 110.0f);
    EXPECT_EQ(target.ReadPixel(static_cast<int>(middle.x), static_cast<int>(middle.y)), glm::u8vec3(0, 255, 0));
    EXPECT_EQ(target.ReadPixel(static_cast<int>(middle.x) + 20, static_cast<int>(middle.y)), kBackgroundPixel);
}

TEST_F(OffscreenFrame, NearerItemsCoverFartherOnesWhateverTheOrderAdded) {
    const eng::PolygonMesh square = Rectangle({-1, -1}, {1, 1});
    // Green is 8 units from the camera and red 12, at the same place on screen. Green is added
    // first, so drawing in order of adding would wrongly leave red on top.
    eng::AddFilledPolygon(list, eng::DrawOrder::World(), square, SameScreenArea({-3, 0}, -2), kGreen);
    eng::AddFilledPolygon(list, eng::DrawOrder::World(), square, SameScreenArea({-3, 0}, 2), kRed);
    // A higher sorting order goes on top even though it lies farther away.
    eng::AddFilledPolygon(list, eng::DrawOrder::World(1), square, SameScreenArea({3, 0}, 4), kBlue);
    // Red is nearer (9 units against 14) and added later, so only the sorting order can keep blue
    // on top.
    eng::AddFilledPolygon(list, eng::DrawOrder::World(0), square, SameScreenArea({3, 0}, -1), kRed);
    // An explicit depth overrides the one taken from the item's position.
    eng::AddFilledPolygon(list, eng::DrawOrder::World(), square, SameScreenArea({0, 3}, -3), kBlue);
    // By position red would win, being 6 units away against blue's 7; the given depth of 100 sends
    // it behind.
    eng::AddFilledPolygon(list, eng::DrawOrder::WorldAtDepth(100.0f), square, SameScreenArea({0, 3}, -4), kRed);
    Draw();
    EXPECT_EQ(PixelAtWorld({-3.0f, 0.0f, 0.0f}), glm::u8vec3(0, 255, 0));
    EXPECT_EQ(PixelAtWorld({3.0f, 0.0f, 0.0f}), glm::u8vec3(0, 0, 255));
    EXPECT_EQ(PixelAtWorld({0.0f, 3.0f, 0.0f}), glm::u8vec3(0, 0, 255));
}

TEST_F(OffscreenFrame, ScreenItemsGoOverTheWorldInTheOrderAdded) {
    eng::AddSprite(list, eng::DrawOrder::Screen(), {.tint = kGreen}, {90, 65}, {110, 85});
    eng::AddSprite(list, eng::DrawOrder::Screen(), {.tint = kBlue}, {100, 65}, {120, 85});
    // Added last and lying under both sprites, so it would hide them if world items were not drawn
    // first. The probe at (100, 95), above the sprites, shows that it was drawn at all.
    eng::AddFilledPolygon(list, eng::DrawOrder::World(), Rectangle({-3, -3}, {3, 3}), glm::mat4(1.0f), kRed);
    Draw();
    EXPECT_EQ(target.ReadPixel(95, 75), glm::u8vec3(0, 255, 0));
    // Column 105 is in the strip from 100 to 110 that both sprites cover; the later one, blue, has
    // to show.
    EXPECT_EQ(target.ReadPixel(105, 75), glm::u8vec3(0, 0, 255));
    EXPECT_EQ(target.ReadPixel(100, 95), glm::u8vec3(255, 0, 0));
}

TEST_F(OffscreenFrame, OnlyConsecutiveItemsWithOneTextureShareACall) {
    const eng::Texture* picture = FourColours();
    const auto order = eng::DrawOrder::Screen();
    eng::AddSprite(list, order, {.texture = picture}, {0, 0}, {10, 10});
    eng::AddSprite(list, order, {.texture = picture}, {20, 0}, {30, 10});
    // The arc has no texture, so it ends the first batch. The sprite after it cannot join the
    // earlier two without being drawn ahead of the arc.
    eng::AddArc(list, order, {50, 50, 0}, 5, 10, 0, 270, kYellow);
    eng::AddSprite(list, order, {.texture = picture}, {40, 0}, {50, 10});
    Draw();
    const auto batches = target.Submitter().Batches();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].texture, picture);
    // Two sprites of one quad each: 2 quads * 2 triangles * 3 indices = 12.
    EXPECT_EQ(batches[0].indexCount, 12u);
    EXPECT_EQ(batches[1].texture, nullptr);
    EXPECT_EQ(batches[2].texture, picture);
}

TEST_F(OffscreenFrame, FloorReachingBehindTheCameraIsCutAtTheNearPlane) {
    // A floor one unit below the camera, running from behind it far into the view.
    const std::vector<eng::Vertex> floor{{{-20, -1, -30}, kRed, {}}, {{20, -1, -30}, kRed, {}},
                                         {{20, -1, 40}, kRed, {}}, {{-20, -1, 40}, kRed, {}}};
    // Both triangles have corners behind the camera, which sits at z = -10 while the near edge is
    // at z = -30, so each of them has to be cut.
    const std::vector<std::uint32_t> indices{0, 1, 2, 0, 2, 3};
    list.AddMesh(eng::DrawOrder::World(), nullptr, floor, indices);
    Draw();
    EXPECT_EQ(PixelAtWorld({0.0f, -1.0f, 5.0f}), glm::u8vec3(255, 0, 0));
    EXPECT_EQ(target.ReadPixel(100, 5), glm::u8vec3(255, 0, 0));        // close floor, bottom of the view
    // With no pitch the horizon runs through the middle row, 75, so a floor below the camera can
    // never reach row 145.
    EXPECT_EQ(target.ReadPixel(100, kHeight - 5), kBackgroundPixel);   // above the horizon
    for (const eng::ScreenVertex& v : target.Submitter().Vertices()) {
        // A corner left close to the camera's own plane would be divided by a distance near zero
        // and land at an enormous coordinate.
        EXPECT_LT(std::abs(v.y), 1e5f);
    }
}

TEST_F(OffscreenFrame, PatternIsTiledExplicitlyAndScrollsWithTime) {
    // Pattern picture: left half red, right half blue.
    std::vector<std::uint32_t> pixels(16, 0xFF0000FF);
    std::fill(pixels.begin() + 8, pixels.end(), 0x0000FFFF);
    const eng::Texture* stripes = textures.FromPixels("stripes", 16, 1, pixels.data());
    // Tiles of 20 pixels repeat 4 times along the 80 pixel band, each with 10 pixels of red and
    // then 10 of blue.
    eng::FillMaterial material{.mainColor = kBackground, .pattern = stripes, .tileSize = {20, 20}, .scrollSpeed = {0.5f, 0}};
    const eng::PolygonMesh band = Rectangle({0, 0}, {80, 20});
    const glm::mat4 place = glm::translate(glm::mat4(1.0f), {10, 100, 0});
    eng::AddPatternFill(list, eng::DrawOrder::Screen(), band, place, material, 0.0);
    // The second band lies 50 pixels lower, at rows 50 to 70, and is drawn as at one second, so
    // one frame shows both moments.
    eng::AddPatternFill(list, eng::DrawOrder::Screen(), band, glm::translate(place, {0, -50, 0}), material, 1.0);
    Draw();
    for (int tile = 0; tile < 4; ++tile) {
        SCOPED_TRACE(tile);
        const int x = 10 + tile * 20;
        // Offsets 5 and 15 are the middles of a tile's two halves, away from the seams. A shift of
        // half a tile looks the same in either direction, so these probes do not tell which way
        // the pattern moves.
        EXPECT_EQ(target.ReadPixel(x + 5, 110), glm::u8vec3(255, 0, 0));
        EXPECT_EQ(target.ReadPixel(x + 15, 110), glm::u8vec3(0, 0, 255));
        // Half a tile later (0.5 tiles per second, one second) the stripes have swapped.
        EXPECT_EQ(target.ReadPixel(x + 5, 60), glm::u8vec3(0, 0, 255));
        EXPECT_EQ(target.ReadPixel(x + 15, 60), glm::u8vec3(255, 0, 0));
    }
    // 3 s * 0.5 tiles per second = 1.5 tiles; whole tiles are dropped, which leaves 0.5.
    EXPECT_EQ(material.PatternOffset(3.0), glm::vec2(0.5f, 0.0f));
}

TEST_F(OffscreenFrame, SavedFrameLoadsBackAsAPicture) {
    eng::AddSprite(list, eng::DrawOrder::Screen(), {.tint = kYellow}, {0, 0}, {100, 150});
    Draw();
    const std::string path = testing::TempDir() + "render_saved_frame.png";
    ASSERT_TRUE(target.SavePng(path));
    const eng::Texture* loaded = textures.Get(path);
    // Get() hands out a placeholder when a picture fails to load, so a pointer alone would not
    // prove that the file was readable.
    EXPECT_FALSE(textures.IsPlaceholder(loaded));
    EXPECT_EQ(loaded->Width(), kWidth);
    EXPECT_EQ(loaded->Height(), kHeight);
    std::remove(path.c_str());
}

TEST_F(OffscreenFrame, MissingPictureLogsOnceAndShowsThePlaceholder) {
    // Has to exist before the first Get(), which is the call that logs.
    eng::LogCapture log;
    const eng::Texture* first = textures.Get("/no/such/picture.png");
    const eng::Texture* second = textures.Get("/no/such/picture.png");
    // The failure is remembered: the second request gives the same placeholder without a second
    // line.
    EXPECT_EQ(log.Count("/no/such/picture.png"), 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(textures.IsPlaceholder(first));
    eng::AddSprite(list, eng::DrawOrder::Screen(), {.texture = first}, {0, 0}, {40, 40});
    Draw();
    // The placeholder is a pattern of magenta and black, so two probes 10 pixels apart are needed
    // to recognise it.
    EXPECT_EQ(target.ReadPixel(2, 37), glm::u8vec3(255, 0, 255));
    EXPECT_EQ(target.ReadPixel(12, 37), glm::u8vec3(0, 0, 0));
}

TEST_F(OffscreenFrame, MissingFontLogsOnceAndDrawsNoText) {
    eng::LogCapture log;
    eng::FontLibrary fonts(target.Renderer(), "/no/such/font.ttf");
    EXPECT_FALSE(fonts.Available());
    // The one error comes from building the library. The count is checked again at the end,
    // because laying out text without a font must not add more.
    EXPECT_EQ(log.ErrorCount(), 1);
    eng::TextBlock block;
    block.SetText("12");
    EXPECT_TRUE(block.Layout(fonts).quads.empty());
    eng::AddText(list, eng::DrawOrder::Screen(), block.Layout(fonts).quads, glm::mat4(1.0f));
    // With no quads AddText() must not even begin an item, so nothing reaches the renderer.
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(log.ErrorCount(), 1);
}

}  // namespace
