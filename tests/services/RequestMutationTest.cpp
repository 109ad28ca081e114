// Seeded mutations of well-formed requests and relay packets: every mutant is either taken
// or refused with a clean service error (or dropped), never a crash or a stray exception.
#include "platform/online/RelayProtocol.h"
#include "services/LobbyStore.h"
#include "services/RelayAllocations.h"
#include "services/ServiceError.h"

#include <gtest/gtest.h>

#include <random>

using nlohmann::json;

namespace {

// A fixed seed makes a failing mutant come back on the next run. The tests add 0 to 3 to it, so
// each draws its own sequence.
constexpr std::uint32_t kSeed = 20270101;
constexpr int kMutants = 3000;

// A value of a random kind.
json RandomValue(std::mt19937& rng) {
    switch (rng() % 9) {
        case 0: return nullptr;
        // Gives -2 to 4: negative, zero and small values, some of which are valid for a field such
        // as maxPlayers.
        case 1: return static_cast<int>(rng() % 7) - 2;
        case 2: return -1e300;
        case 3: return std::string(rng() % 3000, 'x');
        case 4: return "";
        case 5: return json::array({1, "a", nullptr});
        case 6: return json::object({{"value", 3}});
        case 7: return true;
        // Far beyond the range of a 32-bit int, to catch a narrowing without a check.
        default: return std::numeric_limits<std::int64_t>::max();
    }
}

// Replaces, removes or adds one member somewhere in `j`.
void Mutate(json& j, std::mt19937& rng) {
    json* node = &j;
    // Takes up to four steps down, each with a chance of two in three, so about a third of the
    // mutations hit the root. A plain value or an empty container ends the walk.
    for (int depth = 0; depth < 4 && (node->is_object() || node->is_array()) && !node->empty() && rng() % 3; ++depth) {
        auto it = node->begin();
        std::advance(it, static_cast<long>(rng() % node->size()));
        // Points at the member inside the request itself, so the change below is made in place.
        node = &*it;
    }
    // Half the time an object gets one member set: "value", which overwrites an existing one, or
    // one of extra0 to extra4. In every other case the node is replaced whole, which may be the
    // entire request.
    if (node->is_object() && rng() % 2) {
        (*node)[rng() % 2 ? "value" : "extra" + std::to_string(rng() % 5)] = RandomValue(rng);
    } else {
        *node = RandomValue(rng);
    }
}

json Entry(const std::string& v) { return {{"value", v}, {"visibility", "member"}, {"index", ""}}; }

TEST(RequestMutationTest, LobbyRequestsAreTakenOrRefusedCleanly) {
    services::ManualServiceClock clock;
    services::LobbyStore store(clock, {});
    const json create = {{"name", "Lobby1"},
                         {"maxPlayers", 4},
                         {"isPrivate", false},
                         {"player", {{"data", {{"PlayerName", Entry("Ana")}}}}},
                         {"data", {{"KEY_START_GAME", Entry("0")}}}};
    const json query = {{"count", 10},
                        {"filters", json::array({{{"field", "AvailableSlots"}, {"op", "GT"}, {"value", "0"}}})},
                        {"order", json::array({{{"field", "Created"}, {"asc", false}}})}};
    const json update = {{"name", "L2"}, {"maxPlayers", 3}, {"hostId", "host"}, {"isLocked", false},
                         {"data", {{"KEY_START_GAME", Entry("CODE")}, {"gone", nullptr}}}};
    // Created from the unchanged request; every update mutant aims at this one lobby.
    const std::string lobbyId = store.Create("host", create)["id"];

    std::mt19937 rng(kSeed);
    int refused = 0;
    for (int i = 0; i < kMutants; ++i) {
        const int kind = static_cast<int>(rng() % 4);
        // The fourth kind, for QuickJoin, carries only the player part of the create request.
        json request = kind == 0 ? create : kind == 1 ? query : kind == 2 ? update : json{{"player", create["player"]}};
        Mutate(request, rng);
        // One request in four is changed twice, so that faults can also meet in one request.
        if (rng() % 4 == 0) Mutate(request, rng);
        try {
            switch (kind) {
                // The player id is new for each request, so no mutant depends on what an earlier
                // player did.
                case 0: store.Create("p" + std::to_string(i), request); break;
                case 1: store.Query("reader", request); break;
                case 2: store.Update("host", lobbyId, request); break;
                default: store.QuickJoin("p" + std::to_string(i), request); break;
            }
        } catch (const services::ServiceError& e) {
            ++refused;
            // A refusal must blame the request, hence 4xx. 401 is ruled out because these calls
            // get the player id directly and no sign-in takes part.
            EXPECT_TRUE(e.status() >= 400 && e.status() < 500 && e.status() != 401) << e.status() << " " << request.dump();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "stray exception " << e.what() << " for " << request.dump();
        }
    }
    // More than 750 of the 3000 must be refused. Some mutants stay valid, for example when only an
    // unknown member was added.
    EXPECT_GT(refused, kMutants / 4);   // the mutations really hit
    // Updates carry a hostId that mutants may change, so this checks that the lobby is still there
    // and none of them moved it to another host.
    EXPECT_EQ(store.Get("host", lobbyId)["hostId"], "host");
}

TEST(RequestMutationTest, RelayRequestsAreTakenOrRefusedCleanly) {
    services::ManualServiceClock clock;
    services::RelayAllocations relay(clock, {});
    const json a = relay.Create("owner", {{"maxConnections", 3}});
    const json code = relay.JoinCode("owner", {{"allocationId", a["allocationId"]}});
    std::mt19937 rng(kSeed + 1);
    for (int i = 0; i < kMutants; ++i) {
        // The three kinds build on one real allocation and its code, so a request that is left
        // valid reaches the normal path.
        const int kind = static_cast<int>(rng() % 3);
        json request = kind == 0 ? json{{"maxConnections", 3}, {"region", ""}}
                       : kind == 1 ? json{{"allocationId", a["allocationId"]}}
                                   : json{{"joinCode", code["joinCode"]}};
        Mutate(request, rng);
        try {
            if (kind == 0) relay.Create("owner", request);
            else if (kind == 1) relay.JoinCode("owner", request);
            else relay.Join("someone", request);
        } catch (const services::ServiceError& e) {
            // Only the kind of refusal is checked here; unlike in the lobby test, the number of
            // refusals is not.
            EXPECT_TRUE(e.status() >= 400 && e.status() < 500) << e.status() << " " << request.dump();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "stray exception " << e.what() << " for " << request.dump();
        }
    }
}

TEST(RequestMutationTest, MutatedRelayPacketsNeverOpenOrDecodeWrongly) {
    namespace relay = platform::relay;
    relay::Key secret{};
    secret[0] = 1;
    relay::AllocationId allocation{};
    const relay::KeyPair a = relay::KeyPair::Generate(), b = relay::KeyPair::Generate();
    // One sender and one receiver serve the whole run, so their state carries over from packet to
    // packet.
    auto sender = *relay::ConnectionCipher::ForPeer(a, b.publicKey, secret, allocation);
    auto receiver = *relay::ConnectionCipher::ForRelay(b, a.publicKey, secret, allocation);
    std::mt19937 rng(kSeed + 2);
    int opened = 0;
    for (int i = 0; i < kMutants; ++i) {
        // The payload is 0 to 63 bytes long, which includes an empty one, and is filled with the
        // low byte of the loop counter.
        const relay::Bytes message = relay::EncodeData(rng() % 4, relay::Bytes(rng() % 64, static_cast<std::uint8_t>(i)));
        relay::Bytes packet = sender.Seal(relay::kReliableChannel, message);
        const bool mutate = rng() % 2;
        if (mutate) {
            switch (rng() % 3) {
                // The mask is 1 to 255 and so not zero: the chosen byte really changes.
                case 0: packet[rng() % packet.size()] ^= static_cast<std::uint8_t>(1 + rng() % 255); break;
                // The new size is below the old one, so at least one byte goes and the packet may
                // end up empty.
                case 1: packet.resize(rng() % packet.size()); break;
                default: packet.push_back(static_cast<std::uint8_t>(rng())); break;
            }
        }
        // Refused packets must not upset the receiver. If two in a row are changed, the next
        // untouched one still has to open, although the two before it were lost.
        const auto result = receiver.Open(relay::kReliableChannel, packet);
        if (mutate) {
            EXPECT_FALSE(result) << "a changed packet opened";
            continue;
        }
        ASSERT_TRUE(result);
        ++opened;
        EXPECT_EQ(*result, message);
    }
    // Guards against a run in which every packet was changed and the good path went untested.
    EXPECT_GT(opened, 0);
}

TEST(RequestMutationTest, DecodersTakeAnyBytesWithoutReadingPastThem) {
    namespace relay = platform::relay;
    std::mt19937 rng(kSeed + 3);
    for (int i = 0; i < kMutants; ++i) {
        // Each decoder gets its own kind of packet, cut and flipped at random; ASan watches the reads.
        relay::Bytes bytes;
        switch (i % 3) {
            case 0: bytes = relay::EncodeHello({}, {}, relay::Key{}); break;
            case 1: bytes = relay::EncodeChallenge({}); break;
            default: bytes = relay::EncodeData(1, relay::Bytes(rng() % 40, 7)); break;
        }
        // The size runs from 0 to the full length, so some packets stay whole.
        bytes.resize(rng() % (bytes.size() + 1));
        // The new byte may equal the old one, and a whole packet may still decode, so the first
        // two results are not judged.
        if (!bytes.empty()) bytes[rng() % bytes.size()] = static_cast<std::uint8_t>(rng());
        // Shrinking a vector keeps its old storage, where a read past the end could go unnoticed.
        // The copy is allocated for its own size.
        const relay::Bytes exact(bytes.begin(), bytes.end());   // no slack after the last byte
        (void)relay::DecodeHello(exact);
        (void)relay::DecodeChallenge(exact);
        // Only Data messages have their payload checked: it cannot be larger than the packet it
        // came from.
        if (const auto m = relay::DecodeMessage(exact); m && m->type == relay::MessageType::Data) {
            EXPECT_LE(m->payload.size(), exact.size());
        }
    }
}

}  // namespace
