// The service program itself, started on free loopback ports, reached through the game's
// real client (HTTP calls and the ENet relay transport).
#include "ServiceTestKit.h"
#include "engine/Log.h"
#include "platform/online/RelayTransport.h"
#include "platform/online/ServiceClient.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <fstream>
#include <mutex>
#include <thread>

using namespace servicetest;
using platform::OnlineErrorCode;
using platform::ServiceClient;

namespace {

// GoogleTest builds a new fixture for each TEST_F, so lobbies, players and tokens do not carry
// over between tests. Member order matters: the service is declared last and so is stopped first,
// while the data folder outlives both the runner and the service.
class ServiceProgramTest : public ::testing::Test {
protected:
    // The ServiceProcess constructor returns quietly when the program gives no ready line, so the
    // failure is caught here. A fatal failure in SetUp keeps the test body from running against a
    // dead service.
    void SetUp() override {
        ASSERT_TRUE(service.ok()) << service.LogText();
    }

    // Initialize is awaited before the sign-in is sent. The checks are EXPECT because ASSERT needs
    // a function returning void, so after a failed sign-in the test goes on with the client it
    // got. Two calls give two players, as the first test checks.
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

    // Makes the lobby that the tests share as a starting point: four places, one taken by the
    // host. On failure an empty Lobby comes back, since value() may not be read from a failed
    // outcome.
    platform::Lobby CreateLobby(ServiceClient& host) {
        platform::CreateLobbyOptions options;
        options.player = NamedPlayer("Ana");
        // Member visibility is what hides this key from the outsider's query in the first test.
        // The value stays "0" until the host publishes a join code under the same key.
        options.data["KEY_START_GAME"] = {platform::Visibility::Member, "0", ""};
        Outcome<platform::Lobby> created;
        host.CreateLobby("Lobby1", 4, options, created.Done());
        EXPECT_TRUE(Await(runner, created).ok());
        return created.ok() ? created.value() : platform::Lobby{};
    }

