// Seeded mutation runs: thousands of damaged packets and payloads (bits flipped, cut short,
// grown, spliced) thrown at the message decoder and at a live host and client. Nothing may
// crash or read out of bounds, and the session must stay as it was.
#include "OnlineFixture.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "online/OnlineTexts.h"
#include "platform/online/Netcode.h"

#include <random>

using namespace platform;

namespace {

// Works on its own copy and applies one to four rounds of damage, each of a kind picked at random.
// All chance comes from the caller's generator, so a fixed seed repeats the run with the same
// standard library. The result can equal the input, for example when a byte is swapped with
// itself, so callers must not assume that a packet was really damaged.
std::vector<std::uint8_t> Mutate(std::vector<std::uint8_t> bytes, std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 4);
    const int rounds = 1 + static_cast<int>(rng() % 4);
    for (int r = 0; r < rounds; ++r) {
        switch (kind(rng)) {
            case 0:
                // Flips a single bit. The empty check is needed here and below because the index
                // is taken modulo the size, which must not be zero.
                if (!bytes.empty()) bytes[rng() % bytes.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
                break;
            case 1:
                // The new length is 0 to size - 1, so the buffer always shrinks and may end up
                // empty for the rounds that follow.
                if (!bytes.empty()) bytes.resize(rng() % bytes.size());
                break;
            case 2:
                // Appends 0 to 7 random bytes. The count is drawn once, before the loop, and an
                // empty buffer can grow again here.
                for (int k = static_cast<int>(rng() % 8); k > 0; --k) bytes.push_back(static_cast<std::uint8_t>(rng()));
                break;
            case 3:
                // Sets a whole byte to an extreme, which pushes a length or count field much
                // further than one flipped bit usually does.
                if (!bytes.empty()) bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng() % 2 ? 0xFF : 0x00);
                break;
            default:
                if (bytes.size() > 2) std::swap(bytes[rng() % bytes.size()], bytes[rng() % bytes.size()]);
        }
    }
    return bytes;
}

TEST(MutationRun, TheMessageDecoderNeverOverstepsItsCap) {
    std::mt19937 rng(20270101);
    // The seeds are a missing text, a plain one, one that mixes a four-byte character with markup,
    // and one of 50 units, ten below the cap of 60.
    const std::vector<std::vector<std::uint8_t>> seeds = {
        online::EncodeTextPayload(std::nullopt), online::EncodeTextPayload(std::string("->1 == 42")),
        online::EncodeTextPayload(std::string("\xF0\x9F\x98\x80<br>")), online::EncodeTextPayload(std::string(50, 'z'))};
    // The index walks through the four seeds in turn, so each gets 5000 variants.
    for (int i = 0; i < 20000; ++i) {
        const auto bytes = Mutate(seeds[i % seeds.size()], rng);
        const auto decoded = online::DecodeTextPayload(bytes, 60);
        // A decode can succeed without a text, since a missing text is a valid payload; the length
        // is checked only when there is one.
        if (decoded.ok && decoded.text) {
            // The cap counts UTF-16 units, not bytes: the emoji in the seeds takes four bytes in
            // UTF-8 but two units here.
            ASSERT_LE(online::Utf8ToUtf16(*decoded.text).size(), 60u);
        }
        if (!decoded.ok) {
            // Every refusal must say why, so that the caller has something to log.
            ASSERT_FALSE(decoded.problem.empty());
        }
    }
}

class ProbeNumber : public NetworkBehaviour {
public:
    NetworkVariable<std::int32_t> number{1, NetworkVariableReadPermission::Everyone, NetworkVariableWritePermission::Owner};
    ProbeNumber() { RegisterNetworkVariable(number); }
};

