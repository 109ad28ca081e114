#pragma once
// Picture download and cache for pictures named by remote configuration. A picture is
// fetched over http or https only (libcurl; tests put a source of their own in place of the
// network), capped in size, accepted only when its header is a PNG or JPEG picture of a
// sane size, and kept in the cache folder under a name made from a hash of its link (never
// from the link's text). Downloads run one after another on one worker thread, started on
// the first request and joined when the cache goes; results are handed back on the main
// thread.
#include "engine/render/PictureFile.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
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

using ImageFormat = eng::PictureFormat;

struct CachedImage {
    std::filesystem::path file;   // the cached copy
    ImageFormat format = ImageFormat::Png;
    int width = 0;
    int height = 0;
};

// The picture's format and size read from its header; nullopt for anything else, and for
// pictures above the size limit.
std::optional<CachedImage> InspectImage(std::span<const std::uint8_t> bytes);

class ImageCache {
public:
    using Done = std::function<void(std::optional<CachedImage>)>;
    // Stands in for the network in tests: the bytes served for a link, or nullopt.
    using Source = std::function<std::optional<std::vector<std::uint8_t>>(const std::string& url)>;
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

    // Waits until every requested download has ended and its result is posted (tests, the
    // end of the run).
    void JoinAll();

    // Tests: serve http(s) links from `source` instead of the network (empty: the network).
    static void SetSourceForTests(Source source);

private:
    struct Alive {};
    struct Job {
        std::string url;
        Done done;
    };
    void RunWorker();
    // Worker thread: problems are described in `problem` and logged on the main thread.
    std::optional<std::vector<std::uint8_t>> Fetch(const std::string& url, std::string& problem) const;
    std::optional<CachedImage> LoadBlocking(const std::string& url, std::string& problem) const;

    std::filesystem::path folder_;
    std::size_t maxBytes_;
    std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
    std::mutex mutex_;
    std::condition_variable wake_;   // a job came, or the cache is going
    std::condition_variable idle_;   // the queue ran empty
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace platform
