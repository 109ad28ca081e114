#pragma once
// PNG files to and from plain RGBA pixels, for tools and tests that make or check pictures
// without a renderer. Pixels run row by row, top row first; each is one 32-bit value 0xRRGGBBAA
// (red in the high byte), the same layout TextureCache::FromPixels takes. Alpha is straight
// (not premultiplied).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Writes the pixels as an 8-bit RGBA PNG. False (and one log line) when the size is not
// positive, the pixels are missing or the file cannot be written.
bool SavePngRGBA(const std::string& path, int width, int height, const std::uint32_t* rgba);

struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // width * height values, 0xRRGGBBAA

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
    static std::uint8_t Alpha(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel & 0xFFu); }
};

// Reads any picture file SDL2_image understands into RGBA pixels; nothing (and one log line)
// when the file is missing or unreadable.
std::optional<RgbaPicture> ReadPictureRGBA(const std::string& path);

}  // namespace eng
