// The service program itself, started on free loopback ports, reached through the game's
// real client (HTTP calls and the ENet relay transport).
#include "ServiceTestKit.h"
#include "engine/Log.h"
#include "platform/online/RelayTransport.h"
#include "platform/online/ServiceClient.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <fstream>
#include <thread>

using namespace servicetest;
using platform::OnlineErrorCode;
using platform::ServiceClient;

namespace {

class ServiceProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.ok()) << service.LogText();
    }

    std::unique_ptr<ServiceClient> SignedInClient() {
        auto client = std::make_unique<ServiceClient>(service.url());
        Outcome<platform::Unit> init, signIn;
        client->Initialize(init.Done());
        EXPECT_TRUE(Await(runner, init).ok());
        client->SignInAnonymously(signIn.Done());
        EXPECT_TRUE(Await(runner, signIn).ok());
        EXPECT_TRUE(client->IsSignedIn());
        return client;
    }

    platform::Lobby CreateLobby(ServiceClient& host) {
        platform::CreateLobbyOptions options;
        options.player = NamedPlayer("Ana");
        options.data["KEY_START_GAME"] = {platform::Visibility::Member, "0", ""};
        Outcome<platform::Lobby> created;
        host.CreateLobby("Lobby1", 4, options, created.Done());
        EXPECT_TRUE(Await(runner, created).ok());
        return created.ok() ? created.value() : platform::Lobby{};
    }

    platform::Lobby QuickJoin(ServiceClient& member, const std::string& name) {
        platform::QuickJoinLobbyOptions options;
        options.player = NamedPlayer(name);
        Outcome<platform::Lobby> joined;
        member.QuickJoinLobby(options, joined.Done());
        EXPECT_TRUE(Await(runner, joined).ok());
        return joined.ok() ? joined.value() : platform::Lobby{};
    }

    TempDataDir dataDir;
    eng::HeadlessRunner runner;
    ServiceProcess service{{"--lobby-timeout", "2"}};
};

TEST_F(ServiceProgramTest, SignInCreateQuickJoinUpdateAndPoll) {
    auto host = SignedInClient();
    auto member = SignedInClient();
    EXPECT_NE(host->PlayerId(), member->PlayerId());

    const platform::Lobby lobby = CreateLobby(*host);
    EXPECT_EQ(lobby.hostId, host->PlayerId());
    EXPECT_EQ(lobby.maxPlayers, 4);

    platform::QueryLobbiesOptions query;
    query.filters.push_back({platform::LobbyField::AvailableSlots, platform::FilterOp::Gt, "0"});
    query.order.push_back({platform::LobbyField::Created, false});
    Outcome<std::vector<platform::Lobby>> found;
    member->QueryLobbies(query, found.Done());
    ASSERT_TRUE(Await(runner, found).ok());
    ASSERT_EQ(found.value().size(), 1u);
    EXPECT_EQ(found.value()[0].availableSlots, 3);
    EXPECT_FALSE(found.value()[0].data.count("KEY_START_GAME")) << "member data leaked to an outsider";

    const platform::Lobby joined = QuickJoin(*member, "Ben");
    EXPECT_EQ(joined.id, lobby.id);
    ASSERT_EQ(joined.players.size(), 2u);
    EXPECT_EQ(joined.players[1].data.at("PlayerName").value, "Ben");

    // The member may not publish the start key; the host may, and the member's poll sees it.
    platform::UpdateLobbyOptions start;
    start.data["KEY_START_GAME"] = {platform::Visibility::Member, "JOINCODE", ""};
    Outcome<platform::Lobby> refused, updated, polled;
    member->UpdateLobby(lobby.id, start, refused.Done());
    ASSERT_TRUE(Await(runner, refused).arrived());
    EXPECT_EQ(refused.code(), OnlineErrorCode::Forbidden);
    EXPECT_EQ(refused.result->error().service, platform::OnlineService::Lobby);
    host->UpdateLobby(lobby.id, start, updated.Done());
    ASSERT_TRUE(Await(runner, updated).ok());
    member->GetLobby(lobby.id, polled.Done());
    ASSERT_TRUE(Await(runner, polled).ok());
    EXPECT_EQ(polled.value().data.at("KEY_START_GAME").value, "JOINCODE");

    Outcome<platform::Unit> memberBeat, hostBeat;
    member->SendHeartbeatPing(lobby.id, memberBeat.Done());
    host->SendHeartbeatPing(lobby.id, hostBeat.Done());
    ASSERT_TRUE(Await(runner, memberBeat).arrived());
    EXPECT_EQ(memberBeat.code(), OnlineErrorCode::Forbidden);
    EXPECT_TRUE(Await(runner, hostBeat).ok());
}

