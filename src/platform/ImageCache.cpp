/*
 * Turns a picture link into a checked file on disk. Load queues a job, and RunWorker passes it to
 * LoadBlocking, which tries the cache file first and otherwise goes through Fetch, InspectImage
 * and a temporary file renamed into place. The outcome is posted to the engine in a closure that
 * holds no pointer to the cache, only a weak token telling whether it still exists. The queue and
 * the busy and stopping flags are shared between threads and touched only with the mutex held; the
 * folder and size cap do not change after construction.
 */
#include "platform/ImageCache.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <curl/curl.h>
#include <sodium.h>

#include <array>
#include <span>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

struct Download {
    std::vector<std::uint8_t> bytes;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
};

// libcurl takes a return value other than the offered size as a write error, and tooLarge lets
// Fetch name the reason. The test comes before the insert, so the buffer never passes the cap:
// with a cap of 4194304 and 4190000 bytes held, a chunk of 16384 is refused whole.
std::size_t WriteChunk(char* data, std::size_t size, std::size_t count, void* user) {
    auto* download = static_cast<Download*>(user);
    const std::size_t n = size * count;
    if (download->bytes.size() + n > download->maxBytes) {
        download->tooLarge = true;
        return 0;   // aborts the transfer
    }
    download->bytes.insert(download->bytes.end(), data, data + n);
    return n;
}

// sodium_init returns 1 when the library is already running, so only a negative result counts as a
// failure.
void InitSodiumOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0) eng::LogError("image cache: libsodium failed to start");
    });
}

ImageCache::Source& TestSource() {
    static ImageCache::Source source;
    return source;
}

// Only when a picture is first downloaded: starting curl starts its TLS library, which costs a
// few megabytes that a run without downloads never needs.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The size is checked before reading, so an oversized file is never loaded into memory. A missing
// file sets ec and gives nullopt, which LoadBlocking treats as a cache miss.
std::optional<std::vector<std::uint8_t>> ReadFileCapped(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// An empty refusal text means the picture is acceptable. The file path stays empty here;
// LoadBlocking fills it in.
std::optional<CachedImage> InspectImage(std::span<const std::uint8_t> bytes) {
    const std::optional<eng::PictureHeader> header = eng::ReadPictureHeader(bytes);
    if (!header || !eng::PictureRefusal(*header).empty()) return std::nullopt;
    return CachedImage{{}, header->format, header->width, header->height};
}

void ImageCache::SetSourceForTests(Source source) { TestSource() = std::move(source); }

ImageCache::ImageCache(std::filesystem::path folder, std::size_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {
    InitSodiumOnce();
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) eng::LogWarning("image cache: cannot create " + folder_.string() + ": " + ec.message());
}

// The flag is set under the mutex so that the worker cannot test it, miss the change and sleep
// through the notification. A download in progress is finished first; jobs still queued are
// dropped without calling done.
ImageCache::~ImageCache() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// An empty queue is not enough, because a job leaves it before its download starts; busy_ covers
// that time.
void ImageCache::JoinAll() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

// 16 hash bytes become 32 hex digits plus a terminating zero, hence the 33 characters.
std::filesystem::path ImageCache::CachePathFor(const std::string& url) const {
    std::array<unsigned char, 16> hash{};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(url.data()), url.size(),
                       nullptr, 0);
    std::array<char, hash.size() * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    return folder_ / (std::string(hex.data()) + ".img");
}

std::optional<std::vector<std::uint8_t>> ImageCache::Fetch(const std::string& url, std::string& problem) const {
    if (!StartsWith(url, "https://") && !StartsWith(url, "http://")) {
        problem = ("image cache: refused a picture link that is not http(s)");
        return std::nullopt;
    }
    if (const Source& source = TestSource()) {
        auto bytes = source(url);
        if (!bytes) problem = "image cache: download failed: not served";
        else if (bytes->size() > maxBytes_) problem = "image cache: download failed: over the size cap";
        return bytes && bytes->size() <= maxBytes_ ? bytes : std::nullopt;
    }
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) return std::nullopt;
    Download download;
    download.maxBytes = maxBytes_;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Without this a redirect could lead to another protocol, since the check at the top sees only
    // the first link.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    // Keeps libcurl from using signals for its timeouts, which does not suit a transfer on a
    // worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Makes an HTTP error such as 404 a failure instead of delivering the error page as data.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // Refuses early when the server announces a larger size; WriteChunk covers replies that
    // announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteChunk);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK) {
        problem = (std::string("image cache: download failed: ") +
                        (download.tooLarge ? "over the size cap" : curl_easy_strerror(result)));
        return std::nullopt;
    }
    // The explicit move avoids a copy, as a member of a local object is not moved by itself on
    // return.
    return std::move(download.bytes);
}

std::optional<CachedImage> ImageCache::LoadBlocking(const std::string& url, std::string& problem) const {
    const std::filesystem::path cached = CachePathFor(url);
    // A cached file that is too large or no longer passes the check is ignored, downloaded again
    // and replaced.
    if (auto bytes = ReadFileCapped(cached, maxBytes_)) {
        if (auto image = InspectImage(*bytes)) {
            image->file = cached;
            return image;
        }
    }
    auto bytes = Fetch(url, problem);
    if (!bytes) return std::nullopt;
    std::optional<CachedImage> image = InspectImage(*bytes);
    if (!image) {
        const auto header = eng::ReadPictureHeader(*bytes);
        problem = "image cache: the downloaded data is " +
                  (header ? eng::PictureRefusal(*header) : std::string("not a PNG or JPEG picture")) + "; ignored";
        return std::nullopt;
    }
    std::filesystem::path temp = cached;
    // The thread id keeps workers of different caches on one folder out of each other's temporary
    // file. The final name appears only through the rename, so a reader never finds a half-written
    // picture there.
    temp += ".part" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        if (!out) {
            problem = ("image cache: cannot write into " + folder_.string());
            return std::nullopt;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, cached, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        problem = ("image cache: cannot store the picture in " + folder_.string());
        return std::nullopt;
    }
    image->file = cached;
    return image;
}

void ImageCache::Load(const std::string& url, Done done) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{url, std::move(done)});
        // Started under the mutex, so two simultaneous callers cannot start two workers.
        if (!worker_.joinable()) worker_ = std::thread([this] { RunWorker(); });
    }
    wake_.notify_one();
}

// The one download thread: takes the requests in order until the cache goes.
void ImageCache::RunWorker() {
    std::weak_ptr<Alive> alive = alive_;
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before the mutex is released, so JoinAll cannot see an empty queue and an idle
        // worker while this job is pending.
        busy_ = true;
        lock.unlock();
        std::string problem;
        std::optional<CachedImage> image = LoadBlocking(job.url, problem);
        eng::Engine::Get().Post([alive, problem, image = std::move(image), done = std::move(job.done)] {
            if (!problem.empty()) eng::LogWarning(problem);
            // A result that runs after the cache has gone still logs its problem but no longer
            // calls done.
            if (alive.lock() && done) done(image);
        });
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace platform
