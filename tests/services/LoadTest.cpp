// Load: 200 simulated players against one in-process service (real HTTP, real relay) for
// 30 s of virtual time. 50 hosts create lobbies of four, 150 members quick-join them; every
// 3 s everyone polls its lobby and each host publishes a new round number that all its
// members must see; every member sends its host one relay message per round and gets it
// echoed back; hosts beat every 15 s. No call may fail and no message may go missing.
#include "ServiceTestKit.h"
#include "platform/online/RelayTransport.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

using namespace servicetest;
using nlohmann::json;

namespace {

constexpr int kPlayers = 200;
constexpr int kLobbySize = 4;
constexpr int kHosts = kPlayers / kLobbySize;
constexpr double kStepSeconds = 0.5;
constexpr double kRunSeconds = 30.0;
constexpr double kPollSeconds = 3.0;
constexpr double kHeartbeatSeconds = 15.0;
constexpr int kWorkers = 8;

struct SimPlayer {
    std::string token;
    std::string playerId;
    std::string lobbyId;
    bool isHost = false;
    double lastPoll = 0;
    double lastBeat = 0;
    int lastRoundSeen = -1;
    platform::RelayServerData relayData;
    platform::RelayTransport transport;
    platform::PeerId peerOnHost = 0;
    int received = 0;                       // member: echoes; host: messages
    std::map<platform::PeerId, int> nextFrom;  // host: the next round each client must send
};

// One HTTP call with the player's token; records an error text when it fails.
class Caller {
public:
    explicit Caller(const std::string& url) : client_(url) {
        client_.set_connection_timeout(2, 0);
        client_.set_read_timeout(5, 0);
    }
    json Call(const std::string& method, const std::string& path, const std::string& token, const json& body,
              std::string& error) {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        auto res = method == "GET"     ? client_.Get(path.c_str(), headers)
                   : method == "PATCH" ? client_.Patch(path.c_str(), headers, body.dump(), "application/json")
                                       : client_.Post(path.c_str(), headers, body.dump(), "application/json");
        if (!res) {
            error = method + " " + path + ": no answer";
            return {};
        }
        if (res->status != 200) {
            error = method + " " + path + ": HTTP " + std::to_string(res->status) + " " + res->body;
            return {};
        }
        return json::parse(res->body, nullptr, false);
    }

private:
    httplib::Client client_;
};

class LoadTest : public ::testing::Test {
protected:
    // Runs `work(player, caller)` for every player index on kWorkers threads; collects errors.
    void ForAll(const std::function<void(int, Caller&, std::string&)>& work) {
        std::atomic<int> next{0};
        std::vector<std::future<void>> jobs;
        for (int w = 0; w < kWorkers; ++w) {
            jobs.push_back(std::async(std::launch::async, [&] {
                Caller caller(service.url());
                for (int i = next++; i < kPlayers; i = next++) {
                    std::string error;
                    work(i, caller, error);
                    if (!error.empty()) {
                        std::lock_guard lock(errorsMutex);
                        errors.push_back(error);
                    }
                }
            }));
        }
        for (auto& j : jobs) j.get();
    }

