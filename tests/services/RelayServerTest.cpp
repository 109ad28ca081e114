// The relay's own rules, on an in-process service whose allocation clock the test moves:
// one host per allocation, no more clients than allocated, clients that come before their
// host, the host dropping a client, and allocations (with their join codes) expiring.
#include "ServiceTestKit.h"
#include "engine/Log.h"
#include "platform/online/RelayEnet.h"
#include "platform/online/RelayTransport.h"
#include "services/ServiceError.h"

#include <gtest/gtest.h>

#include <thread>

using namespace servicetest;
using nlohmann::json;
using platform::TransportEventType;

namespace {

// Events pile up for the peer's whole life and are not cleared, so a count covers everything since
// it was made and back() is the latest event of any type.
struct Peer {
    platform::RelayTransport transport;
    std::vector<platform::TransportEvent> events;
    // Empties the transport's queue. The event is moved out and the same variable is then filled
    // again by the next poll.
    void Drain() {
        platform::TransportEvent e;
        while (transport.PollEvent(e)) events.push_back(std::move(e));
    }
    int Count(TransportEventType type) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.type == type; }));
    }
    // Gives the reason of the latest event, whatever its type, so ask only once the expected
    // disconnect has arrived. Without events it is empty.
    std::string LastReason() const { return events.empty() ? "" : events.back().reason; }
};

// Each test gets its own service. Allocate has to run first: it fills the allocation and the join
// code that Join and most DataOf calls rely on.
class RelayServerTest : public ::testing::Test {
protected:
    // Turns the JSON of an allocation or a join into what a transport needs. The caller says
    // whether it speaks as host, since the same allocation can be used either way. A bad key is
    // reported by EXPECT, which lets the test run on.
    platform::RelayServerData DataOf(const json& a, bool isHost, const char* mode = "dtls") {
        std::vector<std::uint8_t> key(32);
        EXPECT_TRUE(platform::relay::FromBase64(a["key"], key));
        return {{a["relayHost"], static_cast<std::uint16_t>(a["relayPort"].get<int>())}, a["allocationId"], {}, {}, key,
                isHost, mode};
    }
    // The join code is asked for as "owner", the same player who created the allocation. A second
    // call replaces both stored values.
    json Allocate(int maxConnections) {
        allocation = service.host->allocations().Create("owner", {{"maxConnections", maxConnections}});
        code = service.host->allocations().JoinCode("owner", {{"allocationId", allocation["allocationId"]}})["joinCode"];
        return allocation;
    }
    // Asks the service anew on each call, so it throws ServiceError once the code no longer holds.
    json Join() { return service.host->allocations().Join("someone", {{"joinCode", code}}); }

