// The networking layer over the fake relay, host and client in one process: one player per
// connected client, values only their owner writes, calls that carry the real sender,
// position sync, and players removed when their client leaves.
#include "OnlineFixture.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/online/Netcode.h"

using namespace platform;

namespace {

// The three ids stand for a call to the server, a call to the clients, and a call to the server
// that needs ownership of the object; RegisterProbeCalls ties each id to its rules.
constexpr std::uint32_t kProbeServerCall = 900001;
constexpr std::uint32_t kProbeClientCall = 900002;
constexpr std::uint32_t kProbeOwnedCall = 900003;

// A test player: one owner-written number.
class ProbePlayer : public NetworkBehaviour {
public:
    // Starts at 1, so a test can tell a value that was never changed from one that was written.
    NetworkVariable<std::int32_t> number{1, NetworkVariableReadPermission::Everyone, NetworkVariableWritePermission::Owner};
    ProbePlayer() { RegisterNetworkVariable(number); }
};

// One entry for each time a probe call runs on a peer, which lets a test compare who ran it, who
// sent it and in what order.
struct Heard {
    ClientId at;       // the peer that ran the call
    ClientId sender;
    // Only the size of the payload is kept: {1, 2, 3} is recorded as 3.
    std::size_t bytes;
    bool operator==(const Heard&) const = default;
};
// Shared by both managers, since host and client live in one process. SetUp empties it, and a test
// with several phases must clear it between them.
std::vector<Heard> heard;

// The three calls share one recorder and differ only in target and in the ownership flag, which is
// true for the last one. The registration belongs to the class and not to one manager, so it
// serves host and client alike.
void RegisterProbeCalls() {
    auto record = [](NetworkBehaviour& target, ByteReader& payload, const RpcParams& p) {
        // The peer comes from the manager of the object that was called, and the sender from the
        // call's parameters. Neither is read from the payload, which the sender fills in.
        heard.push_back({target.networkManager()->LocalClientId(), p.senderClientId, payload.Rest().size()});
    };
    NetworkManager::RegisterRpc(kProbeServerCall, {RpcTarget::Server, false, Delivery::Reliable, record});
    NetworkManager::RegisterRpc(kProbeClientCall, {RpcTarget::Clients, false, Delivery::Reliable, record});
    NetworkManager::RegisterRpc(kProbeOwnedCall, {RpcTarget::Server, true, Delivery::Reliable, record});
}

eng::GameObject* ProbeTemplate(eng::Transform* parent) {
    eng::GameObject* go = eng::GameObject::Create("Probe", parent);
    go->AddComponent<NetworkObject>();
    go->AddComponent<ProbePlayer>();
    go->AddComponent<NetworkTransform>();
    return go;
}

class NetcodeLayerTest : public ::testing::Test {
protected:
    // Prepares both devices, the allocation and the join code, but starts neither manager. A test
    // can therefore set hooks such as spawnPosition before it calls Connect.
    void SetUp() override {
        heard.clear();
        RegisterProbeCalls();
        hostDevice = onlinetest::SignedInDevice(runner, backend);
        clientDevice = onlinetest::SignedInDevice(runner, backend);
        const std::string hostToken = hostDevice->tokenForTests();
        allocation = backend->CreateAllocation(hostToken, 3, "").value();
        code = backend->GetJoinCode(hostToken, allocation.allocationId).value();
        host = MakeManager("HostManager", *hostDevice);
        client = MakeManager("ClientManager", *clientDevice);
    }

    NetworkManager* MakeManager(const std::string& name, FakeOnlineServices& device) {
        auto* m = eng::GameObject::Create(name)->AddComponent<NetworkManager>();
        m->SetTransport(device.CreateTransport());
        m->playerPrefab = ProbeTemplate;
        return m;
    }

    // Starts the host before the client joins, then runs a few frames for the handshake. A failed
    // ASSERT in here leaves only this helper, not the test that called it.
    void Connect() {
        host->transport()->SetRelayServerData(MakeRelayServerData(allocation, kConnectionTypeDtls));
        ASSERT_TRUE(host->StartHost());
        auto join = backend->JoinAllocation(clientDevice->tokenForTests(), code).value();
        client->transport()->SetRelayServerData(MakeRelayServerData(join, kConnectionTypeDtls));
        ASSERT_TRUE(client->StartClient());
        runner.Step(3);
        ASSERT_TRUE(client->IsConnectedClient());
    }