    // No lobby id or filter is given, so the caller must have exactly one open lobby on the
    // service if it wants to know which one is joined.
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
    // The short time-out lets the expiry test finish in seconds. The price is that a test must not
    // pause for 2 s or more while it still needs its lobby, unless its host sends heartbeats.
    ServiceProcess service{{"--lobby-timeout", "2"}};
};

TEST_F(ServiceProgramTest, SignInCreateQuickJoinUpdateAndPoll) {
    auto host = SignedInClient();
    auto member = SignedInClient();
    // Both clients live in one process with one data folder, so this also shows that they do not
    // share an identity. The host and member checks below would mean nothing if they did.
    EXPECT_NE(host->PlayerId(), member->PlayerId());

    const platform::Lobby lobby = CreateLobby(*host);
    EXPECT_EQ(lobby.hostId, host->PlayerId());
    EXPECT_EQ(lobby.maxPlayers, 4);

    platform::QueryLobbiesOptions query;
    // Asks for lobbies with more than 0 free places. With 4 places and only the host inside, 3 are
    // free, so the lobby passes and the reply must say 3.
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
    // The size is asserted before index 1 is used. The host stands at index 0 and the player who
    // joined later comes after it.
    ASSERT_EQ(joined.players.size(), 2u);
    EXPECT_EQ(joined.players[1].data.at("PlayerName").value, "Ben");

    // The member may not publish the start key; the host may, and the member's poll sees it.
    platform::UpdateLobbyOptions start;
    start.data["KEY_START_GAME"] = {platform::Visibility::Member, "JOINCODE", ""};
    Outcome<platform::Lobby> refused, updated, polled;
    member->UpdateLobby(lobby.id, start, refused.Done());
    // A refusal is the result wanted here, so the test asks for arrived() and not ok(). It has to
    // be an ASSERT, because result is read two lines further down and is set only once an answer
    // is there.
    ASSERT_TRUE(Await(runner, refused).arrived());
    EXPECT_EQ(refused.code(), OnlineErrorCode::Forbidden);
    EXPECT_EQ(refused.result->error().service, platform::OnlineService::Lobby);
    // The host sends the very options the member was refused with, so the refusal must come from
    // who asked and not from what was asked.
    host->UpdateLobby(lobby.id, start, updated.Done());
    ASSERT_TRUE(Await(runner, updated).ok());
    member->GetLobby(lobby.id, polled.Done());
    ASSERT_TRUE(Await(runner, polled).ok());
    EXPECT_EQ(polled.value().data.at("KEY_START_GAME").value, "JOINCODE");

    // Both pings are under way before either is awaited. Each has its own Outcome, so the refused
    // one cannot hide the result of the other.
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
    // A host leaves by removing itself. Since a heartbeat from a plain member is refused, the
    // successful beats below already prove that Ben has become the host, before hostId is looked
    // at.
    host->RemovePlayer(lobby.id, host->PlayerId(), left.Done());
    ASSERT_TRUE(Await(runner, left).ok());
    // The lobby lives on as long as its new host beats (service timeout: 2 s).
    for (int i = 0; i < 3; ++i) {
        // Each gap of 900 ms is below the 2 s time-out, but three of them add up to 2.7 s. The
        // lobby can therefore only survive if a beat starts the time-out afresh.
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
    // The pause before this call is 300 ms longer than the time-out, and the last heartbeat lies
    // even further back because a poll came in between.
    Outcome<platform::Lobby> gone;
    member->GetLobby(lobby.id, gone.Done());
    ASSERT_TRUE(Await(runner, gone).arrived());
    // NotFound means that the lobby itself is gone. A player who is merely not a member would get
    // Forbidden, as the end of the next test shows.
    EXPECT_EQ(gone.code(), OnlineErrorCode::NotFound);
}

// One lobby goes through all the steps, and each step needs the state left by the one before: Ben
// joins, edits his data, the lobby is locked, Ben becomes host, and the old host is removed.
// Moving a step changes what the later ones check.
TEST_F(ServiceProgramTest, JoinByIdPlayerDataLockingHandOverAndRemovalThroughTheClient) {
    auto host = SignedInClient();
    auto member = SignedInClient();
    auto late = SignedInClient();
    const platform::Lobby lobby = CreateLobby(*host);

    platform::JoinLobbyOptions join;
    join.player = NamedPlayer("Ben");
    Outcome<platform::Lobby> joined;
    member->JoinLobbyById(lobby.id, join, joined.Done());
    ASSERT_TRUE(Await(runner, joined).ok());
    EXPECT_EQ(joined.value().players.size(), 2u);

    // A player changes its own data, private entries stay its own.
    platform::UpdatePlayerOptions mine;
    mine.data["PlayerName"] = {platform::Visibility::Member, "Benito", ""};
    // The owner gets this entry back in the reply to its own update. The other player's view must
    // lack it, and that other player is the host, so being host gives no right to private data.
    mine.data["secret"] = {platform::Visibility::Private, "42", ""};
    Outcome<platform::Lobby> renamed, othersView, notMine;
    member->UpdatePlayer(lobby.id, member->PlayerId(), mine, renamed.Done());
    ASSERT_TRUE(Await(runner, renamed).ok());
    EXPECT_EQ(renamed.value().players[1].data.at("secret").value, "42");
    host->GetLobby(lobby.id, othersView.Done());
    ASSERT_TRUE(Await(runner, othersView).ok());
    EXPECT_EQ(othersView.value().players[1].data.at("PlayerName").value, "Benito");
    EXPECT_FALSE(othersView.value().players[1].data.count("secret"));
    // The same data was accepted a moment ago for the member's own id, so only the target player
    // can be the reason for the refusal.
    member->UpdatePlayer(lobby.id, host->PlayerId(), mine, notMine.Done());
    ASSERT_TRUE(Await(runner, notMine).arrived());
    EXPECT_EQ(notMine.code(), OnlineErrorCode::Forbidden);

    // Locked: nobody new gets in.
    platform::UpdateLobbyOptions lock;
    // Lock and name go out in a single update, and the reply must show both changes.
    lock.isLocked = true;
    lock.name = "Closed";
    Outcome<platform::Lobby> locked, refusedJoin;
    host->UpdateLobby(lobby.id, lock, locked.Done());
    ASSERT_TRUE(Await(runner, locked).ok());
    EXPECT_TRUE(locked.value().isLocked);
    EXPECT_EQ(locked.value().name, "Closed");
    // Two of the four places are still free at this point, so the join cannot fail for lack of
    // room. The join options are also the ones that worked for Ben.
    late->JoinLobbyById(lobby.id, join, refusedJoin.Done());
    ASSERT_TRUE(Await(runner, refusedJoin).arrived());
    EXPECT_EQ(refusedJoin.code(), OnlineErrorCode::Forbidden);

    // The host hands the lobby over; the new host removes the old one, who may not remove anyone now.
    platform::UpdateLobbyOptions handOver;
    handOver.hostId = member->PlayerId();
    Outcome<platform::Lobby> handedOver;
    host->UpdateLobby(lobby.id, handOver, handedOver.Done());
    ASSERT_TRUE(Await(runner, handedOver).ok());
    EXPECT_EQ(handedOver.value().hostId, member->PlayerId());
    Outcome<platform::Unit> oldHostRemoves, removed;
    // Both sides make the same kind of call, removing the other player. The first is refused and
    // the second succeeds, so the right to remove others follows the current host and not the
    // creator.
    host->RemovePlayer(lobby.id, member->PlayerId(), oldHostRemoves.Done());
    ASSERT_TRUE(Await(runner, oldHostRemoves).arrived());
    EXPECT_EQ(oldHostRemoves.code(), OnlineErrorCode::Forbidden);
    member->RemovePlayer(lobby.id, host->PlayerId(), removed.Done());
    ASSERT_TRUE(Await(runner, removed).ok());
    Outcome<platform::Lobby> outsider;
    // The lobby still exists with Ben in it, but its former host is now an outsider and may not
    // read it by id.
    host->GetLobby(lobby.id, outsider.Done());
    ASSERT_TRUE(Await(runner, outsider).arrived());
    EXPECT_EQ(outsider.code(), OnlineErrorCode::Forbidden);
}

TEST_F(ServiceProgramTest, MissingWrongAndExpiredTokensAreRefused) {
    // The client signs in properly first, then has its good token replaced for each case. The rest
    // of the client is in working order, so the token alone decides the outcome.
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
        // The case name is streamed into the checks because both cases run through the same lines,
        // and a failure would not show otherwise which token was sent.
        ASSERT_TRUE(Await(runner, found).arrived()) << c.what;
        EXPECT_EQ(found.code(), OnlineErrorCode::Unauthorized) << c.what;
    }
    // On a service whose tokens last 2 s, a client's token runs out.
    ServiceProcess shortLived({"--token-lifetime", "2"});
    // The token lifetime is set when the program starts, so this case needs a second service
    // running beside the fixture's own.
    ASSERT_TRUE(shortLived.ok());
    ServiceClient other(shortLived.url());
    Outcome<platform::Unit> signIn;
    other.SignInAnonymously(signIn.Done());
    ASSERT_TRUE(Await(runner, signIn).ok());
    Outcome<std::vector<platform::Lobby>> before, after;
    // This query must succeed with the new token. Without it, the later Unauthorized could just as
    // well come from a token that was bad from the start.
    other.QueryLobbies({}, before.Done());
    EXPECT_TRUE(Await(runner, before).ok());
    // 2200 ms is just past the lifetime of 2 s, counted from a moment after the token was handed
    // out.
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
    other.QueryLobbies({}, after.Done());
    ASSERT_TRUE(Await(runner, after).arrived());
    EXPECT_EQ(after.code(), OnlineErrorCode::Unauthorized);

    // And the service never wrote a token into its log.
    service.Stop();
    // The service has exited by now, so its log file is complete. The search uses a shorter run of
    // the letter than the token sent above, which also finds a token that was cut off when logged.
    EXPECT_EQ(service.LogText().find("AAAAAAAAAAAAAAAA"), std::string::npos);
}

TEST_F(ServiceProgramTest, OversizedAndMalformedRequestsAreRefused) {
    auto client = SignedInClient();
    // A plain HTTP client is used because these requests have to go out in a form chosen by the
    // test, past the checks and the formatting of ServiceClient.
    httplib::Client raw(service.url());
    raw.set_connection_timeout(2, 0);
    raw.set_read_timeout(5, 0);
    // The body is 200 * 1024 = 204800 bytes and is not valid JSON either. The expected 413 shows
    // that the size is answered for before the content.
    const std::string huge(200 * 1024, 'x');
    auto tooBig = raw.Post("/v1/auth/anonymous", huge, "application/json");
    // The result converts to false when no response came at all, for instance after a dropped
    // connection. Reading status is valid only after this check.
    ASSERT_TRUE(tooBig);
    EXPECT_EQ(tooBig->status, 413);
    // Two things are wrong here, the token and the cut-off JSON body, so the status tells which of
    // them the service looks at first.
    auto notJson = raw.Post("/v1/lobbies", {{"Authorization", "Bearer x"}}, "{", "application/json");
    ASSERT_TRUE(notJson);
    EXPECT_EQ(notJson->status, 401) << "the token is checked first";
    // A path that climbs out of the API with dot segments gets the same 404 as an unknown route,
    // not the content of a file.
    auto unknown = raw.Get("/v1/../../etc/passwd");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
}

// Steps the engine and drains every transport's events into its own list.
struct Peer {
    std::unique_ptr<platform::RelayTransport> transport = std::make_unique<platform::RelayTransport>();
    std::vector<platform::TransportEvent> events;
    // Events are appended and not cleared, so back() is the latest one and Count covers the whole
    // life of the peer, not just the last drain. Checks that compare with an exact number depend
    // on this.
    void Drain() {
        platform::TransportEvent e;
        while (transport->PollEvent(e)) events.push_back(std::move(e));
    }
    int Count(platform::TransportEventType type) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.type == type; }));
    }
};

