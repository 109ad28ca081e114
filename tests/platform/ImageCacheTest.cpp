// The picture cache: hashed names, image-only content, size cap, results on the main thread.
#include "ImageCacheFixture.h"
#include "platform/ImageCache.h"
#include "platform/RemoteConfig.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <map>

namespace fs = std::filesystem;

namespace {

// The base fixture supplies the folder, the runner and LoadNow; this class only swaps the network
// for a map of links to bytes, so a test decides exactly what each link returns.
class ImageCacheTest : public ImageCacheFixture {
protected:
    ImageCacheTest() : ImageCacheFixture("ostrane-images") {}

    void SetUp() override {
        ImageCacheFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so control comes
        // back here. Without this check the source would be installed on a fixture that is only
        // half set up.
        if (HasFatalFailure()) return;
        // The source belongs to the class, not to one cache, so it applies to the caches a test
        // creates afterwards. A link missing from the map gives nullopt, which plays the part of a
        // failed download.
        platform::ImageCache::SetSourceForTests([this](const std::string& url) -> std::optional<std::vector<std::uint8_t>> {
            const auto it = served.find(url);
            if (it == served.end()) return std::nullopt;
            return std::vector<std::uint8_t>(it->second.begin(), it->second.end());
        });
    }
    void TearDown() override {
        // The installed lambda holds this fixture's address. It is replaced by an empty function
        // before the fixture goes away, or a later test could call into a destroyed object.
        platform::ImageCache::SetSourceForTests({});
        ImageCacheFixture::TearDown();
    }

    // Serves the bytes under an https link (in place of the network) and returns the link.
    std::string Serve(const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::string url = "https://pictures.example/" + name;
        // Serving the same name twice replaces the bytes, because the link is the key.
        served[url] = bytes;
        return url;
    }
    static int ThreadCount() {
        // Linux keeps one entry per live thread of the process in this folder, so the number of
        // entries is the number of threads, the main one included.
        return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
    }
    std::map<std::string, std::vector<unsigned char>> served;
};

TEST_F(ImageCacheTest, LoadsAPictureIntoAHashNamedFile) {
    platform::ImageCache cache(dir / "cache");
    const std::string url = Serve("promo.png", PngHeader(64, 32));
    const auto image = LoadNow(cache, url);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 64);
    EXPECT_EQ(image->height, 32);
    EXPECT_EQ(image->file, cache.CachePathFor(url));
    EXPECT_EQ(image->file.parent_path(), dir / "cache");
    EXPECT_EQ(image->file.filename().string().size(), 32u + 4u);   // 16-byte hash in hex, ".img"
    EXPECT_TRUE(fs::exists(image->file));
    // A link full of path tricks still lands inside the folder.
    EXPECT_EQ(cache.CachePathFor("https://x/../../etc/passwd").parent_path(), dir / "cache");
    // Served from the cache once the source is gone.
    served.clear();
    // With the map empty the source answers nullopt to every link, so this picture can only come
    // from the file stored by the first load.
    EXPECT_TRUE(LoadNow(cache, url));
}

TEST_F(ImageCacheTest, RefusesWhatIsNotAPictureOrTooLargeOrNotHttp) {
    // The second argument is the size cap, kept small here so that a body of 4096 bytes goes over
    // 1024.
    platform::ImageCache cache(dir / "cache", 1024);
    EXPECT_FALSE(LoadNow(cache, Serve("page.png", {'<', 'h', 't', 'm', 'l', '>'})));
    std::vector<unsigned char> big = PngHeader(10, 10);
    big.resize(4096, 0);
    // The header is a valid 10 by 10 one and only the padding is excessive, so the size alone must
    // cause the refusal.
    EXPECT_FALSE(LoadNow(cache, Serve("big.png", big)));
    // Headers that claim more pixels than any picture of ours: refused before any decoding.
    EXPECT_FALSE(LoadNow(cache, Serve("huge.png", PngHeader(30000, 30000))));
    // 65535 by 1 is few pixels in total, so a limit on the area would let it through: the length
    // of a side has to be checked as well.
    EXPECT_FALSE(LoadNow(cache, Serve("wide.png", PngHeader(65535, 1))));
    // Local files are never read, whatever the link says.
    std::ofstream(dir / "local.png", std::ios::binary).write(reinterpret_cast<const char*>(PngHeader(8, 8).data()), 64);
    EXPECT_FALSE(LoadNow(cache, "file://" + (dir / "local.png").string()));
    // Schemes in links are case-insensitive, so the upper-case spelling has to be refused like the
    // lower-case one.
    EXPECT_FALSE(LoadNow(cache, "FILE://" + (dir / "local.png").string()));
    EXPECT_FALSE(LoadNow(cache, "ftp://example.com/a.png"));
    EXPECT_FALSE(LoadNow(cache, "javascript:alert(1)"));
    EXPECT_FALSE(LoadNow(cache, ""));
    // A refused load leaves no file behind, not even a partial one. The folder itself must exist
    // by now, since is_empty throws on a missing path.
    EXPECT_TRUE(fs::is_empty(dir / "cache"));
}

