#include "platform/ImageCache.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <curl/curl.h>
#include <sodium.h>

#include <array>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

int ReadBigEndian32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<int>((std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
                            (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]});
}

std::optional<CachedImage> InspectPng(std::span<const std::uint8_t> b) {
    if (b.size() < 24 || !std::equal(kPngSignature.begin(), kPngSignature.end(), b.begin())) return std::nullopt;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    CachedImage image{{}, ImageFormat::Png, ReadBigEndian32(b, 16), ReadBigEndian32(b, 20)};
    return image;
}

std::optional<CachedImage> InspectGif(std::span<const std::uint8_t> b) {
    if (b.size() < 10 || b[0] != 'G' || b[1] != 'I' || b[2] != 'F' || b[3] != '8' || (b[4] != '7' && b[4] != '9') ||
        b[5] != 'a')
        return std::nullopt;
    CachedImage image{{}, ImageFormat::Gif, b[6] | (b[7] << 8), b[8] | (b[9] << 8)};
    return image;
}

// Walks the JPEG segments up to the first start-of-frame marker.
std::optional<CachedImage> InspectJpeg(std::span<const std::uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = b[at + 1];
        const std::size_t length = (std::size_t{b[at + 2]} << 8) | b[at + 3];
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (at + 9 > b.size()) return std::nullopt;
            CachedImage image{{}, ImageFormat::Jpeg, (b[at + 7] << 8) | b[at + 8], (b[at + 5] << 8) | b[at + 6]};
            return image;
        }
        if (length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

struct Download {
    std::vector<std::uint8_t> bytes;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
};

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

void InitSodiumOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0) eng::LogError("image cache: libsodium failed to start");
    });
}

// Only when a picture is first downloaded: starting curl starts its TLS library, which costs a
// few megabytes that a run without downloads never needs.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::optional<std::vector<std::uint8_t>> ReadFileCapped(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::optional<CachedImage> InspectImage(std::span<const std::uint8_t> bytes) {
    std::optional<CachedImage> image = InspectPng(bytes);
    if (!image) image = InspectJpeg(bytes);
    if (!image) image = InspectGif(bytes);
    if (image && (image->width <= 0 || image->height <= 0)) return std::nullopt;
    return image;
}

ImageCache::ImageCache(std::filesystem::path folder, std::size_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {
    InitSodiumOnce();
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) eng::LogWarning("image cache: cannot create " + folder_.string() + ": " + ec.message());
}

ImageCache::~ImageCache() { JoinAll(); }

void ImageCache::JoinAll() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(workersMutex_);
        workers.swap(workers_);
    }
    for (std::thread& t : workers)
        if (t.joinable()) t.join();
}

std::filesystem::path ImageCache::CachePathFor(const std::string& url) const {
    std::array<unsigned char, 16> hash{};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(url.data()), url.size(),
                       nullptr, 0);
    std::array<char, hash.size() * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    return folder_ / (std::string(hex.data()) + ".img");
}

std::optional<std::vector<std::uint8_t>> ImageCache::Fetch(const std::string& url, std::string& problem) const {
    if (StartsWith(url, "file://")) {
        auto bytes = ReadFileCapped(std::filesystem::path(url.substr(7)), maxBytes_);
        if (!bytes) problem = ("image cache: cannot read the local picture (missing or over the size cap)");
        return bytes;
    }
    if (!StartsWith(url, "https://") && !StartsWith(url, "http://")) {
        problem = ("image cache: refused a picture link that is not http(s)");
        return std::nullopt;
    }
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) return std::nullopt;
    Download download;
    download.maxBytes = maxBytes_;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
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
    return std::move(download.bytes);
}

std::optional<CachedImage> ImageCache::LoadBlocking(const std::string& url, std::string& problem) const {
    const std::filesystem::path cached = CachePathFor(url);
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
        problem = ("image cache: the downloaded data is not a PNG, JPEG or GIF picture; ignored");
        return std::nullopt;
    }
    std::filesystem::path temp = cached;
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
    std::weak_ptr<Alive> alive = alive_;
    std::lock_guard lock(workersMutex_);
    workers_.emplace_back([this, url, alive, done = std::move(done)]() mutable {
        std::string problem;
        std::optional<CachedImage> image = LoadBlocking(url, problem);
        eng::Engine::Get().Post([alive, problem, image = std::move(image), done = std::move(done)] {
            if (!problem.empty()) eng::LogWarning(problem);
            if (alive.lock() && done) done(image);
        });
    });
}

}  // namespace platform