TEST_F(ServiceProgramTest, HostLeavingHandsTheLobbyOverAndHeartbeatsKeepItAlive) {
    auto host = SignedInClient();
    auto member = SignedInClient();
    const platform::Lobby lobby = CreateLobby(*host);
    QuickJoin(*member, "Ben");

    Outcome<platform::Unit> left;
    host->RemovePlayer(lobby.id, host->PlayerId(), left.Done());
    ASSERT_TRUE(Await(runner, left).ok());
    // The lobby lives on as long as its new host beats (service timeout: 2 s).
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        Outcome<platform::Unit> beat;
        member->SendHeartbeatPing(lobby.id, beat.Done());
        ASSERT_TRUE(Await(runner, beat).ok()) << "beat " << i;
    }
    Outcome<platform::Lobby> polled;
    member->GetLobby(lobby.id, polled.Done());
    ASSERT_TRUE(Await(runner, polled).ok());
    EXPECT_EQ(polled.value().hostId, member->PlayerId());
    ASSERT_EQ(polled.value().players.size(), 1u);

    // Without heartbeats it goes.
    std::this_thread::sleep_for(std::chrono::milliseconds(2300));
    Outcome<platform::Lobby> gone;
    member->GetLobby(lobby.id, gone.Done());
    ASSERT_TRUE(Await(runner, gone).arrived());
    EXPECT_EQ(gone.code(), OnlineErrorCode::NotFound);
}

TEST_F(ServiceProgramTest, MissingWrongAndExpiredTokensAreRefused) {
    auto client = SignedInClient();
    struct Case {
        const char* what;
        std::string token;
        int sleepMs;
    };
    const std::vector<Case> cases = {{"missing", "", 0}, {"wrong", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", 0}};
    for (const Case& c : cases) {
        client->SetSessionTokenForTests(c.token);
        Outcome<std::vector<platform::Lobby>> found;
        client->QueryLobbies({}, found.Done());
        ASSERT_TRUE(Await(runner, found).arrived()) << c.what;
        EXPECT_EQ(found.code(), OnlineErrorCode::Unauthorized) << c.what;
    }
    // On a service whose tokens last 2 s, a client's token runs out.
    ServiceProcess shortLived({"--token-lifetime", "2"});
    ASSERT_TRUE(shortLived.ok());
    ServiceClient other(shortLived.url());
    Outcome<platform::Unit> signIn;
    other.SignInAnonymously(signIn.Done());
    ASSERT_TRUE(Await(runner, signIn).ok());
    Outcome<std::vector<platform::Lobby>> before, after;
    other.QueryLobbies({}, before.Done());
    EXPECT_TRUE(Await(runner, before).ok());
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
    other.QueryLobbies({}, after.Done());
    ASSERT_TRUE(Await(runner, after).arrived());
    EXPECT_EQ(after.code(), OnlineErrorCode::Unauthorized);

    // And the service never wrote a token into its log.
    service.Stop();
    EXPECT_EQ(service.LogText().find("AAAAAAAAAAAAAAAA"), std::string::npos);
}

TEST_F(ServiceProgramTest, OversizedAndMalformedRequestsAreRefused) {
    auto client = SignedInClient();
    httplib::Client raw(service.url());
    raw.set_connection_timeout(2, 0);
    raw.set_read_timeout(5, 0);
    const std::string huge(200 * 1024, 'x');
    auto tooBig = raw.Post("/v1/auth/anonymous", huge, "application/json");
    ASSERT_TRUE(tooBig);
    EXPECT_EQ(tooBig->status, 413);
    auto notJson = raw.Post("/v1/lobbies", {{"Authorization", "Bearer x"}}, "{", "application/json");
    ASSERT_TRUE(notJson);
    EXPECT_EQ(notJson->status, 401) << "the token is checked first";
    auto unknown = raw.Get("/v1/../../etc/passwd");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
}

// Steps the engine and drains every transport's events into its own list.
struct Peer {
    std::unique_ptr<platform::RelayTransport> transport = std::make_unique<platform::RelayTransport>();
    std::vector<platform::TransportEvent> events;
    void Drain() {
        platform::TransportEvent e;
        while (transport->PollEvent(e)) events.push_back(std::move(e));
    }
    int Count(platform::TransportEventType type) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.type == type; }));
    }
};

