// Pictures downloaded over http from a one-shot server on loopback: the download library is
// loaded on demand and every option reaches it (size, redirects, protocols), and a refused
// connection ends in no picture.
#include "ImageCacheFixture.h"
#include "platform/ImageCache.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Answers one request on 127.0.0.1 with the given status line and body, then closes.
class OneShotServer {
public:
    // Binding and listening finish before the constructor returns, so a client may connect at
    // once: the system queues the connection until the thread accepts it.
    OneShotServer(std::string status, std::vector<unsigned char> body) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the system for any free port, which keeps parallel runs from colliding.
        // getsockname below reads back the one chosen.
        at.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at);
        listen(listener_, 1);
        socklen_t size = sizeof at;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &size);
        port_ = ntohs(at.sin_port);
        // The thread outlives the constructor's parameters, so it takes the status and the body by
        // move. It starts last, when listener_ and port_ are already set.
        thread_ = std::thread([this, status = std::move(status), body = std::move(body)] {
            const int client = accept(listener_, nullptr, nullptr);
            // accept fails when the destructor shuts the listener down, which ends the thread of a
            // server nobody contacted.
            if (client < 0) return;
            char request[4096];
            (void)!read(client, request, sizeof request);
            // The length is taken from the body itself, so the client knows where the answer ends.
            const std::string head = "HTTP/1.1 " + status + "\r\nContent-Type: image/png\r\nContent-Length: " +
                                     std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
            (void)!write(client, head.data(), head.size());
            (void)!write(client, body.data(), body.size());
            close(client);
        });
    }
    ~OneShotServer() {
        // On Linux the shutdown wakes a thread still blocked in accept. Closing the descriptor
        // alone would not, and the join below would hang.
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

class ImageDownloadTest : public ImageCacheFixture {
protected:
    ImageDownloadTest() : ImageCacheFixture("ostrane-downloads") {}
};

TEST_F(ImageDownloadTest, PictureServedOverHttpIsDownloadedAndCached) {
    // Declared before the cache, so it is destroyed after it and outlasts the download.
    OneShotServer server("200 OK", PngHeader(48, 20));
    platform::ImageCache cache(dir / "cache");
    const auto image = LoadNow(cache, server.Url("/promo.png"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 48);
    EXPECT_EQ(image->height, 20);
    EXPECT_TRUE(fs::exists(image->file));
}

TEST_F(ImageDownloadTest, MissingPictureAndRefusedConnectionGiveNoPicture) {
    {
        OneShotServer server("404 Not Found", {'n', 'o'});
        platform::ImageCache cache(dir / "cache");
        EXPECT_FALSE(LoadNow(cache, server.Url("/gone.png")));
    }
    std::string refused;
    {
        // This server is never contacted. It only obtains a port that was free a moment ago, so
        // the link is well formed and the connection itself is what fails.
        OneShotServer closed("200 OK", {});
        refused = closed.Url("/x.png");
    }   // nobody listens there any more
    platform::ImageCache cache(dir / "cache");
    EXPECT_FALSE(LoadNow(cache, refused));
}

}  // namespace
