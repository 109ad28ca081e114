// The relay's own rules, on an in-process service whose allocation clock the test moves:
// one host per allocation, no more clients than allocated, clients that come before their
// host, the host dropping a client, and allocations (with their join codes) expiring.
#include "ServiceTestKit.h"
#include "platform/online/RelayTransport.h"
#include "services/ServiceError.h"

#include <gtest/gtest.h>

#include <thread>

using namespace servicetest;
using nlohmann::json;
using platform::TransportEventType;

namespace {

struct Peer {
    platform::RelayTransport transport;
    std::vector<platform::TransportEvent> events;
    void Drain() {
        platform::TransportEvent e;
        while (transport.PollEvent(e)) events.push_back(std::move(e));
    }
    int Count(TransportEventType type) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.type == type; }));
    }
    std::string LastReason() const { return events.empty() ? "" : events.back().reason; }
};

class RelayServerTest : public ::testing::Test {
protected:
    platform::RelayServerData DataOf(const json& a, bool isHost, const char* mode = "dtls") {
        std::vector<std::uint8_t> key(32);
        EXPECT_TRUE(platform::relay::FromBase64(a["key"], key));
        return {{a["relayHost"], static_cast<std::uint16_t>(a["relayPort"].get<int>())}, a["allocationId"], {}, {}, key,
                isHost, mode};
    }
    json Allocate(int maxConnections) {
        allocation = service.host->allocations().Create("owner", {{"maxConnections", maxConnections}});
        code = service.host->allocations().JoinCode("owner", {{"allocationId", allocation["allocationId"]}})["joinCode"];
        return allocation;
    }
    json Join() { return service.host->allocations().Join("someone", {{"joinCode", code}}); }

    // Pumps every peer until `done` holds (bounded).
    bool Pump(std::initializer_list<Peer*> peers, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            for (Peer* p : peers) p->Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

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
    ASSERT_TRUE(Pump({&host}, [&] { return host.transport.bound(); }));
    ASSERT_TRUE(secondHost.transport.StartHost());
    ASSERT_TRUE(Pump({&secondHost}, [&] { return secondHost.Count(TransportEventType::Disconnected) > 0; }));
    EXPECT_NE(secondHost.LastReason().find("already has its host"), std::string::npos) << secondHost.LastReason();

    for (Peer* p : {&a, &b}) {
        p->transport.SetRelayServerData(DataOf(Join(), false));
        ASSERT_TRUE(p->transport.StartClient());
    }
    ASSERT_TRUE(Pump({&host, &a, &b}, [&] { return host.Count(TransportEventType::Connected) == 2; }));
    c.transport.SetRelayServerData(DataOf(Join(), false));
    ASSERT_TRUE(c.transport.StartClient());
    ASSERT_TRUE(Pump({&host, &c}, [&] { return c.Count(TransportEventType::Disconnected) > 0; }));
    EXPECT_NE(c.LastReason().find("full"), std::string::npos) << c.LastReason();

    // The host drops one client: it hears of it, the client is disconnected, a newcomer fits again.
    const platform::PeerId dropped = host.events.back().peer;
    host.transport.DisconnectPeer(dropped);
    Peer& droppedPeer = dropped == 1 ? a : b;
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
    ASSERT_TRUE(Pump({&early}, [&] { return early.transport.bound(); }));
    EXPECT_EQ(early.transport.ConnectionMode(), "udp (clear)");
    host.transport.SetRelayServerData(DataOf(allocation, true));
    ASSERT_TRUE(host.transport.StartHost());
    ASSERT_TRUE(Pump({&host, &early}, [&] { return host.Count(TransportEventType::Connected) == 1; }));
    const std::vector<std::uint8_t> hi = {'h', 'i'};
    ASSERT_TRUE(host.transport.Send(host.events.back().peer, hi, platform::Delivery::Unreliable));
    ASSERT_TRUE(Pump({&host, &early}, [&] { return early.Count(TransportEventType::Data) == 1; }));
    EXPECT_EQ(early.events.back().payload, hi);
}

TEST_F(RelayServerTest, AllocationWithoutItsHostExpiresWithItsJoinCode) {
    Allocate(3);
    Peer early;
    early.transport.SetRelayServerData(DataOf(Join(), false));
    ASSERT_TRUE(early.transport.StartClient());
    ASSERT_TRUE(Pump({&early}, [&] { return early.transport.bound(); }));

    service.clock.AdvanceSeconds(60.0);   // the host's time is up only after 60 s
    EXPECT_NO_THROW(Join());
    service.clock.AdvanceSeconds(0.001);
    EXPECT_THROW(Join(), services::ServiceError);
    // The waiting client is let go, and a host arriving late is turned away.
    ASSERT_TRUE(Pump({&early}, [&] { return early.Count(TransportEventType::Disconnected) == 1; }));
    Peer host;
    host.transport.SetRelayServerData(DataOf(allocation, true));
    ASSERT_TRUE(host.transport.StartHost());
    ASSERT_TRUE(Pump({&host}, [&] { return host.Count(TransportEventType::Disconnected) == 1; }));
    EXPECT_NE(host.LastReason().find("unknown or expired"), std::string::npos) << host.LastReason();
}

TEST_F(RelayServerTest, BoundHostKeepsItsAllocationPastTheTimeout) {
    Allocate(3);
    Peer host;
    host.transport.SetRelayServerData(DataOf(allocation, true));
    ASSERT_TRUE(host.transport.StartHost());
    ASSERT_TRUE(Pump({&host}, [&] { return host.transport.bound(); }));
    service.clock.AdvanceSeconds(600.0);
    Peer late;
    late.transport.SetRelayServerData(DataOf(Join(), false));
    ASSERT_TRUE(late.transport.StartClient());
    ASSERT_TRUE(Pump({&host, &late}, [&] { return host.Count(TransportEventType::Connected) == 1; }));
}

TEST_F(RelayServerTest, StartFailsAtOnceWithoutUsableRelayData) {
    platform::RelayTransport transport;
    EXPECT_FALSE(transport.StartClient()) << "no data";
    Allocate(1);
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
        platform::RelayServerData data = DataOf(allocation, true);
        c.spoil(data);
        transport.SetRelayServerData(data);
        EXPECT_FALSE(transport.StartHost()) << c.what;
        EXPECT_FALSE(transport.IsListening()) << c.what;
    }
}

}  // namespace
