// The lobby rules on the service's own store, on a hand-moved clock.
#include "services/LobbyStore.h"
#include "services/ServiceError.h"

#include <gtest/gtest.h>

using nlohmann::json;
using services::kSecond;
using services::LobbyStore;
using services::ServiceError;

namespace {

// Runs a real LobbyStore by direct calls, without HTTP, and checks both the JSON it returns and
// the errors it throws. Small builders make the request bodies, the fixture gives each test its
// own store and clock, and Refusal turns a thrown ServiceError into a status and code that can be
// compared. Time stands still until a test advances the clock, so expiry and creation order are
// exact. The order of calls within a test matters: joins decide who inherits a lobby, and clock
// steps decide which lobby is older.
json Entry(const std::string& value, const std::string& visibility) {
    return {{"value", value}, {"visibility", visibility}};
}

// Carries one member-only entry and one public entry, so a test can tell by which of them survives
// whether the reader was treated as a member or as an outsider.
json CreateRequest(const std::string& name, int maxPlayers, const std::string& playerName, bool isPrivate = false) {
    return {{"name", name},
            {"maxPlayers", maxPlayers},
            {"isPrivate", isPrivate},
            {"player", {{"data", {{"PlayerName", Entry(playerName, "member")}}}}},
            {"data", {{"KEY_START_GAME", Entry("0", "member")}, {"mode", Entry("duel", "public")}}}};
}

json JoinRequest(const std::string& playerName) {
    return {{"player", {{"data", {{"PlayerName", Entry(playerName, "member")}}}}}};
}

// The status and code a call is refused with; 0 when it is not refused.
template <typename F>
std::pair<int, std::string> Refusal(F&& call) {
    // Only ServiceError is turned into a result; any other exception passes through and fails the
    // test instead of looking like a refusal.
    try {
        call();
    } catch (const ServiceError& e) {
        return {e.status(), e.code()};
    }
    return {0, ""};
}

class LobbyStoreTest : public ::testing::Test {
protected:
    // Must stay declared before the store: members are built in declaration order, and the store
    // is constructed with this clock and follows its later advances.
    services::ManualServiceClock clock;
    LobbyStore store{clock, services::LobbySettings{}};