TEST_F(ImageCacheTest, DownloadsShareOneThreadThatEndsWithTheCache) {
    // Taken before the cache exists, so threads that the runner or the test library already
    // started do not count against it.
    const int before = ThreadCount();
    {
        platform::ImageCache cache(dir / "cache");
        for (int i = 0; i < 20; ++i) {
            const std::string url = Serve("p" + std::to_string(i) + ".png", PngHeader(4 + i, 4));
            cache.Load(url, [](std::optional<platform::CachedImage>) {});
        }
        cache.JoinAll();
        // JoinAll waits for the queued work but may leave the worker alive, hence one thread more
        // is allowed. One thread per download could show up to 20.
        EXPECT_LE(ThreadCount(), before + 1);
        int delivered = 0;
        // A second round after JoinAll checks that the cache still accepts loads once it has been
        // joined.
        for (int i = 0; i < 3; ++i) {
            cache.Load(Serve("q" + std::to_string(i) + ".png", PngHeader(8, 8)),
                       [&](std::optional<platform::CachedImage> image) { delivered += image ? 1 : 0; });
        }
        cache.JoinAll();
        // Results reach their callbacks during a frame, so joining alone would leave the count at
        // 0. The callbacks write to a local by reference and must run before this block ends.
        runner.Step();
        EXPECT_EQ(delivered, 3);
    }
    // The cache was destroyed at the end of the block, and its thread must be gone by then, not
    // merely told to stop.
    EXPECT_EQ(ThreadCount(), before);
}

TEST(ImageInspection, ReadsPngAndJpegHeadersOnly) {
    // GIF is refused, well formed or not.
    const std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 5, 0, 7, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 5, 0, 7, 0, 0};
    EXPECT_FALSE(platform::InspectImage(gif));
    // JPEG: fill bytes before a marker are skipped; data before any frame is refused.
    const std::vector<std::uint8_t> filled = {0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xC0, 0, 11, 8, 0, 20, 0, 30};
    // After the start marker FF D8, the extra FF bytes are fill and C0 opens the frame: length 0
    // 11, precision 8, height 0 20, width 0 30. Height comes first, so the picture is 30 wide and
    // 20 high.
    ASSERT_TRUE(platform::InspectImage(filled));
    EXPECT_EQ(platform::InspectImage(filled)->width, 30);
    // FF DA starts the scan data, so the reader must stop there even though a good frame header
    // follows.
    EXPECT_FALSE(platform::InspectImage(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xDA, 0, 4, 0, 0, 0xFF, 0xC0, 0, 11, 8, 0, 20, 0, 30}));
    // The byte 0x12 stands where a marker must begin with FF. The reader refuses it and does not
    // search ahead for the next marker.
    EXPECT_FALSE(platform::InspectImage(std::vector<std::uint8_t>{0xFF, 0xD8, 0x12, 0xFF, 0xC0, 0, 11, 8, 0, 20, 0, 30}));
    // The E0 segment has length 4, which counts its own two length bytes. Skipping it therefore
    // passes two bytes of content and lands on FF C0.
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC0, 0, 11, 8, 0, 20, 0, 30};
    const auto j = platform::InspectImage(jpeg);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->width, 30);
    EXPECT_EQ(j->height, 20);
    EXPECT_FALSE(platform::InspectImage(std::vector<std::uint8_t>{0xFF, 0xD8, 0x00}));
    EXPECT_FALSE(platform::InspectImage(std::vector<std::uint8_t>{}));
}

TEST(RemoteConfigFile, DataFolderFileReplacesTheShippedValues) {
    eng::HeadlessRunner runner;
    std::string templ = (fs::temp_directory_path() / "ostrane-remote-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    // mkdtemp writes the final name into the string in place, so the path can only be built after
    // the call.
    const fs::path dir = templ;
    std::ofstream(dir / "shipped.json") << R"({"json_android":"[]","chat_multi":1})";
    platform::RemoteConfig remote(dir / "shipped.json", dir);
    remote.SetDefaults({{"url_android", "https://default.example/"}});
    // One complete fetch: JoinWorker waits for the background read, then the frames run the
    // callback, which fills info and activates the values. Returning before the frames would hand
    // back an untouched info.
    auto fetchOnce = [&] {
        std::atomic<bool> done{false};
        platform::FetchInfo info;
        remote.FetchAsync(std::chrono::seconds(0), [&](const platform::FetchInfo& i) {
            info = i;
            remote.ActivateAsync();
            done = true;
        });
        remote.JoinWorker();
        runner.Step(2);
        return info;
    };
    EXPECT_EQ(fetchOnce().lastFetchStatus, platform::FetchStatus::Success);
    EXPECT_EQ(remote.GetDouble("chat_multi"), 1.0);
    // The shipped file has no url_android, so the default set above shows through.
    EXPECT_EQ(remote.GetString("url_android"), "https://default.example/");

    std::ofstream(dir / platform::RemoteConfig::kDataFileName) << R"({"chat_multi":0})";
    fetchOnce();
    // The data folder's 0 wins over the shipped 1 from the next fetch on.
    EXPECT_EQ(remote.GetDouble("chat_multi"), 0.0);

    std::ofstream(dir / platform::RemoteConfig::kDataFileName) << "{broken";
    EXPECT_EQ(fetchOnce().lastFetchStatus, platform::FetchStatus::Failure);
    EXPECT_EQ(remote.GetDouble("chat_multi"), 0.0);   // the last activated values stay

    // A FIFO in the file's place fails the fetch instead of blocking it for ever.
    std::filesystem::remove(dir / platform::RemoteConfig::kDataFileName);
    // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
    // does here. A plain open would leave JoinWorker waiting without end.
    ASSERT_EQ(mkfifo((dir / platform::RemoteConfig::kDataFileName).c_str(), 0600), 0);
    EXPECT_EQ(fetchOnce().lastFetchStatus, platform::FetchStatus::Failure);
    fs::remove_all(dir);
}

}  // namespace