TEST_F(ServiceProgramTest, RelayCarriesEncryptedPacketsBothWaysAndTellsTheHostWhoLeaves) {
    // The capture starts before the first client call, so that the search for the join code at the
    // end covers the client's log lines of the whole test.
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
    // The relay data must be set before StartHost, as it tells the transport where to go and which
    // key to use.
    host.transport->SetRelayServerData(platform::MakeRelayServerData(allocation.value(), "dtls"));
    ASSERT_TRUE(host.transport->StartHost());
    // PumpUntil itself only steps the runner, so the condition has to drain the transport too. The
    // host is bound before the member joins, so there is somebody for the client to reach.
    ASSERT_TRUE(PumpUntil(runner, [&] { host.Drain(); return host.transport->bound(); }));
    EXPECT_NE(host.transport->ConnectionMode().find("encrypted"), std::string::npos);

    Outcome<platform::JoinAllocation> joined;
    memberClient->JoinAllocation(code.value(), joined.Done());
    ASSERT_TRUE(Await(runner, joined).ok());
    client.transport->SetRelayServerData(platform::MakeRelayServerData(joined.value(), "dtls"));
    ASSERT_TRUE(client.transport->StartClient());
    // Both ends report the connection by an event of their own and not necessarily in the same
    // step. The host's event is needed as well, since it carries the id used to send to this
    // client.
    ASSERT_TRUE(PumpUntil(runner, [&] {
        host.Drain();
        client.Drain();
        return client.Count(platform::TransportEventType::Connected) == 1 &&
               host.Count(platform::TransportEventType::Connected) == 1;
    }));
    // The wait above ended with the host's Connected event, and its peer field names the client.
    // The first client gets id 1.
    const platform::PeerId clientId = host.events.back().peer;
    EXPECT_EQ(clientId, 1u);

    // A peer holding the allocation id but not its secret is turned away.
    platform::RelayServerData forged = platform::MakeRelayServerData(joined.value(), "dtls");
    // The key keeps its length and only its bytes change. Everything else comes from a valid join,
    // so the refusal must be due to the content of the key.
    forged.key.assign(forged.key.size(), 0x11);
    intruder.transport->SetRelayServerData(forged);
    ASSERT_TRUE(intruder.transport->StartClient());
    // Starting succeeds locally, and the refusal arrives later as a Disconnected event with a
    // reason. The host should not hear of this peer: further down it expects exactly one
    // disconnect, that of the real client.
    ASSERT_TRUE(PumpUntil(runner, [&] { intruder.Drain(); return intruder.Count(platform::TransportEventType::Disconnected) > 0; }));
    EXPECT_NE(intruder.events.back().reason.find("refused"), std::string::npos);

    // Packets both ways, reliable ones in order.
    const std::vector<std::uint8_t> hello = {'h', 'i'};
    // Each packet holds its own number as a single byte, from 0 to 19, so the receiving side can
    // check the order from the payload alone.
    for (std::uint8_t i = 0; i < 20; ++i) {
        std::vector<std::uint8_t> p = {i};
        ASSERT_TRUE(client.transport->Send(platform::kServerPeer, p, platform::Delivery::Reliable));
    }
    ASSERT_TRUE(host.transport->Send(clientId, hello, platform::Delivery::Reliable));
    EXPECT_FALSE(host.transport->Send(7, hello, platform::Delivery::Reliable)) << "no such client";
    // One byte over the limit is refused by the sender itself. If the packet went out after all,
    // the host could end up with 21 data events and not the 20 awaited below.
    EXPECT_FALSE(client.transport->Send(platform::kServerPeer, std::vector<std::uint8_t>(platform::ITransport::kMaxPacketSize + 1),
                                        platform::Delivery::Reliable));
    ASSERT_TRUE(PumpUntil(runner, [&] {
        host.Drain();
        client.Drain();
        return host.Count(platform::TransportEventType::Data) == 20 && client.Count(platform::TransportEventType::Data) == 1;
    }));
    // Connected events share the list and are skipped. The counter moves on only for data, so a
    // lost, doubled or swapped packet shows up as a wrong number.
    int expected = 0;
    for (const auto& e : host.events) {
        if (e.type != platform::TransportEventType::Data) continue;
        EXPECT_EQ(e.peer, clientId);
        ASSERT_EQ(e.payload.size(), 1u);
        EXPECT_EQ(e.payload[0], expected++);
    }
    // The client has received just one data packet, and it came after the Connected event, so it
    // is the last in the list.
    EXPECT_EQ(client.events.back().payload, hello);
    EXPECT_EQ(client.events.back().peer, platform::kServerPeer);

    // The client leaves: the host hears of it.
    client.transport->Shutdown();
    // The disconnect has to travel through the relay to the host, so it is awaited. No one calls
    // the host's transport to announce it.
    ASSERT_TRUE(PumpUntil(runner, [&] { host.Drain(); return host.Count(platform::TransportEventType::Disconnected) == 1; }));
    EXPECT_EQ(host.events.back().peer, clientId);

    // The host leaves: the allocation and its join code are gone.
    host.transport->Shutdown();
    // No transport is left connected that could report the host's departure, so the test gives the
    // service a fixed time to take it in.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Outcome<platform::JoinAllocation> late;
    memberClient->JoinAllocation(code.value(), late.Done());
    ASSERT_TRUE(Await(runner, late).arrived());
    // The same code worked earlier in this test, so NotFound shows that it was withdrawn along
    // with the allocation.
    EXPECT_EQ(late.code(), OnlineErrorCode::NotFound);

    service.Stop();
    const std::string serviceLog = service.LogText();
    EXPECT_EQ(serviceLog.find(code.value()), std::string::npos) << "the join code reached the service's log";
    // Finding an expected line proves that the log was really written and read. An empty log would
    // also pass the check above, which only looks for the absence of the code.
    EXPECT_NE(serviceLog.find("mode dtls"), std::string::npos);
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(code.value()), std::string::npos) << line;
}