    // Every lobby made here is called "Lobby1", so tests tell lobbies apart by the returned id.
    // The host's player name is derived from its id, as in "ana-name".
    std::string Create(const std::string& host, int maxPlayers = 4, bool isPrivate = false) {
        return store.Create(host, CreateRequest("Lobby1", maxPlayers, host + "-name", isPrivate))["id"];
    }
};

TEST_F(LobbyStoreTest, CreatorHostsAndMembersSeeMemberDataButOthersDoNot) {
    const std::string id = Create("ana");
    store.Join("ben", id, JoinRequest("Ben"));

    const json asMember = store.Get("ben", id);
    EXPECT_EQ(asMember["hostId"], "ana");
    // Four places less ana and ben leaves 2.
    EXPECT_EQ(asMember["availableSlots"], 2);
    ASSERT_EQ(asMember["players"].size(), 2u);
    EXPECT_EQ(asMember["players"][0]["id"], "ana");
    EXPECT_EQ(asMember["players"][1]["data"]["PlayerName"]["value"], "Ben");
    EXPECT_EQ(asMember["data"]["KEY_START_GAME"]["value"], "0");
    EXPECT_FALSE(asMember["lobbyCode"].get<std::string>().empty());

    // A query by an outsider shows the lobby with its public entries only.
    const json found = store.Query("cleo", {})["results"];
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FALSE(found[0]["data"].contains("KEY_START_GAME"));
    EXPECT_EQ(found[0]["data"]["mode"]["value"], "duel");
    // The player is still listed for an outsider, but PlayerName is member-only, so its data comes
    // back empty.
    EXPECT_TRUE(found[0]["players"][0]["data"].empty());
    // The code is blanked rather than left out, so the field exists for outsiders too.
    EXPECT_EQ(found[0]["lobbyCode"], "");
    // Being visible in a query does not open the lobby to a direct read: an outsider gets 403,
    // whereas a lobby that is gone gives 404.
    EXPECT_EQ(Refusal([&] { store.Get("cleo", id); }).first, 403);
}

TEST_F(LobbyStoreTest, OnlyTheHostUpdatesSendsHeartbeatsAndRemovesOthers) {
    const std::string id = Create("ana");
    store.Join("ben", id, JoinRequest("Ben"));
    store.Join("cleo", id, JoinRequest("Cleo"));
    const json startKey = {{"data", {{"KEY_START_GAME", Entry("CODE1234", "member")}}}};

    EXPECT_EQ(Refusal([&] { store.Update("ben", id, startKey); }), std::make_pair(403, std::string("Forbidden")));
    EXPECT_EQ(Refusal([&] { store.Heartbeat("ben", id); }).first, 403);
    EXPECT_EQ(Refusal([&] { store.RemovePlayer("ben", id, "cleo"); }).first, 403);
    // zed is not in the lobby at all and gets the same 403 as a member who is not the host.
    EXPECT_EQ(Refusal([&] { store.Update("zed", id, startKey); }).first, 403);
    // Still the creation value, so the refused updates left no trace.
    EXPECT_EQ(store.Get("ana", id)["data"]["KEY_START_GAME"]["value"], "0");

    EXPECT_EQ(store.Update("ana", id, startKey)["data"]["KEY_START_GAME"]["value"], "CODE1234");
    store.Heartbeat("ana", id);
    store.RemovePlayer("ana", id, "cleo");
    store.RemovePlayer("ben", id, "ben");   // anyone may leave
    EXPECT_EQ(store.Get("ana", id)["players"].size(), 1u);
}

TEST_F(LobbyStoreTest, HostLeavingHandsOverToTheLongestMemberAndTheLastOneOutDeletes) {
    const std::string id = Create("ana");
    store.Join("ben", id, JoinRequest("Ben"));
    store.Join("cleo", id, JoinRequest("Cleo"));
    // The clock does not move in this test, so all three have the same join time and the
    // succession has to follow join order: ben before cleo.
    store.RemovePlayer("ana", id, "ana");
    EXPECT_EQ(store.Get("ben", id)["hostId"], "ben");
    // The new host now holds the host's rights.
    store.Update("ben", id, {{"data", {{"KEY_START_GAME", Entry("X", "member")}}}});
    store.RemovePlayer("ben", id, "ben");
    EXPECT_EQ(store.Get("cleo", id)["hostId"], "cleo");
    store.RemovePlayer("cleo", id, "cleo");
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(Refusal([&] { store.Get("cleo", id); }).first, 404);
}

TEST_F(LobbyStoreTest, LobbyExpiresOnlyWhenTheHeartbeatIsOverdue) {
    const std::string id = Create("ana");
    store.Join("ben", id, JoinRequest("Ben"));
    clock.AdvanceSeconds(30.0);   // exactly the timeout: still alive
    store.Heartbeat("ana", id);
    // The beat at 30 s restarted the full timeout, so the lobby now lives through 60 s: 29 s here
    // plus 1 s below lands exactly on that limit.
    clock.AdvanceSeconds(29.0);
    store.Get("ben", id);          // members' polls keep nothing alive
    clock.AdvanceSeconds(1.0);
    EXPECT_EQ(store.Get("ben", id)["id"], id);
    // One clock unit past the limit is enough. Had the reads above counted as beats, the lobby
    // would still be found.
    clock.Advance(1);
    EXPECT_EQ(Refusal([&] { store.Get("ben", id); }).first, 404);
    EXPECT_TRUE(store.Query("ben", {})["results"].empty());
    // The expired lobby was already hidden from Get and Query, yet the sweep still finds one to
    // remove, so those reads did not delete it.
    EXPECT_EQ(store.Sweep(), 1u);
}

TEST_F(LobbyStoreTest, QueryFiltersOpenLobbiesNewestFirstAndSkipsPrivateOnes) {
    // The creator takes the only place, leaving 0 available, which fails the filter "greater than
    // 0".
    const std::string full = Create("a", 1);           // no slot left
    clock.AdvanceSeconds(1);
    const std::string older = Create("b", 4);
    clock.AdvanceSeconds(1);
    // This one has three free places and would sit between the two expected results, so only its
    // private flag keeps it out.
    Create("c", 4, /*isPrivate=*/true);
    clock.AdvanceSeconds(1);
    const std::string newer = Create("d", 4);
    const json query = {{"count", 10},
                        {"filters", json::array({{{"field", "AvailableSlots"}, {"op", "GT"}, {"value", "0"}}})},
                        {"order", json::array({{{"field", "Created"}, {"asc", false}}})}};
    const json results = store.Query("x", query)["results"];
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0]["id"], newer);
    EXPECT_EQ(results[1]["id"], older);

    // With no filter and a count of 1, the newest lobby must come back, which shows that sorting
    // happens before the list is cut.
    const json one = store.Query("x", {{"count", 1}, {"order", query["order"]}})["results"];
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]["id"], newer);
    (void)full;
}