TEST_F(ServiceProgramTest, RelayCarriesEncryptedPacketsBothWaysAndTellsTheHostWhoLeaves) {
    eng::LogCapture log;
    auto hostClient = SignedInClient();
    auto memberClient = SignedInClient();

    Outcome<platform::Allocation> allocation;
    hostClient->CreateAllocation(3, "", allocation.Done());
    ASSERT_TRUE(Await(runner, allocation).ok());
    Outcome<std::string> code;
    hostClient->GetJoinCode(allocation.value().allocationId, code.Done());
    ASSERT_TRUE(Await(runner, code).ok());
    EXPECT_GE(code.value().size(), 6u);

    // Only the owner gets the code.
    Outcome<std::string> notOwner;
    memberClient->GetJoinCode(allocation.value().allocationId, notOwner.Done());
    ASSERT_TRUE(Await(runner, notOwner).arrived());
    EXPECT_EQ(notOwner.code(), OnlineErrorCode::Forbidden);
    EXPECT_EQ(notOwner.result->error().service, platform::OnlineService::Relay);

    Peer host, client, intruder;
    host.transport->SetRelayServerData(platform::MakeRelayServerData(allocation.value(), "dtls"));
    ASSERT_TRUE(host.transport->StartHost());
    ASSERT_TRUE(PumpUntil(runner, [&] { host.Drain(); return host.transport->bound(); }));
    EXPECT_NE(host.transport->ConnectionMode().find("encrypted"), std::string::npos);

    Outcome<platform::JoinAllocation> joined;
    memberClient->JoinAllocation(code.value(), joined.Done());
    ASSERT_TRUE(Await(runner, joined).ok());
    client.transport->SetRelayServerData(platform::MakeRelayServerData(joined.value(), "dtls"));
    ASSERT_TRUE(client.transport->StartClient());
    ASSERT_TRUE(PumpUntil(runner, [&] {
        host.Drain();
        client.Drain();
        return client.Count(platform::TransportEventType::Connected) == 1 &&
               host.Count(platform::TransportEventType::Connected) == 1;
    }));
    const platform::PeerId clientId = host.events.back().peer;
    EXPECT_EQ(clientId, 1u);

    // A peer holding the allocation id but not its secret is turned away.
    platform::RelayServerData forged = platform::MakeRelayServerData(joined.value(), "dtls");
    forged.key.assign(forged.key.size(), 0x11);
    intruder.transport->SetRelayServerData(forged);
    ASSERT_TRUE(intruder.transport->StartClient());
    ASSERT_TRUE(PumpUntil(runner, [&] { intruder.Drain(); return intruder.Count(platform::TransportEventType::Disconnected) > 0; }));
    EXPECT_NE(intruder.events.back().reason.find("refused"), std::string::npos);

    // Packets both ways, reliable ones in order.
    const std::vector<std::uint8_t> hello = {'h', 'i'};
    for (std::uint8_t i = 0; i < 20; ++i) {
        std::vector<std::uint8_t> p = {i};
        ASSERT_TRUE(client.transport->Send(platform::kServerPeer, p, platform::Delivery::Reliable));
    }
    ASSERT_TRUE(host.transport->Send(clientId, hello, platform::Delivery::Reliable));
    EXPECT_FALSE(host.transport->Send(7, hello, platform::Delivery::Reliable)) << "no such client";
    EXPECT_FALSE(client.transport->Send(platform::kServerPeer, std::vector<std::uint8_t>(platform::ITransport::kMaxPacketSize + 1),
                                        platform::Delivery::Reliable));
    ASSERT_TRUE(PumpUntil(runner, [&] {
        host.Drain();
        client.Drain();
        return host.Count(platform::TransportEventType::Data) == 20 && client.Count(platform::TransportEventType::Data) == 1;
    }));
    int expected = 0;
    for (const auto& e : host.events) {
        if (e.type != platform::TransportEventType::Data) continue;
        EXPECT_EQ(e.peer, clientId);
        ASSERT_EQ(e.payload.size(), 1u);
        EXPECT_EQ(e.payload[0], expected++);
    }
    EXPECT_EQ(client.events.back().payload, hello);
    EXPECT_EQ(client.events.back().peer, platform::kServerPeer);

    // The client leaves: the host hears of it.
    client.transport->Shutdown();
    ASSERT_TRUE(PumpUntil(runner, [&] { host.Drain(); return host.Count(platform::TransportEventType::Disconnected) == 1; }));
    EXPECT_EQ(host.events.back().peer, clientId);

    // The host leaves: the allocation and its join code are gone.
    host.transport->Shutdown();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Outcome<platform::JoinAllocation> late;
    memberClient->JoinAllocation(code.value(), late.Done());
    ASSERT_TRUE(Await(runner, late).arrived());
    EXPECT_EQ(late.code(), OnlineErrorCode::NotFound);

    service.Stop();
    const std::string serviceLog = service.LogText();
    EXPECT_EQ(serviceLog.find(code.value()), std::string::npos) << "the join code reached the service's log";
    EXPECT_NE(serviceLog.find("mode dtls"), std::string::npos);
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(code.value()), std::string::npos) << line;
}