    // Gives null when this peer has no player for that owner, so a test can check for its absence.
    static ProbePlayer* Player(NetworkManager* m, ClientId owner) {
        NetworkObject* o = m->PlayerObjectOf(owner);
        return o ? o->GetComponent<ProbePlayer>() : nullptr;
    }

    // Declared first, so it is built before the devices and destroyed after them.
    eng::HeadlessRunner runner{320, 200, 60, 7};
    std::shared_ptr<FakeOnlineBackend> backend = std::make_shared<FakeOnlineBackend>();
    std::unique_ptr<FakeOnlineServices> hostDevice, clientDevice;
    Allocation allocation;
    std::string code;
    NetworkManager* host = nullptr;
    NetworkManager* client = nullptr;
};

TEST_F(NetcodeLayerTest, EveryConnectedClientGetsOnePlayerOnEveryPeer) {
    // Must be set before Connect, because the host's own player appears as soon as it starts.
    // Client 1 gets x = 2 * 1 = 2.
    host->spawnPosition = [](ClientId id) { return glm::vec3(2.0f * static_cast<float>(id), -1.0f, 0.0f); };
    Connect();
    // Read on the client although the hook is set on the host alone, so the position must have
    // travelled with the spawn.
    EXPECT_EQ(Player(client, 1)->transform().localPosition(), glm::vec3(2.0f, -1.0f, 0.0f));
    EXPECT_EQ(Player(client, 0)->transform().localPosition(), glm::vec3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(client->LocalClientId(), 1u);
    EXPECT_EQ(host->ConnectedClientsIds(), (std::vector<ClientId>{0, 1}));
    for (NetworkManager* m : {host, client}) {
        ASSERT_NE(Player(m, 0), nullptr);
        ASSERT_NE(Player(m, 1), nullptr);
        EXPECT_EQ(Player(m, 0)->number.Value(), 1);
    }
    // Ownership depends on the peer that asks: each side owns the player of its own client id and
    // no other, and being the host does not make it the owner of the client's player.
    EXPECT_TRUE(Player(host, 0)->IsOwner());
    EXPECT_FALSE(Player(host, 1)->IsOwner());
    EXPECT_TRUE(Player(client, 1)->IsOwner());
    EXPECT_FALSE(Player(client, 0)->IsOwner());
}

TEST_F(NetcodeLayerTest, OnlyTheOwnerWritesTheNumberAndEveryPeerReadsIt) {
    Connect();
    EXPECT_TRUE(Player(client, 1)->number.SetValue(42));
    EXPECT_TRUE(Player(host, 0)->number.SetValue(17));
    runner.Step(3);
    EXPECT_EQ(Player(host, 1)->number.Value(), 42);
    EXPECT_EQ(Player(client, 0)->number.Value(), 17);

    // Opened after the two valid writes, so the count of 2 belongs to the two refused ones.
    eng::LogCapture log;
    EXPECT_FALSE(Player(client, 0)->number.SetValue(5));   // the host's player, on the client
    EXPECT_FALSE(Player(host, 1)->number.SetValue(6));     // the client's player, on the host
    // The frames give a value that was sent in spite of the refusal time to arrive, and the checks
    // below would then see it.
    runner.Step(3);
    EXPECT_EQ(Player(client, 0)->number.Value(), 17);
    EXPECT_EQ(Player(host, 0)->number.Value(), 17);
    EXPECT_EQ(Player(host, 1)->number.Value(), 42);
    EXPECT_EQ(log.Count("only its owner may write it"), 2);
}

TEST_F(NetcodeLayerTest, TheServerRefusesAValueForAnObjectTheSenderDoesNotOwn) {
    Connect();
    // A tampered client writes the host's number straight onto the wire.
    const std::uint64_t hostPlayerId = host->PlayerObjectOf(0)->networkObjectId();
    ByteWriter forged;
    // Writing the packet by hand skips SetValue and its check on the client, so the server's own
    // ownership check has to stop the 99.
    forged.Put(std::uint8_t{4}).Put(hostPlayerId).Put(std::uint16_t{0}).Put(std::int32_t{99});
    eng::LogCapture log;
    ASSERT_TRUE(client->transport()->Send(kServerPeer, forged.bytes(), Delivery::Reliable));
    runner.Step(3);
    EXPECT_EQ(Player(host, 0)->number.Value(), 1);
    EXPECT_EQ(log.Count("refused from client 1"), 1);
}

TEST_F(NetcodeLayerTest, CallsCarryTheRealSenderAndReachTheRightPeers) {
    Connect();
    ASSERT_TRUE(Player(client, 1)->SendRpc(kProbeServerCall, {1, 2, 3}));
    ASSERT_TRUE(Player(host, 0)->SendRpc(kProbeServerCall, {}));   // the host's own call goes the same way
    runner.Step(3);
    // The host's call comes first although it was sent second: it has no way to travel, while the
    // client's call has to cross the relay.
    EXPECT_EQ(heard, (std::vector<Heard>{{0, 0, 0}, {0, 1, 3}}));

    heard.clear();
    EXPECT_FALSE(Player(client, 1)->SendRpc(kProbeClientCall, {}));   // clients do not send client calls
    ASSERT_TRUE(Player(host, 0)->SendRpc(kProbeClientCall, {9}));
    runner.Step(3);
    // A client call runs on the host too, because the host is also client 0; hence two entries
    // with the same sender.
    EXPECT_EQ(heard, (std::vector<Heard>{{0, 0, 1}, {1, 0, 1}}));

    heard.clear();
    // The return value is left unchecked. What counts is that no entry from this call appears
    // after the frames below.
    Player(client, 0)->SendRpc(kProbeOwnedCall, {});   // a call that needs ownership, on the host's player
    Player(client, 1)->SendRpc(kProbeOwnedCall, {});
    runner.Step(3);
    // Client 1 made both calls, so the single entry is the one on its own player.
    EXPECT_EQ(heard, (std::vector<Heard>{{0, 1, 0}}));

    // One byte over the limit is already refused when sending.
    EXPECT_FALSE(Player(client, 1)->SendRpc(kProbeServerCall, std::vector<std::uint8_t>(NetworkManager::kMaxRpcPayload + 1)));
}

TEST_F(NetcodeLayerTest, TheOwnersPositionReachesTheOtherPeers) {
    Connect();
    // Each owner changes x and passes its current y back in, so the vertical position stays as it
    // was.
    Player(client, 1)->transform().SetLocalPositionXY(2.5f, Player(client, 1)->transform().localPosition().y);
    Player(host, 0)->transform().SetLocalPositionXY(-1.0f, Player(host, 0)->transform().localPosition().y);
    runner.Step(3);
    EXPECT_FLOAT_EQ(Player(host, 1)->transform().localPosition().x, 2.5f);
    EXPECT_FLOAT_EQ(Player(client, 0)->transform().localPosition().x, -1.0f);
    // A non-owner's move is not sent and is put right by the owner's next change.
    Player(host, 1)->transform().SetLocalPositionXY(9.0f, Player(host, 1)->transform().localPosition().y);
    runner.Step(2);
    // The host moved only its own copy; the owner's position on the client must not follow it.
    EXPECT_FLOAT_EQ(Player(client, 1)->transform().localPosition().x, 2.5f);
}

TEST_F(NetcodeLayerTest, AClientThatLeavesLosesItsPlayerEverywhere) {
    Connect();
    // References are held instead of pointers because the objects are about to be destroyed, and
    // an emptied reference is the proof.
    eng::Ref<NetworkObject> onHost(host->PlayerObjectOf(1));
    eng::Ref<NetworkObject> own(client->PlayerObjectOf(1));
    std::vector<ClientId> gone;
    host->onClientDisconnected = [&](ClientId id) { gone.push_back(id); };
    client->Shutdown();
    runner.Step(3);
    EXPECT_FALSE(onHost);
    EXPECT_FALSE(own);
    // Comparing the whole list also fails if the callback runs twice for the same client.
    EXPECT_EQ(gone, std::vector<ClientId>{1});
    EXPECT_EQ(host->ConnectedClientsIds(), std::vector<ClientId>{0});
}

TEST_F(NetcodeLayerTest, AClientWhoseHostLeavesShutsDownWithOneLine) {
    Connect();
    // Filled by the callback, so a text that is not empty shows both that the callback ran and
    // that it was given a reason.
    std::string lost;
    client->onConnectionLost = [&](const std::string& why) { lost = why; };
    eng::LogCapture log;
    host->Shutdown();
    runner.Step(3);
    EXPECT_FALSE(client->IsListening());
    EXPECT_FALSE(lost.empty());
    EXPECT_EQ(log.Count("disconnected from the host"), 1);
    EXPECT_EQ(client->PlayerObjectOf(0), nullptr);
}

}  // namespace
