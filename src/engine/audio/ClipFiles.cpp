/*
 * Resolves a clip name to a file and works out how long it sounds, so that a clip can be described
 * without a device. LoadClipInfo drives the rest: it finds the file, looks for a length measured
 * earlier, and otherwise checks the file before measuring it. Ogg files are measured from their
 * page headers alone, anything else by letting SDL decode it as a WAV. Failures end in a silent
 * clip and a logged warning, and lengths that were read successfully are kept in one map for the
 * whole run.
 */
#include "engine/audio/ClipFiles.h"

#include "engine/Log.h"

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

namespace eng {

namespace {

constexpr std::size_t kOggPageHeaderSize = 27;
constexpr double kMaxClipSeconds = 6 * 3600.0;
constexpr std::uintmax_t kMaxSoundFileBytes = 256u * 1024u * 1024u;

// Goes from the last byte to the first, so the last ends up highest: 44 AC 00 00 (hex) gives
// 0xAC44, which is 44100. A count above 8 would push bytes out of the result.
std::uint64_t ReadLittleEndian(const std::uint8_t* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

// True only if a whole 27-byte header fits at this position, so callers may read header bytes 0 to
// 26 without another check.
bool IsOggPageAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    return at + kOggPageHeaderSize <= bytes.size() && std::memcmp(bytes.data() + at, "OggS", 4) == 0 &&
           bytes[at + 4] == 0;
}

// Sample rate from the Vorbis identification header in the first page.
std::optional<std::uint32_t> VorbisSampleRate(std::span<const std::uint8_t> bytes) {
    if (!IsOggPageAt(bytes, 0)) return std::nullopt;
    // Byte 26 counts the entries of the segment table that follows the header, one byte each. With
    // one entry the packet starts at 28.
    const std::size_t packet = kOggPageHeaderSize + bytes[26];
    constexpr std::size_t kRateOffset = 7 + 4 + 1;  // "\x01vorbis", version, channels
    if (packet + kRateOffset + 4 > bytes.size()) return std::nullopt;
    if (bytes[packet] != 1 || std::memcmp(bytes.data() + packet + 1, "vorbis", 6) != 0) return std::nullopt;
    const auto rate = static_cast<std::uint32_t>(ReadLittleEndian(bytes.data() + packet + kRateOffset, 4));
    if (rate == 0) return std::nullopt;
    return rate;
}

// Granule position (samples decoded so far) of the last page that carries one.
std::optional<std::uint64_t> LastGranulePosition(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kOggPageHeaderSize) return std::nullopt;
    // Searches from the end, as the last page holds the total. The test runs before the decrement,
    // so the first position tried is size - 27 and position 0 is still reached.
    for (std::size_t at = bytes.size() - kOggPageHeaderSize + 1; at-- > 0;) {
        if (!IsOggPageAt(bytes, at)) continue;
        const std::uint64_t granule = ReadLittleEndian(bytes.data() + at + 6, 8);
        // All bits set means that no packet ends on this page, so an earlier page has to be asked.
        if (granule != ~std::uint64_t{0}) return granule;
    }
    return std::nullopt;
}

std::optional<double> WavSeconds(const std::filesystem::path& file) {
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromFile(file.string().c_str(), "rb"), 1, &wavFormat, &buffer, &length))
        return std::nullopt;
    SDL_FreeWAV(buffer);
    const int bytesPerFrame = SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * wavFormat.channels;
    if (bytesPerFrame <= 0 || wavFormat.freq <= 0) return std::nullopt;
    // The inner division is on integers and drops an incomplete last frame. For 16-bit stereo at
    // 44100 Hz, 176400 bytes are 44100 frames, or 1 second.
    return static_cast<double>(length / bytesPerFrame) / wavFormat.freq;
}

// A file that cannot be opened gives an empty vector, which OggVorbisSeconds turns into "no
// length".
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool HasOggSignature(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    return in && std::memcmp(magic, "OggS", 4) == 0;
}

}  // namespace