TEST(ServiceDownTest, CallsFailWithUnreachableInBoundedTime) {
    TempDataDir dataDir;
    eng::HeadlessRunner runner;
    // The port was picked by the system and closed again, so nothing should be listening there and
    // the connection should fail quickly.
    ServiceClient client("http://127.0.0.1:" + std::to_string(UnusedTcpPort()));
    Outcome<platform::Unit> init;
    const auto start = std::chrono::steady_clock::now();
    client.Initialize(init.Done());
    // Callers rely on the callback not running inside the call that takes it. The result is there
    // only after Await has had its turn with the runner.
    EXPECT_FALSE(init.arrived()) << "completed inside the call";
    ASSERT_TRUE(Await(runner, init).arrived());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(init.code(), OnlineErrorCode::Unreachable);
    EXPECT_EQ(init.result->error().service, platform::OnlineService::Authentication);
    EXPECT_NE(init.result->error().message.find("cannot be reached"), std::string::npos) << init.result->error().message;

    // With no service to ask, Unauthorized can only come from the client itself. It refuses a call
    // made before sign-in without trying the network, else the code would be Unreachable again.
    Outcome<platform::Lobby> beforeSignIn;
    client.GetLobby("abc", beforeSignIn.Done());
    ASSERT_TRUE(Await(runner, beforeSignIn).arrived());
    EXPECT_EQ(beforeSignIn.code(), OnlineErrorCode::Unauthorized);
}

