/*
 * Turns PNG or JPEG bytes into an RGBA32 surface in steps, each of which can end the work with a
 * reason: the file is read under a size cap, the header is parsed by hand, the stated sides are
 * compared with the limit, and only then do SDL2_image's decoder and a conversion run. The file
 * route ends in the memory route, so both apply the same header checks.
 */
#include "engine/render/PictureFile.h"

#include "engine/FileRead.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <vector>

namespace eng {
namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// The result is wider than 32 bits so that a side of 0x80000000 or more stays positive. The caller
// makes sure that the four bytes from `at` on exist.
long long ReadBigEndian32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<long long>((std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
                                  (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]});
}

// A claimed 0xFFFFFFFF becomes 2147483647 instead of a negative int, and so still fails as too
// large in PictureRefusal.
int ClampSide(long long v) { return static_cast<int>(std::min<long long>(v, 0x7FFFFFFF)); }

std::optional<PictureHeader> ReadPng(std::span<const std::uint8_t> b) {
    // 24 bytes: signature 8, chunk length 4, chunk type 4, width 4, height 4.
    if (b.size() < 24 || !std::equal(kPngSignature.begin(), kPngSignature.end(), b.begin())) return std::nullopt;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    return PictureHeader{PictureFormat::Png, ClampSide(ReadBigEndian32(b, 16)), ClampSide(ReadBigEndian32(b, 20))};
}

// Walks the JPEG segments up to the first start-of-frame marker, the one the decoder sizes its
// picture by. Fill bytes before a marker are skipped as the decoder skips them; anything else
// out of place refuses the file rather than guess where the decoder would go on.
std::optional<PictureHeader> ReadJpeg(std::span<const std::uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        while (at + 1 < b.size() && b[at + 1] == 0xFF) ++at;   // fill bytes
        // The skipped fill bytes moved `at`, so the marker and length need their room checked
        // again.
        if (at + 4 > b.size()) return std::nullopt;
        const std::uint8_t marker = b[at + 1];
        if (marker == 0x00 || marker == 0xD8 || marker == 0xD9 || marker == 0xDA || (marker >= 0xD0 && marker <= 0xD7))
            return std::nullopt;   // no frame before the picture data or the end
        const std::size_t length = (std::size_t{b[at + 2]} << 8) | b[at + 3];
        // C4, C8 and CC lie in the frame range but start no frame: Huffman tables, a reserved
        // code, arithmetic coding conditions.
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (at + 9 > b.size()) return std::nullopt;
            // After marker, length and one precision byte comes the height, then the width.
            return PictureHeader{PictureFormat::Jpeg, (b[at + 7] << 8) | b[at + 8], (b[at + 5] << 8) | b[at + 6]};
        }
        if (length < 2) return std::nullopt;
        // The length counts its own two bytes but not the marker: at 2 with length 16, the next
        // marker is at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> ReadPictureHeader(std::span<const std::uint8_t> bytes) {
    std::optional<PictureHeader> header = ReadPng(bytes);
    if (!header) header = ReadJpeg(bytes);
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
        problem = "not a PNG or JPEG picture";
        return nullptr;
    }
    if (problem = PictureRefusal(*header); !problem.empty()) return nullptr;
    // The decoder of the format the header was read for, and no other.
    const char* type = header->format == PictureFormat::Png ? "PNG" : "JPG";
    // The stream reads the caller's bytes in place; IMG_LoadTyped_RW closes it, also on failure.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = stream ? IMG_LoadTyped_RW(stream, /*freesrc=*/1, type) : nullptr;
    if (!decoded) {
        problem = std::string("the picture does not decode (") + IMG_GetError() + ")";
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the conversion is judged, so neither outcome leaks it.
    SDL_FreeSurface(decoded);
    if (!rgba) problem = std::string("the picture could not be converted (") + SDL_GetError() + ")";
    return rgba;
}

SDL_Surface* LoadPictureSurface(const std::string& path, std::string& problem) {
    const FileReadResult read = ReadRegularFile(path, kMaxPictureFileBytes);
    if (read.status != FileReadStatus::Read) {
        problem = "the file " + (read.status == FileReadStatus::TooLarge
                                     ? "is larger than " + std::to_string(kMaxPictureFileBytes / (1024 * 1024)) + " MiB"
                                     : Describe(read));
        return nullptr;
    }
    return DecodePictureSurface(std::span(reinterpret_cast<const std::uint8_t*>(read.text.data()), read.text.size()),
                                problem);
}

}  // namespace eng
