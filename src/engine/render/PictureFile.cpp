#include "engine/render/PictureFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

namespace eng {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

long long ReadBigEndian32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<long long>((std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
                                  (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]});
}

int ClampSide(long long v) { return static_cast<int>(std::min<long long>(v, 0x7FFFFFFF)); }

std::optional<PictureHeader> ReadPng(std::span<const std::uint8_t> b) {
    if (b.size() < 24 || !std::equal(kPngSignature.begin(), kPngSignature.end(), b.begin())) return std::nullopt;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    return PictureHeader{PictureFormat::Png, ClampSide(ReadBigEndian32(b, 16)), ClampSide(ReadBigEndian32(b, 20))};
}

std::optional<PictureHeader> ReadGif(std::span<const std::uint8_t> b) {
    if (b.size() < 10 || b[0] != 'G' || b[1] != 'I' || b[2] != 'F' || b[3] != '8' || (b[4] != '7' && b[4] != '9') ||
        b[5] != 'a')
        return std::nullopt;
    return PictureHeader{PictureFormat::Gif, b[6] | (b[7] << 8), b[8] | (b[9] << 8)};
}

// Walks the JPEG segments up to the first start-of-frame marker.
std::optional<PictureHeader> ReadJpeg(std::span<const std::uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = b[at + 1];
        const std::size_t length = (std::size_t{b[at + 2]} << 8) | b[at + 3];
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (at + 9 > b.size()) return std::nullopt;
            return PictureHeader{PictureFormat::Jpeg, (b[at + 7] << 8) | b[at + 8], (b[at + 5] << 8) | b[at + 6]};
        }
        if (length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(std::span<const std::uint8_t> bytes) {
    std::optional<PictureHeader> header = ReadPng(bytes);
    if (!header) header = ReadJpeg(bytes);
    if (!header) header = ReadGif(bytes);
    if (header && (header->width <= 0 || header->height <= 0)) return std::nullopt;
    return header;
}

std::string PictureRefusal(const PictureHeader& header) {
    if (header.width <= kMaxPictureSide && header.height <= kMaxPictureSide) return {};
    return "the picture claims " + std::to_string(header.width) + "x" + std::to_string(header.height) +
           " pixels, above the limit of " + std::to_string(kMaxPictureSide) + "x" + std::to_string(kMaxPictureSide);
}

SDL_Surface* DecodePictureSurface(std::span<const std::uint8_t> bytes, std::string& problem) {
    const std::optional<PictureHeader> header = ReadPictureHeader(bytes);
    if (!header) {
        problem = "not a PNG, JPEG or GIF picture";
        return nullptr;
    }
    if (problem = PictureRefusal(*header); !problem.empty()) return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = stream ? IMG_Load_RW(stream, /*freesrc=*/1) : nullptr;
    if (!decoded) {
        problem = std::string("the picture does not decode (") + IMG_GetError() + ")";
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) problem = std::string("the picture could not be converted (") + SDL_GetError() + ")";
    return rgba;
}

SDL_Surface* LoadPictureSurface(const std::string& path, std::string& problem) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "missing or unreadable";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    std::array<char, 64 * 1024> chunk{};
    while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk.data(), chunk.data() + in.gcount());
        if (bytes.size() > kMaxPictureFileBytes) {
            problem = "the file is larger than " + std::to_string(kMaxPictureFileBytes / (1024 * 1024)) + " MiB";
            return nullptr;
        }
    }
    if (in.bad()) {
        problem = "unreadable";
        return nullptr;
    }
    return DecodePictureSurface(bytes, problem);
}

}  // namespace eng