TEST(ServiceDownTest, ClosingTheClientDoesNotWaitForASilentService) {
    TempDataDir dataDir;
    eng::HeadlessRunner runner;
    // A listening socket that never answers: the request hangs until its read time-out.
    httplib::Server silent;
    silent.Get("/v1/health", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        res.set_content("{}", "application/json");
    });
    // Binding comes first, on this thread, so that the port is known before the server thread
    // starts listening. The wait for is_running() then makes sure that the later stop() meets a
    // running server.
    const int port = silent.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { silent.listen_after_bind(); });
    while (!silent.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto client = std::make_unique<ServiceClient>("http://127.0.0.1:" + std::to_string(port));
    Outcome<platform::Unit> init;
    client->Initialize(init.Done());
    // Gives the request time to reach the sleeping handler, so that the client is destroyed in the
    // middle of a call and not before it has begun.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto start = std::chrono::steady_clock::now();
    // The handler sleeps for 3 s, of which about 2.8 s are left. A destructor that waited for the
    // answer would go well past the limit of 1 s.
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    silent.stop();
    // The thread uses the server by reference, so it has to end before the server goes out of
    // scope. A joinable std::thread that is destroyed would also end the whole test program.
    serving.join();
}

TEST(ServiceStartTest, RefusesPlainHttpOffLoopbackAndBadConfiguration) {
    TempDataDir dataDir;
    std::string output;
    // The address stands for all network interfaces and no certificate is given, so the program
    // must exit by itself. Exit status 1 means a refused start here, while the unreadable
    // configuration below gives 2.
    EXPECT_EQ(RunProgram({OSTRANE_SERVICES_EXE, "--bind", "0.0.0.0", "--http-port", "0", "--relay-port", "0"},
                         std::chrono::seconds(10), &output),
              1);
    EXPECT_NE(output.find("without TLS"), std::string::npos) << output;

    const auto config = dataDir.path() / "services.json";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the program is started to read it. The port is a string where a number belongs.
    std::ofstream(config) << "{\"httpPort\": \"eighty\"}";
    EXPECT_EQ(RunProgram({OSTRANE_SERVICES_EXE, "--config", config.string()}, std::chrono::seconds(10), &output), 2);
    EXPECT_NE(output.find("httpPort"), std::string::npos) << output;
}

