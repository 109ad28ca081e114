#include "engine/render/Offscreen.h"
#include "engine/render/Shapes.h"
#include "engine/render/TextureCache.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// SDL's software renderer draws an upright one-colour quad as a picture copy; the picture must
// still come out turned or mirrored as its corners say.
struct TurnCase {
    const char* what;
    float degrees;        // counter-clockwise
    glm::vec4 uvRect;     // left, top, right, bottom
    glm::u8vec3 topLeft;  // what shows in the top-left quarter
    glm::u8vec3 topRight;
    friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.what; }
};

class TurnedPicture : public testing::TestWithParam<TurnCase> {};

TEST_P(TurnedPicture, ShowsItsCornersWhereTheyWereAsked) {
    const TurnCase& c = GetParam();
    eng::OffscreenTarget target(100, 100);
    eng::TextureCache textures(target.Renderer());
    // Red, green on the top row; blue, white below; in 2x2 blocks.
    std::vector<std::uint32_t> pixels(16);
    const std::uint32_t blocks[2][2] = {{0xFF0000FF, 0x00FF00FF}, {0x0000FFFF, 0xFFFFFFFF}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) pixels[static_cast<std::size_t>(y * 4 + x)] = blocks[y / 2][x / 2];
    eng::SpriteLook look;
    look.texture = textures.FromPixels("four", 4, 4, pixels.data());
    look.uvRect = c.uvRect;
    const glm::mat4 place = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(50.0f, 50.0f, 0.0f)),
                                        glm::radians(c.degrees), glm::vec3(0.0f, 0.0f, 1.0f));
    eng::DrawList list;
    eng::AddSprite(list, eng::DrawOrder::Screen(), look, {-40.0f, -40.0f}, {40.0f, 40.0f}, place);
    target.Clear({0, 0, 0, 1});
    target.Draw(list, eng::Camera{});
    EXPECT_EQ(target.ReadPixel(25, 75), c.topLeft) << c.what;
    EXPECT_EQ(target.ReadPixel(75, 75), c.topRight) << c.what;
}

constexpr glm::u8vec3 kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

INSTANTIATE_TEST_SUITE_P(
    Offscreen, TurnedPicture,
    testing::Values(TurnCase{"upright", 0.0f, {0, 0, 1, 1}, kRed, kGreen},
                    TurnCase{"mirrored", 0.0f, {1, 0, 0, 1}, kGreen, kRed},
                    TurnCase{"quarter turn clockwise", -90.0f, {0, 0, 1, 1}, kBlue, kRed},
                    TurnCase{"quarter turn counter-clockwise", 90.0f, {0, 0, 1, 1}, kGreen, kWhite},
                    TurnCase{"half turn", 180.0f, {0, 0, 1, 1}, kWhite, kBlue}));

}  // namespace
