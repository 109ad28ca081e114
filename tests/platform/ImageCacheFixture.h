#pragma once
// What the picture cache's tests share: a fresh temporary folder per test, a headless runner
// whose frames hand the cache's results over, a synchronous load and the start of a PNG file.
#include "engine/headless/HeadlessRunner.h"
#include "platform/ImageCache.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The start of a PNG file (signature and header chunk) saying the picture is w x h, padded to 64 bytes.
inline std::vector<unsigned char> PngHeader(int w, int h) {
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int v : {w, h})
        for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
    b.resize(64, 0);
    return b;
}

// A test with its own temporary folder `dir` (named after `folderPrefix`, removed afterwards)
// and a headless runner.
class ImageCacheFixture : public ::testing::Test {
protected:
    explicit ImageCacheFixture(std::string folderPrefix) : folderPrefix_(std::move(folderPrefix)) {}

    void SetUp() override {
        std::string templ = (std::filesystem::temp_directory_path() / (folderPrefix_ + "-XXXXXX")).string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Loads `url` through the cache and waits for the answer, delivered on the next frame.
    std::optional<platform::CachedImage> LoadNow(platform::ImageCache& cache, const std::string& url) {
        bool done = false;
        std::optional<platform::CachedImage> result;
        cache.Load(url, [&](std::optional<platform::CachedImage> image) {
            done = true;
            result = std::move(image);
        });
        cache.JoinAll();
        runner.Step();
        EXPECT_TRUE(done);
        return result;
    }

    std::filesystem::path dir;
    eng::HeadlessRunner runner;

private:
    std::string folderPrefix_;
};