TEST(ServiceStartTest, ServesHttpsWithACertificate) {
    TempDataDir dataDir;
    const std::string cert = (dataDir.path() / "cert.pem").string(), key = (dataDir.path() / "key.pem").string();
    std::string output;
    // RunProgram also returns -1 when the program cannot be started, so a machine without openssl
    // skips this test and does not fail it. Key and certificate lie in the temporary data folder
    // and vanish with it.
    if (RunProgram({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                    "/CN=127.0.0.1", "-keyout", key, "-out", cert},
                   std::chrono::seconds(30), &output) != 0)
        GTEST_SKIP() << "no openssl to make a test certificate: " << output;
    ServiceProcess service({"--tls-cert", cert, "--tls-key", key});
    ASSERT_TRUE(service.ok()) << service.LogText();
    httplib::Client tls("https://127.0.0.1:" + std::to_string(service.httpPort()));
    tls.enable_server_certificate_verification(false);   // self-signed
    tls.set_connection_timeout(2, 0);
    auto health = tls.Get("/v1/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    httplib::Client plain(service.url());
    plain.set_connection_timeout(2, 0);
    plain.set_read_timeout(2, 0);
    auto clear = plain.Get("/v1/health");
    // No answer at all and an answer other than 200 both pass, since a TLS port may react to plain
    // HTTP in either way. What may not happen is a normal health reply.
    EXPECT_TRUE(!clear || clear->status != 200) << "answered in the clear";
}

// What reaches the service: method, path, token, content type and body of each kind of call.
TEST(ServiceRequestsTest, CallsCarryTheTokenContentTypeAndBody) {
    TempDataDir dataDir;
    eng::HeadlessRunner runner;
    struct Seen {
        std::string method, path, authorization, contentType, body;
    };
    // The handlers run on the server's threads, so additions to the list are guarded. The test
    // reads it without the lock, but only after stop() and join(), when no handler is left.
    std::mutex mutex;
    std::vector<Seen> seen;
    const std::string lobby = R"({"id":"abc","name":"L","maxPlayers":2,"availableSlots":1,"hostId":"p1","players":[]})";
    httplib::Server recorder;
    auto record = [&](const httplib::Request& req, httplib::Response& res) {
        {
            std::lock_guard lock(mutex);
            seen.push_back({req.method, req.path, req.get_header_value("Authorization"),
                            req.get_header_value("Content-Type"), req.body});
        }
        // One handler serves four routes and picks the reply by request: sign-in gets the token
        // "tok1", a DELETE gets an empty object, and the rest get a lobby the client can read.
        if (req.path == "/v1/auth/anonymous")
            res.set_content(R"({"playerId":"p1","sessionToken":"tok1"})", "application/json");
        else
            res.set_content(req.method == "DELETE" ? std::string("{}") : lobby, "application/json");
    };
    recorder.Post("/v1/auth/anonymous", record);
    recorder.Patch(R"(/v1/lobbies/(\w+))", record);
    recorder.Get(R"(/v1/lobbies/(\w+))", record);
    recorder.Delete(R"(/v1/lobbies/(\w+)/players/(\w+))", record);
    const int port = recorder.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { recorder.listen_after_bind(); });
    while (!recorder.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    ServiceClient client("http://127.0.0.1:" + std::to_string(port));
    Outcome<platform::Unit> signIn, left;
    client.SignInAnonymously(signIn.Done());
    // The sign-in has to be complete before the other calls go out, because its reply supplies the
    // token expected in their headers.
    ASSERT_TRUE(Await(runner, signIn).ok());
    platform::UpdateLobbyOptions update;
    update.name = "Renamed";
    Outcome<platform::Lobby> updated, got;
    // The three calls are issued without waiting in between. The list compared below is in call
    // order, so the client must also send them one after another in that order.
    client.UpdateLobby("abc", update, updated.Done());
    client.GetLobby("abc", got.Done());
    client.RemovePlayer("abc", "p1", left.Done());
    ASSERT_TRUE(Await(runner, updated).ok());
    ASSERT_TRUE(Await(runner, got).ok());
    ASSERT_TRUE(Await(runner, left).ok());
    EXPECT_EQ(got.value().name, "L");
    recorder.stop();
    serving.join();

    // A missing request would make the indexed reads below run past the end of the list, so the
    // count is a fatal check.
    ASSERT_EQ(seen.size(), 4u);
    // Sign-in carries no Authorization, as there is no token yet. The update sends an empty data
    // object next to the changed name, the GET has neither content type nor body, and the DELETE
    // states a content type with an empty body.
    const std::vector<Seen> expected = {
        {"POST", "/v1/auth/anonymous", "", "application/json", "{}"},
        {"PATCH", "/v1/lobbies/abc", "Bearer tok1", "application/json", R"({"data":{},"name":"Renamed"})"},
        {"GET", "/v1/lobbies/abc", "Bearer tok1", "", ""},
        {"DELETE", "/v1/lobbies/abc/players/p1", "Bearer tok1", "application/json", ""},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].method + " " + expected[i].path);
        EXPECT_EQ(seen[i].method, expected[i].method);
        EXPECT_EQ(seen[i].path, expected[i].path);
        EXPECT_EQ(seen[i].authorization, expected[i].authorization);
        EXPECT_EQ(seen[i].contentType, expected[i].contentType);
        EXPECT_EQ(seen[i].body, expected[i].body);
    }
}

