#pragma once
// Picture files as they come in (shipped, cached downloads): the header is read before any
// decoding, and only PNG and JPEG pictures of a sane size are decoded, so a file that claims
// 30000x30000 pixels costs nothing. GIF is not taken: its decoder skips over what it cannot
// read and may end up sizing its picture by bytes no header check can foresee.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct SDL_Surface;

namespace eng {

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    int width = 0;
    int height = 0;
};

// Neither side of a picture the game loads may exceed this (the biggest shipped one is 512).
inline constexpr int kMaxPictureSide = 4096;
// Nor may a picture file be bigger than this.
inline constexpr std::size_t kMaxPictureFileBytes = 32u * 1024u * 1024u;

// The format and size stated by the header; nullopt when the bytes are no PNG or JPEG or state
// no size.
std::optional<PictureHeader> ReadPictureHeader(std::span<const std::uint8_t> bytes);

// Empty when a picture of this header may be decoded, else why not.
std::string PictureRefusal(const PictureHeader& header);

// Decodes a picture file into an RGBA32 surface (caller frees it), after reading the file
// (at most kMaxPictureFileBytes) and checking its header. Null, with the reason in
// `problem`, when the file is missing, no picture, too large or does not decode.
SDL_Surface* LoadPictureSurface(const std::string& path, std::string& problem);

// The same for bytes already in memory.
SDL_Surface* DecodePictureSurface(std::span<const std::uint8_t> bytes, std::string& problem);

}  // namespace eng