    // Pumps every peer until `done` holds (bounded).
    bool Pump(std::initializer_list<Peer*> peers, const std::function<bool()>& done) {
        // Waiting uses real time, because the packets really travel; the service's manual clock
        // moves only when a test advances it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        // The condition is checked before the deadline, so a result that came with the last drain
        // still counts.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Only the listed peers are drained. A peer left out of the list gets no new events,
            // and a condition on its events would run into the deadline.
            for (Peer* p : peers) p->Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Declared before the service, so it is created first and destroyed after it.
    TempDataDir dataDir;
    InProcessService service;
    json allocation;
    std::string code;
};

TEST_F(RelayServerTest, OneHostPerAllocationAndNoMoreClientsThanAllocated) {
    Allocate(2);
    Peer host, secondHost, a, b, c;
    host.transport.SetRelayServerData(DataOf(allocation, true));
    secondHost.transport.SetRelayServerData(DataOf(allocation, true));
    ASSERT_TRUE(host.transport.StartHost());
    // The first host has to be bound before the second starts; otherwise either of them could win
    // the place.
    ASSERT_TRUE(Pump({&host}, [&] { return host.transport.bound(); }));
    // Starting succeeds for the second host too. The relay's refusal arrives later, as a
    // Disconnected event with a reason.
    ASSERT_TRUE(secondHost.transport.StartHost());
    ASSERT_TRUE(Pump({&secondHost}, [&] { return secondHost.Count(TransportEventType::Disconnected) > 0; }));
    EXPECT_NE(secondHost.LastReason().find("already has its host"), std::string::npos) << secondHost.LastReason();

    for (Peer* p : {&a, &b}) {
        p->transport.SetRelayServerData(DataOf(Join(), false));
        ASSERT_TRUE(p->transport.StartClient());
    }
    // Two Connected events at the host mean that both places of Allocate(2) are taken before the
    // third client tries.
    ASSERT_TRUE(Pump({&host, &a, &b}, [&] { return host.Count(TransportEventType::Connected) == 2; }));
    // The join code still works for a full allocation; the limit is enforced when the client
    // connects to the relay.
    c.transport.SetRelayServerData(DataOf(Join(), false));
    ASSERT_TRUE(c.transport.StartClient());
    ASSERT_TRUE(Pump({&host, &c}, [&] { return c.Count(TransportEventType::Disconnected) > 0; }));
    EXPECT_NE(c.LastReason().find("full"), std::string::npos) << c.LastReason();

    // The host drops one client: it hears of it, the client is disconnected, a newcomer fits again.
    const platform::PeerId dropped = host.events.back().peer;
    host.transport.DisconnectPeer(dropped);
    Peer& droppedPeer = dropped == 1 ? a : b;
    // Both ends must report it: the host gets a Disconnected event even for a client it dropped
    // itself.
    ASSERT_TRUE(Pump({&host, &a, &b}, [&] {
        return host.Count(TransportEventType::Disconnected) == 1 && droppedPeer.Count(TransportEventType::Disconnected) == 1;
    }));
    EXPECT_EQ(host.events.back().peer, dropped);
}

TEST_F(RelayServerTest, ClientsBeforeTheHostAreAnnouncedWhenItComesAndUdpTravelsInTheClear) {
    Allocate(3);
    Peer host, early;
    early.transport.SetRelayServerData(DataOf(Join(), false, "udp"));
    ASSERT_TRUE(early.transport.StartClient());
    // A client becomes bound with no host present, so being bound does not mean that there is
    // anyone to talk to.
    ASSERT_TRUE(Pump({&early}, [&] { return early.transport.bound(); }));
    EXPECT_EQ(early.transport.ConnectionMode(), "udp (clear)");
    host.transport.SetRelayServerData(DataOf(allocation, true));
    ASSERT_TRUE(host.transport.StartHost());
    // The client was there first, yet the host hears of it through an ordinary Connected event, as
    // it would for a later arrival.
    ASSERT_TRUE(Pump({&host, &early}, [&] { return host.Count(TransportEventType::Connected) == 1; }));
    const std::vector<std::uint8_t> hi = {'h', 'i'};
    // The latest host event is that Connected event, so its peer id addresses the early client.
    ASSERT_TRUE(host.transport.Send(host.events.back().peer, hi, platform::Delivery::Unreliable));
    ASSERT_TRUE(Pump({&host, &early}, [&] { return early.Count(TransportEventType::Data) == 1; }));
    EXPECT_EQ(early.events.back().payload, hi);
}

TEST_F(RelayServerTest, AllocationWithoutItsHostExpiresWithItsJoinCode) {
    Allocate(3);
    Peer early;
    early.transport.SetRelayServerData(DataOf(Join(), false));
    ASSERT_TRUE(early.transport.StartClient());
    // The client is bound before the clock moves, which shows that a waiting client does not keep
    // an allocation alive.
    ASSERT_TRUE(Pump({&early}, [&] { return early.transport.bound(); }));

    service.clock.AdvanceSeconds(60.0);   // the host's time is up only after 60 s
    // The limit is inclusive: at exactly 60 s the code still works. This join does not extend the
    // time either, since 60.001 s is already too late.
    EXPECT_NO_THROW(Join());
    service.clock.AdvanceSeconds(0.001);
    EXPECT_THROW(Join(), services::ServiceError);
    // The waiting client is let go, and a host arriving late is turned away.
    ASSERT_TRUE(Pump({&early}, [&] { return early.Count(TransportEventType::Disconnected) == 1; }));
    Peer host;
    host.transport.SetRelayServerData(DataOf(allocation, true));
    // Starting checks only the local data, so it succeeds even for an allocation that is gone; the
    // relay's answer then ends the connection.
    ASSERT_TRUE(host.transport.StartHost());
    ASSERT_TRUE(Pump({&host}, [&] { return host.Count(TransportEventType::Disconnected) == 1; }));
    EXPECT_NE(host.LastReason().find("unknown or expired"), std::string::npos) << host.LastReason();
}

TEST_F(RelayServerTest, BoundHostKeepsItsAllocationPastTheTimeout) {
    Allocate(3);
    Peer host;
    host.transport.SetRelayServerData(DataOf(allocation, true));
    ASSERT_TRUE(host.transport.StartHost());
    // The host must be bound before the clock jumps, or the 60 s limit for a missing host would
    // apply.
    ASSERT_TRUE(Pump({&host}, [&] { return host.transport.bound(); }));
    // Ten times the limit that ends an allocation without a host.
    service.clock.AdvanceSeconds(600.0);
    Peer late;
    // The join code has to outlive the timeout together with the allocation, or this Join would
    // throw.
    late.transport.SetRelayServerData(DataOf(Join(), false));
    ASSERT_TRUE(late.transport.StartClient());
    ASSERT_TRUE(Pump({&host, &late}, [&] { return host.Count(TransportEventType::Connected) == 1; }));
}

TEST_F(RelayServerTest, UnreachableRelayIsReportedWithinTheTimeout) {
    Allocate(1);
    // Taken while the service still runs. The allocation's own data is used with the client role,
    // so no join is needed.
    platform::RelayServerData data = DataOf(allocation, false);
    service.host->Stop();   // nobody answers on the relay's port any more
    Peer lonely;
    lonely.transport.SetRelayServerData(data);
    ASSERT_TRUE(lonely.transport.StartClient());
    const auto start = std::chrono::steady_clock::now();
    // The bound is real time and longer than Pump's eight seconds. It only stops the test from
    // hanging; the transport has to give up by itself.
    const auto deadline = start + std::chrono::seconds(10);
    while (lonely.Count(TransportEventType::Disconnected) == 0 && std::chrono::steady_clock::now() < deadline) {
        lonely.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(lonely.Count(TransportEventType::Disconnected), 1);
    // A client reports a relay that does not answer as the loss of its server peer, so callers
    // handle both in one place.
    EXPECT_EQ(lonely.events.back().peer, platform::kServerPeer);
    EXPECT_NE(lonely.LastReason().find("cannot be reached"), std::string::npos) << lonely.LastReason();
    // After the failure the transport is no longer running, and Send answers false.
    EXPECT_FALSE(lonely.transport.IsListening());
    EXPECT_FALSE(lonely.transport.Send(platform::kServerPeer, std::vector<std::uint8_t>{1}, platform::Delivery::Reliable));
}

TEST_F(RelayServerTest, StartFailsAtOnceWithoutUsableRelayData) {
    // One transport serves all the cases, so a failed start must leave it able to take new data
    // and be started again.
    platform::RelayTransport transport;
    EXPECT_FALSE(transport.StartClient()) << "no data";
    Allocate(1);
    // The text names the case in a failure message; the function changes one field of data that is
    // otherwise good.
    struct Case {
        const char* what;
        std::function<void(platform::RelayServerData&)> spoil;
    };
    const std::vector<Case> cases = {
        {"unknown connection type", [](auto& d) { d.connectionType = "wss"; }},
        {"short key", [](auto& d) { d.key.resize(8); }},
        {"bad allocation id", [](auto& d) { d.allocationId = "zz"; }},
        {"host name instead of an address", [](auto& d) { d.endpoint.host = "relay.example.com"; }},
        {"no port", [](auto& d) { d.endpoint.port = 0; }},
    };
    for (const Case& c : cases) {
        // Fresh data each time, so one case's damage does not carry over to the next.
        platform::RelayServerData data = DataOf(allocation, true);
        c.spoil(data);
        transport.SetRelayServerData(data);
        // These faults show in the data itself, so the start returns false at once. A refusal by
        // the relay comes later, as an event.
        EXPECT_FALSE(transport.StartHost()) << c.what;
        EXPECT_FALSE(transport.IsListening()) << c.what;
    }
}

}  // namespace

namespace {

// A bare ENet connection to the relay, speaking whatever the test makes it say.
class RawPeer {
public:
    // ENet has to be started before a host is created. With no address given, this host only
    // connects outwards, to one peer. The connect call just begins the handshake; it completes
    // while Until services the host.
    explicit RawPeer(int port) {
        platform::relay::StartEnet();
        host_ = enet_host_create(nullptr, 1, platform::relay::kChannelCount, 0, 0);
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(port);
        peer_ = enet_host_connect(host_, &address, platform::relay::kChannelCount, 0);
    }
    // The peer belongs to the host and goes with it. Nothing tells the relay of the departure.
    ~RawPeer() { enet_host_destroy(host_); }
    // Services the connection until `done` holds (bounded); received packets go to `received`.
    bool Until(const std::function<bool()>& done, int ms = 4000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // The condition is looked at only after the inner loop has run dry, so several packets may
        // have come in by then.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            ENetEvent e;
            while (enet_host_service(host_, &e, 1) > 0) {
                if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
                if (e.type == ENET_EVENT_TYPE_DISCONNECT) disconnected = true;
                if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
                // The bytes are copied out first, because a received packet belongs to the
                // receiver and is destroyed on the next line.
                received.emplace_back(e.packet->data, e.packet->data + e.packet->dataLength);
                enet_packet_destroy(e.packet);
            }
        }
        return true;
    }
    // The flush sends the packet now; otherwise it would wait for the next time the host is
    // serviced.
    void Send(std::uint8_t channel, const std::vector<std::uint8_t>& bytes) {
        platform::relay::SendPacket(peer_, channel, bytes);
        enet_host_flush(host_);
    }
    // Until sets these flags and nothing clears them, so a disconnect stays visible afterwards.
    bool connected = false;
    bool disconnected = false;
    // In order of arrival: in these tests the relay's challenge is at 0 and its answer to the
    // hello at 1.
    std::vector<std::vector<std::uint8_t>> received;

private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

// At 300 ms a silent peer is cut off well within the 4 s that Until waits.
services::ServiceConfig QuickHello() {
    services::ServiceConfig c;
    c.relayHelloTimeout = std::chrono::milliseconds(300);
    return c;
}

TEST(RelayGarbageTest, BadHellosAndSilentPeersAreDisconnectedAndTheRelayGoesOn) {
    TempDataDir dataDir;
    InProcessService service(QuickHello());
    const int port = service.host->relayPort();
    // An empty packet, a single byte, a long run of 0xff and a mid-sized run of 2, so that both
    // lengths and contents are wrong.
    const std::vector<std::vector<std::uint8_t>> garbage = {
        {}, {2}, std::vector<std::uint8_t>(1000, 0xff), std::vector<std::uint8_t>(70, 2)};
    for (const auto& bytes : garbage) {
        // Each packet gets a new connection. The challenge it receives also shows that the relay
        // survived the one before.
        RawPeer raw(port);
        ASSERT_TRUE(raw.Until([&] { return raw.received.size() == 1; })) << "no challenge";
        raw.Send(platform::relay::kControlChannel, bytes);
        ASSERT_TRUE(raw.Until([&] { return raw.disconnected; })) << bytes.size() << " bytes";
        // The challenge and the refusal: the peer is told why before it is disconnected.
        ASSERT_EQ(raw.received.size(), 2u);
        const auto refusal = platform::relay::DecodeMessage(raw.received[1]);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->reason, platform::relay::RefuseReason::BadHello);
    }
    RawPeer silent(port);
    EXPECT_TRUE(silent.Until([&] { return silent.disconnected; })) << "a peer that never says hello stays";
}

TEST(RelayGarbageTest, BoundPeersCannotSendControlOrForgedTraffic) {
    TempDataDir dataDir;
    InProcessService service;
    const json a = service.host->allocations().Create("owner", {{"maxConnections", 2}});
    std::vector<std::uint8_t> key(32);
    ASSERT_TRUE(platform::relay::FromBase64(a["key"], key));
    platform::relay::Key secret{};
    std::copy(key.begin(), key.end(), secret.begin());
    platform::relay::Hello hello;
    hello.role = platform::relay::Role::Host;
    // In this mode traffic is not sealed, so the raw peer can write its packets by hand once it is
    // bound.
    hello.mode = platform::relay::Mode::Udp;
    ASSERT_TRUE(platform::relay::FromHex(a["allocationId"], hello.allocation));

    RawPeer raw(service.host->relayPort());
    ASSERT_TRUE(raw.Until([&] { return raw.received.size() == 1; }));
    const auto challenge = platform::relay::DecodeChallenge(raw.received[0]);
    ASSERT_TRUE(challenge);
    // The hello is tagged for this connection's challenge, so it cannot be built before the
    // challenge has arrived.
    raw.Send(platform::relay::kControlChannel, platform::relay::EncodeHello(hello, *challenge, secret));
    ASSERT_TRUE(raw.Until([&] { return raw.received.size() == 2; }));
    ASSERT_EQ(platform::relay::DecodeMessage(raw.received[1])->type, platform::relay::MessageType::Welcome);

    // Capturing starts after the welcome, so only the packets below can add to the log.
    eng::LogCapture log;
    const std::vector<std::uint8_t> toNobody = platform::relay::EncodeData(5, std::vector<std::uint8_t>{1});
    raw.Send(platform::relay::kReliableChannel, toNobody);                                 // no such client
    raw.Send(platform::relay::kControlChannel, toNobody);                                  // data on control
    raw.Send(platform::relay::kReliableChannel, {42, 1, 2});                               // unknown message
    raw.Send(platform::relay::kReliableChannel, platform::relay::EncodeWelcome(9));        // relay's own message
    // Each of the four packets has to be counted as dropped, though only one line is logged for
    // them all.
    ASSERT_TRUE(raw.Until([&] { return service.host->relay().droppedCount() == 4; }));
    EXPECT_FALSE(raw.disconnected);
    EXPECT_EQ(log.Count("relay: dropped a packet"), 1) << "one log line per connection";
}

}  // namespace