// A service that answers nonsense: each call fails with BadResponse, nothing crashes.
TEST(ServiceAnswersTest, UnreadableAnswersFailTheCall) {
    TempDataDir dataDir;
    eng::HeadlessRunner runner;
    httplib::Server junk;
    // Sign-in is answered properly, because without a token the client would refuse the later
    // calls as Unauthorized and the nonsense would not be read.
    junk.Post("/v1/auth/anonymous", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"playerId":"p1","sessionToken":"t"})", "application/json");
    });
    // This is valid JSON with the wrong types, a number as id and a string as players, so it gets
    // past the parser and must be caught when the fields are read.
    junk.Post("/v1/lobbies/query", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"results":[{"id":5,"players":"many"}]})", "application/json");
    });
    // The relay port does not fit in 16 bits, where the largest value is 65535. It must be turned
    // down and not cut to some other port.
    junk.Post("/v1/relay/allocations", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"allocationId":"00","relayHost":"127.0.0.1","relayPort":99999,"key":"!!"})", "application/json");
    });
    junk.Get(R"(/v1/lobbies/(\w+))", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html>not json</html>", "text/html");
    });
    junk.Post("/v1/lobbies", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(3 * 1024 * 1024, ' '), "application/json");   // far too long
    });
    // Both fields of the error have the wrong type, so the status 403 is all that is left to tell
    // the client what happened.
    junk.Post(R"(/v1/lobbies/(\w+)/heartbeat)", [](const httplib::Request&, httplib::Response& res) {
        res.status = 403;
        res.set_content(R"({"error":{"code":5,"message":["x"]}})", "application/json");
    });
    // In the raw string the backslash and n are a JSON escape, which becomes a real line break
    // once parsed. That break must be gone from the message the client reports, or one error could
    // look like two log lines.
    junk.Delete(R"(/v1/lobbies/(\w+)/players/(\w+))", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content(R"({"error":{"code":"NotFound","message":"gone\nFAKE LINE"}})", "application/json");
    });
    const int port = junk.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { junk.listen_after_bind(); });
    while (!junk.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    ServiceClient client("http://127.0.0.1:" + std::to_string(port));
    Outcome<platform::Unit> signIn;
    client.SignInAnonymously(signIn.Done());
    ASSERT_TRUE(Await(runner, signIn).ok());
    Outcome<std::vector<platform::Lobby>> found;
    // Four calls go out before any is awaited. One unreadable answer must not disturb the results
    // of those queued behind it.
    client.QueryLobbies({}, found.Done());
    Outcome<platform::Lobby> got;
    client.GetLobby("abc", got.Done());
    Outcome<platform::Allocation> allocation;
    client.CreateAllocation(3, "", allocation.Done());
    Outcome<platform::Lobby> huge;
    client.CreateLobby("L", 2, {}, huge.Done());
    ASSERT_TRUE(Await(runner, found).arrived());
    ASSERT_TRUE(Await(runner, got).arrived());
    ASSERT_TRUE(Await(runner, allocation).arrived());
    EXPECT_EQ(found.code(), OnlineErrorCode::BadResponse);
    EXPECT_EQ(got.code(), OnlineErrorCode::BadResponse);
    EXPECT_EQ(allocation.code(), OnlineErrorCode::BadResponse);
    EXPECT_EQ(allocation.result->error().service, platform::OnlineService::Relay);
    ASSERT_TRUE(Await(runner, huge).arrived());
    EXPECT_EQ(huge.code(), OnlineErrorCode::BadResponse);
    // The body is blank and would fail as JSON too, so the message is checked to make sure that
    // the length was the reason.
    EXPECT_NE(huge.result->error().message.find("too long"), std::string::npos);
    // Refusals are read from whatever the body holds, as one line.
    Outcome<platform::Unit> beat, leave;
    client.SendHeartbeatPing("abc", beat.Done());
    client.RemovePlayer("abc", "p1", leave.Done());
    ASSERT_TRUE(Await(runner, beat).arrived());
    ASSERT_TRUE(Await(runner, leave).arrived());
    EXPECT_EQ(beat.code(), OnlineErrorCode::Forbidden);
    EXPECT_EQ(leave.code(), OnlineErrorCode::NotFound);
    EXPECT_EQ(leave.result->error().message.find('\n'), std::string::npos);
    // An id that would change the request's path is refused before anything is sent.
    Outcome<platform::Lobby> sneaky;
    client.GetLobby("abc/../../admin", sneaky.Done());
    ASSERT_TRUE(Await(runner, sneaky).arrived());
    // The server here has no answer that leads to InvalidArgument, so this code shows that the
    // client judged the id itself.
    EXPECT_EQ(sneaky.code(), OnlineErrorCode::InvalidArgument);
    junk.stop();
    serving.join();
}

}  // namespace