std::string SoundFileProblem(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return "cannot be read";
    if (size > kMaxSoundFileBytes) return "is larger than " + std::to_string(kMaxSoundFileBytes >> 20) + " MiB";
    std::ifstream in(file, std::ios::binary);
    std::uint8_t head[12] = {};
    // A file that is too short or not RIFF has no chunks to walk and counts as having no problem
    // here; measuring it decides later.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, "RIFF", 4) != 0) return {};
    // Walk the chunks of a RIFF file: each must fit in what is left of the file.
    std::uintmax_t at = 12;
    std::uint8_t chunk[8] = {};
    while (at + 8 <= size) {
        in.seekg(static_cast<std::streamoff>(at));
        if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) return "cannot be read";
        const std::uint64_t length = ReadLittleEndian(chunk + 4, 4);
        // The loop condition guarantees at + 8 <= size, so this subtraction cannot wrap around.
        if (length > size - at - 8)
            return "has a chunk that claims " + std::to_string(length) + " bytes where the file holds " +
                   std::to_string(size - at - 8);
        // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14. If the
        // pad byte after the last chunk is absent, the position passes the end and the loop simply
        // stops.
        at += 8 + length + (length & 1);
    }
    return {};
}

std::optional<std::filesystem::path> FindClipFile(const std::filesystem::path& folder,
                                                  const std::string& name) {
    if (name.empty()) return std::nullopt;
    // The bare name goes first, so "door.wav" is found as written, while "door" falls through to
    // "door.wav" and then "door.ogg".
    for (const char* extension : {"", ".wav", ".ogg"}) {
        const std::filesystem::path candidate = folder / (name + extension);
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

std::optional<double> OggVorbisSeconds(std::span<const std::uint8_t> bytes) {
    const auto rate = VorbisSampleRate(bytes);
    const auto granule = LastGranulePosition(bytes);
    if (!rate || !granule) return std::nullopt;
    const double seconds = static_cast<double>(*granule) / *rate;
    // A header that claims days of sound is broken, not a clip of ours.
    if (seconds > kMaxClipSeconds) return std::nullopt;
    return seconds;
}

std::optional<double> ReadClipFileSeconds(const std::filesystem::path& file) {
    if (HasOggSignature(file)) return OggVorbisSeconds(ReadWholeFile(file));
    return WavSeconds(file);
}

namespace {

// The lengths of the sound files read so far, each with the size and time of change the file had
// then: the same file unchanged has the same length, so it is not decoded again (every new
// device loads its clips anew).
struct MeasuredFile {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type changed;
    double seconds = 0;
};

// Shared by all callers and keyed by the path as text, so one file reached through two spellings
// is measured twice. The map has no lock of its own.
std::map<std::string, MeasuredFile>& MeasuredFiles() {
    static std::map<std::string, MeasuredFile> files;
    return files;
}

// The file's size and time of change, or nothing when either cannot be read.
std::optional<MeasuredFile> Stamp(const std::filesystem::path& file) {
    std::error_code error;
    MeasuredFile stamp;
    stamp.size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    stamp.changed = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    return stamp;
}

}  // namespace

AudioClip LoadClipInfo(const std::filesystem::path& folder, const std::string& name) {
    const auto file = FindClipFile(folder, name);
    if (!file) {
        LogWarning("Audio clip '" + name + "' not found in " + folder.string() + "; it will be silent");
        return AudioClip::Silent(name);
    }
    const std::optional<MeasuredFile> stamp = Stamp(*file);
    if (stamp) {
        const auto known = MeasuredFiles().find(file->string());
        // Size and time must both match. A hit skips the chunk walk as well as the decoding.
        if (known != MeasuredFiles().end() && known->second.size == stamp->size &&
            known->second.changed == stamp->changed)
            return AudioClip::WithDuration(name, known->second.seconds, *file);
    }
    if (const std::string problem = SoundFileProblem(*file); !problem.empty()) {
        LogWarning("Audio clip '" + file->string() + "' " + problem + "; it will be silent");
        return AudioClip::Silent(name);
    }
    const auto seconds = ReadClipFileSeconds(*file);
    if (!seconds || !(*seconds > 0.0)) {
        LogWarning("Audio clip '" + file->string() + "' " + (seconds ? "holds no sound" : "could not be read") +
                   "; it will be silent");
        return AudioClip::Silent(name);
    }
    // Only good lengths are kept, so a broken file is checked and logged again on each load. The
    // stamp dates from before the reading: if the file changes in between, the next load sees a
    // different stamp and measures again.
    if (stamp) MeasuredFiles()[file->string()] = MeasuredFile{stamp->size, stamp->changed, *seconds};
    return AudioClip::WithDuration(name, *seconds, *file);
}

}  // namespace eng
