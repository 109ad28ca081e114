// The whole test bench: the service program and two headless game processes on loopback.
// The host signs in, creates a lobby and starts the relay; the member quick-joins, follows
// the start key onto the relay; numbers and messages travel both ways; the member leaves.
#include "ServiceTestKit.h"

#include <gtest/gtest.h>

#include <future>
#include <regex>

using namespace servicetest;

namespace {

struct GameRun {
    int status = -1;
    std::string log;
};

GameRun RunGame(const std::string& role, const std::string& url, const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    GameRun run;
    run.status = RunProgram({OSTRANE_GAME_EXE, "--headless", "--data-dir", dataDir.string(), "--online-script", role,
                             "--services-url", url},
                            std::chrono::seconds(150), &run.log);
    return run;
}

TEST(EndToEndTest, TwoGamesMeetInALobbyAndTalkThroughTheRelay) {
    TempDataDir dataDir;
    ServiceProcess service;
    ASSERT_TRUE(service.ok()) << service.LogText();

    auto host = std::async(std::launch::async, RunGame, "host", service.url(), dataDir.path() / "host");
    auto member = std::async(std::launch::async, RunGame, "client", service.url(), dataDir.path() / "member");
    const GameRun hostRun = host.get();
    const GameRun memberRun = member.get();

    EXPECT_EQ(hostRun.status, 0) << hostRun.log.substr(hostRun.log.size() > 6000 ? hostRun.log.size() - 6000 : 0);
    EXPECT_EQ(memberRun.status, 0) << memberRun.log.substr(memberRun.log.size() > 6000 ? memberRun.log.size() - 6000 : 0);
    EXPECT_NE(hostRun.log.find("online-script host: ok"), std::string::npos);
    EXPECT_NE(memberRun.log.find("online-script client: ok"), std::string::npos);
    // The join code (8 symbols of the code alphabet) never reaches a game's log in the clear.
    const std::regex clearCode("(code:|joined:) ?[A-HJ-NP-Z2-9]{8}\\b");
    EXPECT_FALSE(std::regex_search(hostRun.log, clearCode));
    EXPECT_FALSE(std::regex_search(memberRun.log, clearCode));
    EXPECT_NE(hostRun.log.find("Relay initialized with code:"), std::string::npos);

    service.Stop();
    const std::string serviceLog = service.LogText();
    // Both relay connections were really sealed, and the member's departure reached the relay.
    std::size_t bound = 0;
    for (std::size_t at = serviceLog.find("mode dtls"); at != std::string::npos; at = serviceLog.find("mode dtls", at + 1))
        ++bound;
    EXPECT_EQ(bound, 2u) << serviceLog;
    EXPECT_NE(serviceLog.find("(client 1 of allocation"), std::string::npos);
    EXPECT_NE(serviceLog.find(" left"), std::string::npos);
}

}  // namespace