TEST(MutationRun, DamagedPacketsLeaveAHostAndItsClientAsTheyWere) {
    eng::HeadlessRunner runner(320, 200, 60, 7);
    auto backend = std::make_shared<FakeOnlineBackend>();
    auto hostDevice = onlinetest::SignedInDevice(runner, backend);
    auto clientDevice = onlinetest::SignedInDevice(runner, backend);
    const Allocation allocation = backend->CreateAllocation(hostDevice->tokenForTests(), 3, "").value();
    const std::string code = backend->GetJoinCode(hostDevice->tokenForTests(), allocation.allocationId).value();
    // Both peers are built by the same recipe, so a player has the same components on the host and
    // on the client.
    auto make = [](const char* name, FakeOnlineServices& device) {
        auto* m = eng::GameObject::Create(name)->AddComponent<NetworkManager>();
        m->SetTransport(device.CreateTransport());
        m->playerPrefab = [](eng::Transform* parent) {
            eng::GameObject* go = eng::GameObject::Create("Probe", parent);
            go->AddComponent<NetworkObject>();
            go->AddComponent<ProbeNumber>();
            go->AddComponent<NetworkTransform>();
            return go;
        };
        return m;
    };
    NetworkManager* host = make("Host", *hostDevice);
    NetworkManager* client = make("Client", *clientDevice);
    host->transport()->SetRelayServerData(MakeRelayServerData(allocation, kConnectionTypeUdp));
    // The host must be running before the client starts, and the client's join needs the code made
    // from the host's allocation.
    ASSERT_TRUE(host->StartHost());
    client->transport()->SetRelayServerData(
        MakeRelayServerData(backend->JoinAllocation(clientDevice->tokenForTests(), code).value(), kConnectionTypeUdp));
    ASSERT_TRUE(client->StartClient());
    runner.Step(3);
    ASSERT_TRUE(client->IsConnectedClient());

    // Well-formed packets of every kind, taken from the wire as seeds.
    const std::uint64_t hostPlayer = host->PlayerObjectOf(0)->networkObjectId();
    const std::uint64_t clientPlayer = host->PlayerObjectOf(1)->networkObjectId();
    std::vector<std::vector<std::uint8_t>> seeds;
    // The same packets are built for both players, so the client sends them for an object it owns
    // and for one it does not.
    for (std::uint64_t id : {hostPlayer, clientPlayer}) {
        // Carries the value 5, while the host's number starts at 1. If one of these were accepted
        // for the host's player, the check for 1 at the end would fail.
        seeds.push_back(ByteWriter().Put(std::uint8_t{4}).Put(id).Put(std::uint16_t{0}).Put(std::int32_t{5}).Take());
        seeds.push_back(ByteWriter().Put(std::uint8_t{5}).Put(id).Put(std::uint16_t{0}).Put(std::uint32_t{3297496047u}).Put(
            std::uint8_t{0}).Take());
        seeds.push_back(ByteWriter().Put(std::uint8_t{6}).Put(id).PutFloat(1).PutFloat(2).PutFloat(3).Take());
        seeds.push_back(ByteWriter().Put(std::uint8_t{2}).Put(id + 7).Put(std::uint64_t{1}).Put(std::uint8_t{1}).PutFloat(0).PutFloat(
            0).PutFloat(0).Put(std::uint16_t{1}).Put(std::int32_t{9}).Take());
        seeds.push_back(ByteWriter().Put(std::uint8_t{3}).Put(id).Take());
    }
    seeds.push_back(ByteWriter().Put(std::uint8_t{1}).Put(std::uint64_t{7}).Take());

    eng::LogCapture quiet;   // one refusal line per sender and kind, not thousands
    std::mt19937 rng(424242);
    for (int i = 0; i < 3000; ++i) {
        const auto packet = Mutate(seeds[i % seeds.size()], rng);
        client->transport()->Send(kServerPeer, packet, Delivery::Reliable);   // a tampered client
        // Every third round the host also sends damage to client 1. It uses the next seed in the
        // list, so the two directions do not start from the same packet in a round.
        if (i % 3 == 0) host->transport()->Send(1, Mutate(seeds[(i + 1) % seeds.size()], rng), Delivery::Reliable);
        // Stepping once every 50 rounds makes packets arrive in large batches instead of one per
        // frame.
        if (i % 50 == 0) runner.Step();
    }
    runner.Step(3);
    EXPECT_LT(quiet.Lines().size(), 80u);
    // The host's own player is untouched by anything its client sent, and the session holds.
    EXPECT_EQ(host->PlayerObjectOf(0)->GetComponent<ProbeNumber>()->number.Value(), 1);
    EXPECT_EQ(host->ConnectedClientsIds(), (std::vector<ClientId>{0, 1}));
    EXPECT_TRUE(host->IsHost());
    // A write by the rightful owner must still work after the flood, so the test also catches a
    // host that survived but stopped taking changes.
    ASSERT_TRUE(host->PlayerObjectOf(0)->GetComponent<ProbeNumber>()->number.SetValue(33));
    runner.Step(3);
    // The client takes in damaged packets from its own host, so it may have lost the connection or
    // that player by now. The value is compared only if both are still there.
    if (client->IsConnectedClient() && client->PlayerObjectOf(0)) {
        EXPECT_EQ(client->PlayerObjectOf(0)->GetComponent<ProbeNumber>()->number.Value(), 33);
    }
}

}  // namespace