    // Pumps every transport until `done` holds (bounded in real time).
    bool PumpRelay(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            for (auto& p : players) Drain(*p);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void Drain(SimPlayer& p) {
        platform::TransportEvent e;
        while (p.transport.PollEvent(e)) {
            if (e.type == platform::TransportEventType::Connected && p.isHost) p.nextFrom[e.peer] = 0;
            if (e.type == platform::TransportEventType::Disconnected) lostConnections++;
            if (e.type != platform::TransportEventType::Data) continue;
            ++p.received;
            if (!p.isHost) continue;
            // The host checks the order and echoes the message back.
            const int round = e.payload.empty() ? -1 : e.payload[0];
            if (round != p.nextFrom[e.peer]++) ++outOfOrder;
            p.transport.Send(e.peer, e.payload, platform::Delivery::Reliable);
        }
        p.transport.Flush();
    }

    TempDataDir dataDir;
    InProcessService service;
    std::vector<std::unique_ptr<SimPlayer>> players;
    std::mutex errorsMutex;
    std::vector<std::string> errors;
    int lostConnections = 0;
    int outOfOrder = 0;
};

json Named(const std::string& name) {
    return {{"data", {{"PlayerName", {{"value", name}, {"visibility", "member"}}}}}};
}

TEST_F(LoadTest, TwoHundredPlayersSignInJoinAndPollWithoutLoss) {
    for (int i = 0; i < kPlayers; ++i) players.push_back(std::make_unique<SimPlayer>());
    ForAll([&](int i, Caller& c, std::string& error) {
        const json s = c.Call("POST", "/v1/auth/anonymous", "", json::object(), error);
        if (!error.empty()) return;
        players[i]->token = s["sessionToken"];
        players[i]->playerId = s["playerId"];
    });
    ASSERT_TRUE(errors.empty()) << errors.front();

    // The hosts create their lobbies and relay allocations, one after another so quick join fills them in order.
    Caller caller(service.url());
    std::string error;
    for (int h = 0; h < kHosts; ++h) {
        SimPlayer& p = *players[h];
        p.isHost = true;
        const json lobby = caller.Call("POST", "/v1/lobbies", p.token,
                                       {{"name", "Lobby" + std::to_string(h)},
                                        {"maxPlayers", kLobbySize},
                                        {"player", Named("Host" + std::to_string(h))},
                                        {"data", {{"round", {{"value", "-1"}, {"visibility", "member"}}}}}},
                                       error);
        ASSERT_TRUE(error.empty()) << error;
        p.lobbyId = lobby["id"];
        const json a = caller.Call("POST", "/v1/relay/allocations", p.token, {{"maxConnections", kLobbySize - 1}}, error);
        ASSERT_TRUE(error.empty()) << error;
        const json code = caller.Call("POST", "/v1/relay/joincode", p.token, {{"allocationId", a["allocationId"]}}, error);
        ASSERT_TRUE(error.empty()) << error;
        // The join code travels to the members through the lobby, as in the game.
        caller.Call("PATCH", "/v1/lobbies/" + p.lobbyId, p.token,
                    {{"data", {{"code", {{"value", code["joinCode"]}, {"visibility", "member"}}}}}}, error);
        ASSERT_TRUE(error.empty()) << error;
        std::vector<std::uint8_t> key(32);
        ASSERT_TRUE(platform::relay::FromBase64(a["key"], key));
        p.relayData = {{a["relayHost"], static_cast<std::uint16_t>(a["relayPort"].get<int>())}, a["allocationId"], {}, {},
                       key, true, "dtls"};
        p.transport.SetRelayServerData(p.relayData);
        ASSERT_TRUE(p.transport.StartHost());
    }
    ASSERT_TRUE(PumpRelay([&] {
        return std::all_of(players.begin(), players.begin() + kHosts, [](const auto& p) { return p->transport.bound(); });
    }));

    // The members quick-join, read the code from their lobby, join the relay.
    ForAll([&](int i, Caller& c, std::string& error) {
        SimPlayer& p = *players[i];
        if (p.isHost) return;
        const json lobby = c.Call("POST", "/v1/lobbies/quickjoin", p.token, {{"player", Named("P" + std::to_string(i))}}, error);
        if (!error.empty()) return;
        p.lobbyId = lobby["id"];
        const json joined = c.Call("POST", "/v1/relay/join", p.token, {{"joinCode", lobby["data"]["code"]["value"]}}, error);
        if (!error.empty()) return;
        std::vector<std::uint8_t> key(32);
        if (!platform::relay::FromBase64(joined["key"], key)) error = "bad key";
        p.relayData = {{joined["relayHost"], static_cast<std::uint16_t>(joined["relayPort"].get<int>())},
                       joined["allocationId"], {}, {}, key, false, "dtls"};
    });
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(service.host->lobbies().size(), static_cast<std::size_t>(kHosts));
    for (int i = kHosts; i < kPlayers; ++i) {
        players[i]->transport.SetRelayServerData(players[i]->relayData);
        ASSERT_TRUE(players[i]->transport.StartClient());
    }
    ASSERT_TRUE(PumpRelay([&] {
        return std::all_of(players.begin(), players.end(), [](const auto& p) { return p->transport.bound(); }) &&
               std::all_of(players.begin(), players.begin() + kHosts,
                           [](const auto& p) { return p->nextFrom.size() == kLobbySize - 1; });
    }));

    // 30 s of virtual time.
    int rounds = 0;
    for (double t = kStepSeconds; t <= kRunSeconds + 1e-9; t += kStepSeconds) {
        service.clock.AdvanceSeconds(kStepSeconds);
        if (t - players[0]->lastPoll <= kPollSeconds) continue;   // everyone polls on the same beat
        const int round = rounds++;
        // Hosts publish the round and beat when due.
        ForAll([&](int i, Caller& c, std::string& error) {
            SimPlayer& p = *players[i];
            if (!p.isHost) return;
            c.Call("PATCH", "/v1/lobbies/" + p.lobbyId, p.token,
                   {{"data", {{"round", {{"value", std::to_string(round)}, {"visibility", "member"}}}}}}, error);
            if (error.empty() && t - p.lastBeat > kHeartbeatSeconds) {
                p.lastBeat = t;
                c.Call("POST", "/v1/lobbies/" + p.lobbyId + "/heartbeat", p.token, json::object(), error);
            }
        });
        // Everyone polls and must see this round.
        ForAll([&](int i, Caller& c, std::string& error) {
            SimPlayer& p = *players[i];
            p.lastPoll = t;
            const json lobby = c.Call("GET", "/v1/lobbies/" + p.lobbyId, p.token, {}, error);
            if (!error.empty()) return;
            const int seen = std::stoi(lobby["data"]["round"]["value"].get<std::string>());
            if (seen != round) error = "player " + std::to_string(i) + " saw round " + std::to_string(seen);
            p.lastRoundSeen = seen;
            if (lobby["players"].size() != static_cast<std::size_t>(kLobbySize)) error = "a lobby lost a player";
        });
        ASSERT_TRUE(errors.empty()) << errors.front();
        // Members send this round through the relay.
        for (int i = kHosts; i < kPlayers; ++i) {
            const std::vector<std::uint8_t> message = {static_cast<std::uint8_t>(round), static_cast<std::uint8_t>(i)};
            ASSERT_TRUE(players[i]->transport.Send(platform::kServerPeer, message, platform::Delivery::Reliable));
            players[i]->transport.Flush();
        }
        ASSERT_TRUE(PumpRelay([&] {
            return std::all_of(players.begin() + kHosts, players.end(), [&](const auto& p) { return p->received == round + 1; });
        })) << "round " << round;
    }

    EXPECT_EQ(rounds, 8);   // polls at 3.5, 7, 10.5, ... 28 s (strictly more than 3 s apart)
    EXPECT_EQ(service.host->lobbies().size(), static_cast<std::size_t>(kHosts)) << "a lobby expired";
    for (int h = 0; h < kHosts; ++h) EXPECT_EQ(players[h]->received, rounds * (kLobbySize - 1)) << "host " << h;
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(lostConnections, 0);
    EXPECT_EQ(service.host->relay().droppedCount(), 0u);
}

}  // namespace