TEST(ServiceDownTest, CallsFailWithUnreachableInBoundedTime) {
    TempDataDir dataDir;
    eng::HeadlessRunner runner;
    ServiceClient client("http://127.0.0.1:" + std::to_string(UnusedTcpPort()));
    Outcome<platform::Unit> init;
    const auto start = std::chrono::steady_clock::now();
    client.Initialize(init.Done());
    EXPECT_FALSE(init.arrived()) << "completed inside the call";
    ASSERT_TRUE(Await(runner, init).arrived());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(init.code(), OnlineErrorCode::Unreachable);
    EXPECT_EQ(init.result->error().service, platform::OnlineService::Authentication);

    Outcome<platform::Lobby> beforeSignIn;
    client.GetLobby("abc", beforeSignIn.Done());
    ASSERT_TRUE(Await(runner, beforeSignIn).arrived());
    EXPECT_EQ(beforeSignIn.code(), OnlineErrorCode::Unauthorized);
}

TEST(ServiceStartTest, RefusesPlainHttpOffLoopbackAndBadConfiguration) {
    TempDataDir dataDir;
    std::string output;
    EXPECT_EQ(RunProgram({OSTRANE_SERVICES_EXE, "--bind", "0.0.0.0", "--http-port", "0", "--relay-port", "0"},
                         std::chrono::seconds(10), &output),
              1);
    EXPECT_NE(output.find("without TLS"), std::string::npos) << output;

    const auto config = dataDir.path() / "services.json";
    std::ofstream(config) << "{\"httpPort\": \"eighty\"}";
    EXPECT_EQ(RunProgram({OSTRANE_SERVICES_EXE, "--config", config.string()}, std::chrono::seconds(10), &output), 2);
    EXPECT_NE(output.find("httpPort"), std::string::npos) << output;
}

}  // namespace
