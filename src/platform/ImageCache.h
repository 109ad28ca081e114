#pragma once
// Picture download and cache for pictures named by remote configuration. A picture is
// fetched over http(s) with libcurl (or read from a file:// link, used by tests), capped in
// size, accepted only when its bytes are a PNG, JPEG or GIF picture, and kept in the cache
// folder under a name made from a hash of its link (never from the link's text). Results
// are handed back on the main thread.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace platform {

enum class ImageFormat { Png, Jpeg, Gif };

struct CachedImage {
    std::filesystem::path file;   // the cached copy
    ImageFormat format = ImageFormat::Png;
    int width = 0;
    int height = 0;
};

// The picture's format and size read from its header; nullopt for anything else.
std::optional<CachedImage> InspectImage(std::span<const std::uint8_t> bytes);

class ImageCache {
public:
    using Done = std::function<void(std::optional<CachedImage>)>;
    static constexpr std::size_t kDefaultMaxBytes = 4 * 1024 * 1024;

    explicit ImageCache(std::filesystem::path folder, std::size_t maxBytes = kDefaultMaxBytes);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // Loads the picture of `url` (from the cache when present); `done` runs on the main
    // thread with the picture, or nullopt (after one log line) when it cannot be had.
    void Load(const std::string& url, Done done);

    // The cache file of a link: a BLAKE2b hash of the link in hex, inside the folder.
    std::filesystem::path CachePathFor(const std::string& url) const;
    const std::filesystem::path& folder() const { return folder_; }

    // Waits for every download in flight (destruction, tests).
    void JoinAll();

private:
    struct Alive {};
    // Worker thread: problems are described in `problem` and logged on the main thread.
    std::optional<std::vector<std::uint8_t>> Fetch(const std::string& url, std::string& problem) const;
    std::optional<CachedImage> LoadBlocking(const std::string& url, std::string& problem) const;

    std::filesystem::path folder_;
    std::size_t maxBytes_;
    std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
    std::mutex workersMutex_;
    std::vector<std::thread> workers_;
};

}  // namespace platform
