// PNG files written from RGBA pixels: exact round trips, the picture as the game loads and draws
// it, and clear failures for bad input.
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/render/ImageOnDemand.h"
#include "engine/render/Offscreen.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Shapes.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string TempPath(const std::string& name) { return testing::TempDir() + name; }

// A picture whose pixels all differ in every channel, with opaque, half-covered and clear ones.
std::vector<std::uint32_t> Gradient(int width, int height) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto r = static_cast<std::uint32_t>(x * 40 + 7), g = static_cast<std::uint32_t>(y * 50 + 3);
            const auto b = static_cast<std::uint32_t>(255 - x * 20 - y * 9), a = static_cast<std::uint32_t>((x + y * width) * 255 / (width * height - 1));
            pixels.push_back((r << 24) | (g << 16) | (b << 8) | a);
        }
    }
    return pixels;
}

TEST(PngWriterTest, PixelsComeBackExactlyIncludingAlpha) {
    const int width = 5, height = 3;  // odd sizes catch row-pitch mistakes
    const std::vector<std::uint32_t> pixels = Gradient(width, height);
    const std::string path = TempPath("png_writer_round_trip.png");
    ASSERT_TRUE(eng::SavePngRGBA(path, width, height, pixels.data()));
    const auto back = eng::ReadPictureRGBA(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, width);
    EXPECT_EQ(back->height, height);
    EXPECT_EQ(back->pixels, pixels);
    EXPECT_EQ(back->At(4, 2), pixels.back());
    EXPECT_EQ(eng::RgbaPicture::Alpha(back->At(0, 0)), 0);
    EXPECT_EQ(eng::RgbaPicture::Alpha(back->At(4, 2)), 255);
    std::remove(path.c_str());
}

TEST(PngWriterTest, SavedPictureLoadsAndDrawsThroughTheTextureCache) {
    // 4 x 4 in 2 x 2 blocks (the software renderer skips the last texel row and column):
    // opaque red and half-transparent white on top, clear and opaque blue below.
    const std::uint32_t blocks[2][2] = {{0xFF0000FFu, 0xFFFFFF80u}, {0x00000000u, 0x0000FFFFu}};
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) pixels.push_back(blocks[y / 2][x / 2]);
    }
    const std::string path = TempPath("png_writer_blocks.png");
    ASSERT_TRUE(eng::SavePngRGBA(path, 4, 4, pixels.data()));

    eng::OffscreenTarget target(80, 80);
    ASSERT_TRUE(target.Valid());
    eng::TextureCache textures(target.Renderer());
    const eng::Texture* texture = textures.Get(path);
    ASSERT_FALSE(textures.IsPlaceholder(texture));
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(texture->Height(), 4);

    eng::DrawList list;
    eng::AddSprite(list, eng::DrawOrder::Screen(), {.texture = texture}, {0, 0}, {80, 80});
    eng::Camera camera;
    camera.viewportSize = {80.0f, 80.0f};
    target.Clear({0.0f, 0.0f, 0.0f, 1.0f});
    target.Draw(list, camera);
    target.Flush();
    // Screen rows run up from the bottom, picture rows down from the top.
    EXPECT_EQ(target.ReadPixel(20, 60), glm::u8vec3(255, 0, 0));
    EXPECT_EQ(target.ReadPixel(20, 20), glm::u8vec3(0, 0, 0));
    EXPECT_EQ(target.ReadPixel(60, 20), glm::u8vec3(0, 0, 255));
    const glm::u8vec3 half = target.ReadPixel(60, 60);  // white at alpha 128 over black
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_EQ(half.r, half.g);
    EXPECT_EQ(half.g, half.b);

    // Only the colour picture is uploaded until its greyscale look is first drawn.
    EXPECT_EQ(textures.UploadedCount(), 1u);
    list = {};
    eng::AddSprite(list, eng::DrawOrder::Screen(), {.texture = texture, .greyscale = true}, {0, 0}, {80, 80});
    target.Clear({0.0f, 0.0f, 0.0f, 1.0f});
    target.Draw(list, camera);
    target.Flush();
    EXPECT_EQ(textures.UploadedCount(), 2u);
    const glm::u8vec3 grey = target.ReadPixel(20, 60);   // red without colour
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);
    EXPECT_NEAR(grey.r, 77, 2);
    EXPECT_EQ(target.ReadPixel(60, 20), glm::u8vec3(29, 29, 29));   // blue without colour
    EXPECT_EQ(textures.Greyscale(path), texture->Greyscale());
    EXPECT_EQ(textures.UploadedCount(), 2u);
    std::remove(path.c_str());
}

