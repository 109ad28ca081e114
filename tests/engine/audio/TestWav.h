#pragma once
// Test helpers: a temporary folder that cleans up after itself, and a writer of small
// 16-bit PCM WAV files holding a sine tone.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace audio_test {

class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / ("audio_test_" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Writes frames of a 440 Hz tone at the given rate and channel count.
inline void WriteToneWav(const std::filesystem::path& file, std::uint32_t frames, std::uint32_t rate,
                         std::uint16_t channels = 1) {
    const std::uint32_t dataBytes = frames * channels * 2;
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    PutLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);  // PCM
    PutLittleEndian(out, channels, 2);
    PutLittleEndian(out, rate, 4);
    PutLittleEndian(out, rate * channels * 2, 4);
    PutLittleEndian(out, channels * 2, 2);
    PutLittleEndian(out, 16, 2);
    out.write("data", 4);
    PutLittleEndian(out, dataBytes, 4);
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        const double value = 8000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * frame / rate);
        for (std::uint16_t c = 0; c < channels; ++c)
            PutLittleEndian(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
    }
}

}  // namespace audio_test