TEST_F(LobbyStoreTest, QuickJoinTakesTheOldestOpenLobbyAndSaysWhenThereIsNone) {
    EXPECT_EQ(Refusal([&] { store.QuickJoin("ben", JoinRequest("Ben")); }),
              std::make_pair(404, std::string("NoOpenLobby")));
    // Size 2 leaves one free place after the creator, so a single quick join fills each lobby.
    const std::string first = Create("ana", 2);
    clock.AdvanceSeconds(1);
    const std::string second = Create("dan", 2);
    EXPECT_EQ(store.QuickJoin("ben", JoinRequest("Ben"))["id"], first);
    EXPECT_EQ(store.QuickJoin("cleo", JoinRequest("Cleo"))["id"], second);   // the first is full now
    EXPECT_EQ(Refusal([&] { store.QuickJoin("eve", JoinRequest("Eve")); }).second, "NoOpenLobby");
    // Naming a full lobby directly is a 409 conflict, while a quick join that finds no room
    // anywhere is a 404.
    EXPECT_EQ(Refusal([&] { store.Join("eve", first, JoinRequest("Eve")); }),
              std::make_pair(409, std::string("LobbyFull")));
    // Joining again changes nothing.
    EXPECT_EQ(store.Join("ben", first, JoinRequest("Ben"))["players"].size(), 2u);
}

TEST_F(LobbyStoreTest, CallerCannotPoseAsAnotherPlayer) {
    json request = CreateRequest("Lobby1", 4, "Ana");
    // The ids in the body are ignored; identity comes from the caller argument alone, both for the
    // host and for the player entry.
    request["player"]["id"] = "someone-else";
    request["hostId"] = "someone-else";
    const json lobby = store.Create("ana", request);
    EXPECT_EQ(lobby["hostId"], "ana");
    EXPECT_EQ(lobby["players"][0]["id"], "ana");
}

TEST_F(LobbyStoreTest, BadRequestsAreRefusedAndChangeNothing) {
    const std::string id = Create("ana");
    const std::string longText(3000, 'x');
    struct Case {
        const char* what;
        json request;
    };
    const std::vector<Case> creates = {
        {"no name", {{"maxPlayers", 4}}},
        {"empty name", {{"name", ""}, {"maxPlayers", 4}}},
        {"name not text", {{"name", 5}, {"maxPlayers", 4}}},
        {"no size", {{"name", "L"}}},
        {"size zero", {{"name", "L"}, {"maxPlayers", 0}}},
        {"size too big", {{"name", "L"}, {"maxPlayers", 101}}},
        {"size not a number", {{"name", "L"}, {"maxPlayers", "4"}}},
        {"value too long", {{"name", "L"}, {"maxPlayers", 4}, {"data", {{"k", Entry(longText, "member")}}}}},
        {"bad visibility", {{"name", "L"}, {"maxPlayers", 4}, {"data", {{"k", Entry("v", "secret")}}}}},
        {"data not an object", {{"name", "L"}, {"maxPlayers", 4}, {"data", json::array()}}},
    };
    for (const Case& c : creates) EXPECT_EQ(Refusal([&] { store.Create("ana", c.request); }).first, 400) << c.what;
    // Only the lobby created at the top remains, so no refused request left a partly built one
    // behind.
    EXPECT_EQ(store.size(), 1u);

    const std::vector<Case> queries = {
        {"unknown field", {{"filters", json::array({{{"field", "Secret"}, {"op", "EQ"}, {"value", "1"}}})}}},
        {"unknown op", {{"filters", json::array({{{"field", "Name"}, {"op", "LIKE"}, {"value", "a"}}})}}},
        {"number not a number", {{"filters", json::array({{{"field", "AvailableSlots"}, {"op", "GT"}, {"value", "x"}}})}}},
        {"count too big", {{"count", 1000}}},
    };
    for (const Case& c : queries) EXPECT_EQ(Refusal([&] { store.Query("ana", c.request); }).first, 400) << c.what;

    // An update with one bad entry changes none of the good ones.
    const json update = {{"data", {{"a", Entry("1", "member")}, {"b", Entry("2", "bogus")}}}};
    // JSON objects iterate in key order, so the valid "a" is met before the bad "b"; a store that
    // wrote entries while checking them would leave "a" behind.
    EXPECT_EQ(Refusal([&] { store.Update("ana", id, update); }).first, 400);
    EXPECT_FALSE(store.Get("ana", id)["data"].contains("a"));
}

}  // namespace