TEST(PngWriterTest, BadInputFailsWithOneLogLine) {
    const std::uint32_t pixel = 0x11223344u;
    struct Case {
        const char* what;
        std::string path;
        int width;
        int height;
        const std::uint32_t* pixels;
    };
    const Case cases[] = {
        {"zero width", TempPath("png_writer_bad_1.png"), 0, 1, &pixel},
        {"negative height", TempPath("png_writer_bad_2.png"), 1, -1, &pixel},
        {"no pixels", TempPath("png_writer_bad_3.png"), 1, 1, nullptr},
        {"folder that does not exist", "/no/such/folder/picture.png", 1, 1, &pixel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::LogCapture log;
        EXPECT_FALSE(eng::SavePngRGBA(c.path, c.width, c.height, c.pixels));
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_EQ(log.Count(c.path), 1);
        EXPECT_FALSE(std::ifstream(c.path).good());
    }
}

TEST(PngWriterTest, UnreadablePicturesGiveNothingAndOneLogLine) {
    const std::string notAPicture = TempPath("png_writer_not_a_picture.png");
    std::ofstream(notAPicture) << "this is text, not a picture\n";
    for (const std::string& path : {std::string("/no/such/picture.png"), notAPicture}) {
        SCOPED_TRACE(path);
        eng::LogCapture log;
        EXPECT_FALSE(eng::ReadPictureRGBA(path).has_value());
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_EQ(log.Count(path), 1);
    }
    std::remove(notAPicture.c_str());
}

// A real PNG whose header is changed to claim a giant size: refused from the header alone, by the
// texture cache (shipped pictures) and the RGBA reader, before any pixel memory is taken.
TEST(PngWriterTest, PicturesClaimingGiantSizesAreRefusedFromTheirHeader) {
    const std::uint32_t pixel = 0x336699FFu;
    const std::string path = TempPath("png_writer_giant.png");
    for (const auto& [width, height] : {std::pair{30000u, 30000u}, std::pair{65535u, 65535u}, std::pair{4097u, 1u},
                                        std::pair{1u, 0x7FFFFFFFu}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        ASSERT_TRUE(eng::SavePngRGBA(path, 1, 1, &pixel));
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        const unsigned char size[8] = {
            static_cast<unsigned char>(width >> 24), static_cast<unsigned char>(width >> 16),
            static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(width),
            static_cast<unsigned char>(height >> 24), static_cast<unsigned char>(height >> 16),
            static_cast<unsigned char>(height >> 8), static_cast<unsigned char>(height)};
        file.seekp(16);
        file.write(reinterpret_cast<const char*>(size), sizeof size);
        file.close();

        eng::OffscreenTarget target(8, 8);
        eng::TextureCache textures(target.Renderer());
        eng::LogCapture log;
        EXPECT_TRUE(textures.IsPlaceholder(textures.Get(path)));
        EXPECT_FALSE(eng::ReadPictureRGBA(path).has_value());
        EXPECT_EQ(log.ErrorCount(), 2);
        EXPECT_EQ(log.Count("above the limit"), 2);
    }
    std::remove(path.c_str());
}

}  // namespace

namespace {

// A big tinted picture reaching far beyond the screen (the closed transition curtain) covers
// every pixel it should: no column of the scene shows through.
// SDL2_image is loaded once per process, so the missing library is tried in a fresh child: no
// picture is written or read, each failure is one log line naming the reason, nothing crashes.
TEST(ImageLibrary, WithoutSdl2ImagePicturesFailWithTheReason) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            eng::UseImageLibraryForTests("libSDL2_image-no-such-build.so.0");
            eng::LogCapture log;
            const std::vector<std::uint32_t> pixels = Gradient(4, 4);
            const bool saved = eng::SavePngRGBA(TempPath("png_without_library.png"), 4, 4, pixels.data());
            const bool read = eng::ReadPictureRGBA((eng::AssetsDir() / "pictures/pattern_land.png").string()).has_value();
            const bool told = log.ErrorCount() == 2 && log.Count("SDL2_image is not available") == 2 &&
                              !eng::ImageLibraryError().empty();
            std::_Exit(!saved && !read && told ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ScreenSpriteTest, BigSpriteReachingOffScreenLeavesNoGap) {
    struct Case {
        glm::vec2 min, max;
        int coveredFrom, coveredTo;   // screen columns that must be covered
    };
    const Case cases[] = {
        {{-856, -1140}, {644, 1860}, 0, 636},
        {{636, -1140}, {2136, 1860}, 644, 1279},
        {{-3000, -3000}, {4000, 4000}, 0, 1279},
        {{100, 100}, {400, 700}, 104, 396},
    };
    eng::OffscreenTarget target(1280, 720);
    ASSERT_TRUE(target.Valid());
    eng::TextureCache textures(target.Renderer());
    // Opaque inside a two-texel clear border, as the curtain picture is.
    std::vector<std::uint32_t> pixels(512 * 1024, 0xFFFFFFFFu);
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 512; ++x)
            if (x < 2 || x >= 510 || y < 2 || y >= 1022) pixels[static_cast<std::size_t>(y * 512 + x)] = 0xFFFFFF00u;
    const eng::Texture* texture = textures.FromPixels("bordered", 512, 1024, pixels.data());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min.x) + " to " + std::to_string(c.max.x));
        eng::DrawList list;
        eng::AddSprite(list, eng::DrawOrder::Screen(), {.texture = texture, .tint = {27 / 255.0f, 58 / 255.0f, 92 / 255.0f, 1}},
                       c.min, c.max);
        eng::Camera camera;
        camera.viewportSize = {1280.0f, 720.0f};
        target.Clear({0.0f, 0.0f, 0.0f, 1.0f});
        target.Draw(list, camera);
        target.Flush();
        int gaps = 0;
        for (int x = c.coveredFrom; x <= c.coveredTo; ++x)
            for (int y : {150, 360, 500})
                if (target.ReadPixel(x, y).b < 80) ++gaps;
        EXPECT_EQ(gaps, 0);
    }
}

}  // namespace
