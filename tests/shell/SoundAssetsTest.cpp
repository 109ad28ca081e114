// The shipped sound clips: the index matches the files and holds every clip the game names.
#include "shell/SoundClips.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

const std::filesystem::path kSounds = std::filesystem::path(OSTRANE_SOURCE_ASSETS) / "sounds";

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Goes from the highest byte down, so the bytes 44 AC 00 00 give 0x0000AC44, which is 44100. The
// cast to unsigned char keeps a byte such as AC from being sign-extended over the bits above it.
// The caller must make sure that at + size lies inside the text.
std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The clip's length in seconds when it is a plain 16-bit 44.1 kHz mono WAV, else a negative number.
double WavSeconds(const std::string& bytes) {
    // The size test comes first because the later reads use fixed offsets up to byte 43. The data
    // chunk must start at byte 36, so a WAV with another chunk before it is turned down.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        bytes.compare(36, 4, "data") != 0) {
        return -1.0;
    }
    const bool plain = LittleEndian(bytes, 20, 2) == 1 && LittleEndian(bytes, 22, 2) == 1 &&
                       LittleEndian(bytes, 24, 4) == 44100 && LittleEndian(bytes, 34, 2) == 16;
    const std::uint32_t dataBytes = LittleEndian(bytes, 40, 4);
    // Both stored sizes must agree with the real one. One second of sound has 88200 data bytes, a
    // file of 88244 bytes and 88236 in the RIFF size field.
    if (!plain || dataBytes + 44 != bytes.size() || LittleEndian(bytes, 4, 4) != bytes.size() - 8) return -1.0;
    return dataBytes / 2.0 / 44100.0;
}

// With exceptions off, a missing or broken index gives a discarded value, which the is_object
// checks in the tests catch.
nlohmann::json ReadIndex() { return nlohmann::json::parse(ReadFile(kSounds / "clips.json"), nullptr, false); }

TEST(SoundAssetsTest, IndexMatchesTheFiles) {
    const nlohmann::json index = ReadIndex();
    ASSERT_TRUE(index.is_object()) << "assets/sounds/clips.json is missing or broken";
    std::uintmax_t totalBytes = 0;
    std::set<std::string> names;
    const std::regex snakeCase("[a-z][a-z0-9]*(_[a-z0-9]+)*");
    for (const auto& clip : index.at("clips")) {
        const std::string name = clip.at("name").get<std::string>();
        EXPECT_TRUE(names.insert(name).second) << "listed twice: " << name;
        EXPECT_TRUE(std::regex_match(name, snakeCase)) << name;
        EXPECT_EQ(clip.at("file").get<std::string>(), name + ".wav");
        const std::string bytes = ReadFile(kSounds / clip.at("file").get<std::string>());
        const double seconds = WavSeconds(bytes);
        // Zero fails as well, so a clip with a valid header but no samples is not accepted.
        ASSERT_GT(seconds, 0.0) << name << " is not a 16-bit 44.1 kHz mono WAV";
        EXPECT_NEAR(clip.at("duration").get<double>(), seconds, 1e-5) << name;
        totalBytes += bytes.size();
    }
    EXPECT_LT(totalBytes, 3u * 1024 * 1024);
}

TEST(SoundAssetsTest, HoldsEveryClipTheGameNames) {
    const nlohmann::json index = ReadIndex();
    ASSERT_TRUE(index.is_object());
    std::map<std::string, bool> loops;
    for (const auto& clip : index.at("clips")) loops[clip.at("name")] = clip.at("loop").get<bool>();
    const std::set<std::string> music(kMusicClips.begin(), kMusicClips.end());
    for (const char* name : kAllClips) {
        // This has to stop the test before loops[name] runs, because operator[] would add the
        // absent name and distort the size compared at the end.
        ASSERT_TRUE(loops.count(name)) << name;
        EXPECT_EQ(loops[name], music.count(name) == 1) << name << " loop flag";
    }
    EXPECT_EQ(loops.size(), kAllClips.size()) << "clips without a constant";
}

}  // namespace
