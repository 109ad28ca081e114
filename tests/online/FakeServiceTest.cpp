// The in-process online service follows the service's rules: tokens on every call, host-only
// lobby changes, expiry without heartbeats, host hand-over, relay join codes that die with
// their allocation.
#include "OnlineFixture.h"

#include <set>

using namespace platform;
using onlinetest::Finish;
using onlinetest::Named;

namespace {

// Gives each test a runner, whose steps move the virtual clock, and a backend that is called
// directly. The backend is shared so that device and transport objects can hold it too, and a test
// that needs shorter lifetimes puts another one in its place before it asks for tokens.
class FakeServiceTest : public ::testing::Test {
protected:
    eng::HeadlessRunner runner{320, 200, 60, 7};
    std::shared_ptr<FakeOnlineBackend> backend = std::make_shared<FakeOnlineBackend>();

    // Each call signs in anew, so two tokens stand for two different players.
    std::string Token() { return backend->SignIn().value().token; }
    // Creates a lobby with the token's player as host. The start key is visible to members only
    // and begins at "0"; later tests look at both. ASSERT macros cannot be used in a function that
    // returns a value, so a failure is recorded and an empty lobby goes back.
    Lobby Create(const std::string& token, const std::string& name = "L", int max = 4) {
        CreateLobbyOptions o;
        o.player = Named("host");
        o.data["KEY_START_GAME"] = {Visibility::Member, "0", {}};
        auto r = backend->CreateLobby(token, name, max, o);
        EXPECT_TRUE(r.ok());
        return r.ok() ? r.value() : Lobby{};
    }
    std::string PlayerOf(const std::string& token) {
        // the id a token signs in as: the creator of a fresh lobby is its host
        return Create(token, "probe").hostId;
    }
};

TEST_F(FakeServiceTest, MissingWrongOrExpiredTokensAreRefusedOnEveryKindOfCall) {
    const std::string good = Token();
    const Lobby lobby = Create(good);
    const std::string expired = Token();
    backend->ExpireToken(expired);
    // The third token is a valid one with a character added, which a comparison of the beginning
    // alone would let through.
    for (const std::string& token : {std::string(), std::string("not-a-token"), good + "x", expired}) {
        SCOPED_TRACE("token '" + token + "'");
        EXPECT_EQ(backend->GetLobby(token, lobby.id).error().code, OnlineErrorCode::Unauthorized);
        EXPECT_EQ(backend->SendHeartbeat(token, lobby.id).error().code, OnlineErrorCode::Unauthorized);
        EXPECT_EQ(backend->QueryLobbies(token, {}).error().code, OnlineErrorCode::Unauthorized);
        EXPECT_EQ(backend->UpdateLobby(token, lobby.id, {}).error().code, OnlineErrorCode::Unauthorized);
        auto alloc = backend->CreateAllocation(token, 3, "");
        // Stops here if the call went through, as the lines below need an error to read. It must
        // also name the relay, not the lobby service.
        ASSERT_FALSE(alloc.ok());
        EXPECT_EQ(alloc.error().code, OnlineErrorCode::Unauthorized);
        EXPECT_EQ(alloc.error().service, OnlineService::Relay);
    }
    // Expiring one token leaves the others working, and the refused calls did the lobby no harm.
    EXPECT_TRUE(backend->GetLobby(good, lobby.id).ok());
}

TEST_F(FakeServiceTest, TokensExpireOnTheVirtualClock) {
    // The second setting is the token lifetime, here 10 seconds: the token works at 9.5 and is
    // refused at 10.5. The clock is moved by the runner, so nothing waits in real time.
    backend = std::make_shared<FakeOnlineBackend>(FakeOnlineSettings{30.0, 10.0, 60.0});
    const std::string token = Token();
    runner.StepSeconds(9.5f);
    EXPECT_TRUE(backend->QueryLobbies(token, {}).ok());
    runner.StepSeconds(1.0f);
    EXPECT_EQ(backend->QueryLobbies(token, {}).error().code, OnlineErrorCode::Unauthorized);
}

TEST_F(FakeServiceTest, OnlyTheHostUpdatesHeartbeatsAndRemovesOthers) {
    const std::string host = Token(), member = Token(), stranger = Token();
    const Lobby lobby = Create(host);
    ASSERT_TRUE(backend->JoinLobbyById(member, lobby.id, {Named("m")}).ok());
    UpdateLobbyOptions start;
    start.data["KEY_START_GAME"] = {Visibility::Member, "CODE", {}};
    EXPECT_EQ(backend->UpdateLobby(member, lobby.id, start).error().code, OnlineErrorCode::Forbidden);
    EXPECT_EQ(backend->SendHeartbeat(member, lobby.id).error().code, OnlineErrorCode::Forbidden);
    EXPECT_EQ(backend->RemovePlayer(member, lobby.id, lobby.hostId).error().code, OnlineErrorCode::Forbidden);
    EXPECT_EQ(backend->GetLobby(stranger, lobby.id).error().code, OnlineErrorCode::Forbidden);
    // Read past the access rules, to show that the refused update left the old value in place.
    EXPECT_EQ(backend->PeekLobby(lobby.id)->data.at("KEY_START_GAME").value, "0");

    EXPECT_TRUE(backend->UpdateLobby(host, lobby.id, start).ok());
    EXPECT_TRUE(backend->SendHeartbeat(host, lobby.id).ok());
    // Players are kept in the order they joined, with the host at 0.
    const std::string memberId = backend->PeekLobby(lobby.id)->players.at(1).id;
    EXPECT_TRUE(backend->RemovePlayer(host, lobby.id, memberId).ok());
    EXPECT_EQ(backend->PeekLobby(lobby.id)->players.size(), 1u);
}

TEST_F(FakeServiceTest, TheNextMemberBecomesHostWhenTheHostLeavesAndTheLastOneOutEndsTheLobby) {
    const std::string host = Token(), second = Token(), third = Token();
    const Lobby lobby = Create(host);
    ASSERT_TRUE(backend->JoinLobbyById(second, lobby.id, {Named("b")}).ok());
    ASSERT_TRUE(backend->JoinLobbyById(third, lobby.id, {Named("c")}).ok());
    const std::string secondId = backend->PeekLobby(lobby.id)->players.at(1).id;
    const std::string thirdId = backend->PeekLobby(lobby.id)->players.at(2).id;

    EXPECT_TRUE(backend->RemovePlayer(host, lobby.id, lobby.hostId).ok());   // anyone may leave
    // The role goes to the member who joined next, not to the last one.
    EXPECT_EQ(backend->PeekLobby(lobby.id)->hostId, secondId);
    // Two of the four places are still taken.
    EXPECT_EQ(backend->PeekLobby(lobby.id)->availableSlots, 2);
    // The rights move along with the role: heartbeats are for the host only, and they now work for
    // the second player.
    EXPECT_TRUE(backend->SendHeartbeat(second, lobby.id).ok());
    EXPECT_TRUE(backend->RemovePlayer(third, lobby.id, thirdId).ok());
    EXPECT_TRUE(backend->RemovePlayer(second, lobby.id, secondId).ok());
    EXPECT_EQ(backend->PeekLobby(lobby.id), nullptr);
}

TEST_F(FakeServiceTest, ALobbyWithoutHeartbeatsExpiresAndHeartbeatsKeepItAlive) {
    const std::string host = Token();
    const Lobby kept = Create(host, "kept");
    const Lobby dropped = Create(host, "dropped");
    // Four steps of 14 seconds make 56. Each heartbeat starts the kept lobby's time afresh, while
    // the dropped one gets none and runs out on the way.
    for (int i = 0; i < 4; ++i) {
        runner.StepSeconds(14.0f);
        ASSERT_TRUE(backend->SendHeartbeat(host, kept.id).ok());
    }
    EXPECT_NE(backend->PeekLobby(kept.id), nullptr);
    EXPECT_EQ(backend->PeekLobby(dropped.id), nullptr);
    // An expired lobby is gone even for its own host, who gets NotFound and not Forbidden.
    EXPECT_EQ(backend->GetLobby(host, dropped.id).error().code, OnlineErrorCode::NotFound);
}

TEST_F(FakeServiceTest, TheOpenLobbyQueryListsPublicLobbiesWithFreeSlotsNewestFirst) {
    const std::string host = Token(), other = Token();
    const Lobby older = Create(host, "older", 4);
    // A frame between the lobbies gives them different creation times; without it "newest first"
    // would have no fixed answer.
    runner.Step();
    // The creator takes a place as well, so a lobby for one is full from the start.
    const Lobby full = Create(host, "full", 1);
    runner.Step();
    CreateLobbyOptions hidden;
    hidden.isPrivate = true;
    ASSERT_TRUE(backend->CreateLobby(host, "private", 4, hidden).ok());
    runner.Step();
    const Lobby newer = Create(host, "newer", 4);
    QueryLobbiesOptions q;
    q.count = 10;
    // Filter values travel as text and are read as numbers for this field, which is why "lots" is
    // refused further down.
    q.filters.push_back({LobbyField::AvailableSlots, FilterOp::Gt, "0"});
    // False means descending, so the newest comes first.
    q.order.push_back({LobbyField::Created, false});
    auto found = backend->QueryLobbies(other, q);
    ASSERT_TRUE(found.ok());
    ASSERT_EQ(found.value().size(), 2u);
    EXPECT_EQ(found.value()[0].name, "newer");
    EXPECT_EQ(found.value()[1].name, "older");
    // Member-only data is not shown to someone outside the lobby.
    EXPECT_EQ(found.value()[0].data.count("KEY_START_GAME"), 0u);
    EXPECT_EQ(found.value()[0].players.at(0).data.count("PlayerName"), 0u);
    q.count = 1;
    EXPECT_EQ(backend->QueryLobbies(other, q).value().size(), 1u);
    q.filters[0].value = "lots";
    EXPECT_EQ(backend->QueryLobbies(other, q).error().code, OnlineErrorCode::InvalidArgument);
    (void)full;
}

TEST_F(FakeServiceTest, QuickJoinTakesTheOldestOpenLobbyAndSaysSoWhenThereIsNone) {
    const std::string host = Token(), joiner = Token();
    QuickJoinLobbyOptions q;
    q.player = Named("j");
    // Asked before any lobby exists, so there is nothing to join and the error has a code of its
    // own.
    EXPECT_EQ(backend->QuickJoinLobby(joiner, q).error().code, OnlineErrorCode::NoOpenLobby);
    // Two places, one taken by the host: the joiner fills the lobby, so availableSlots drops to 0
    // and the next player is refused.
    const Lobby first = Create(host, "first", 2);
    runner.Step();
    Create(host, "second", 2);
    auto joined = backend->QuickJoinLobby(joiner, q);
    ASSERT_TRUE(joined.ok());
    EXPECT_EQ(joined.value().id, first.id);
    EXPECT_EQ(joined.value().availableSlots, 0);
    EXPECT_EQ(joined.value().players.at(1).data.at("PlayerName").value, "j");
    EXPECT_EQ(backend->JoinLobbyById(Token(), first.id, {Named("late")}).error().code, OnlineErrorCode::LobbyFull);
}

TEST_F(FakeServiceTest, JoinCodesAreRandomOwnedAndDieWithTheirAllocation) {
    // An allocation without a host lasts 20 seconds here. Tokens last an hour, so the 51 seconds
    // stepped below cannot make a call fail for the wrong reason.
    backend = std::make_shared<FakeOnlineBackend>(FakeOnlineSettings{30.0, 3600.0, 20.0});
    const std::string host = Token(), member = Token();
    std::set<std::string> codes;
    for (int i = 0; i < 20; ++i) {
        auto a = backend->CreateAllocation(host, 3, "");
        ASSERT_TRUE(a.ok());
        // Only the player who made the allocation may ask for its code; others have to be given
        // it.
        EXPECT_EQ(backend->GetJoinCode(member, a.value().allocationId).error().code, OnlineErrorCode::Forbidden);
        codes.insert(backend->GetJoinCode(host, a.value().allocationId).value());
    }
    // A set drops duplicates, so 20 entries mean that no code came up twice.
    EXPECT_EQ(codes.size(), 20u);
    const std::string code = *codes.begin();
    // The code works before the time is up, so the refusal below comes from the 21 seconds and not
    // from a bad code.
    EXPECT_TRUE(backend->JoinAllocation(member, code).ok());
    runner.StepSeconds(21.0f);   // no host ever connected
    EXPECT_EQ(backend->JoinAllocation(member, code).error().code, OnlineErrorCode::NotFound);

    // A host that connects and leaves takes its code with it.
    auto a = backend->CreateAllocation(host, 3, "");
    const std::string live = backend->GetJoinCode(host, a.value().allocationId).value();
    {
        // The transport lives in this block only: its destruction is how the host leaves, and the
        // code must be refused right after it.
        FakeTransport transport(backend);
        transport.SetRelayServerData(MakeRelayServerData(a.value(), kConnectionTypeDtls));
        ASSERT_TRUE(transport.StartHost());
        // Longer than the 20 seconds that ended the first allocations, but a connected host keeps
        // this one alive.
        runner.StepSeconds(30.0f);
        EXPECT_TRUE(backend->JoinAllocation(member, live).ok());
    }
    EXPECT_EQ(backend->JoinAllocation(member, live).error().code, OnlineErrorCode::NotFound);
}

TEST_F(FakeServiceTest, ADownServiceFailsEveryCallWithUnreachableOnALaterFrame) {
    FakeOnlineServices device(backend);
    backend->SetReachable(false);
    // Results arrive through a callback on a later frame, so Finish needs the runner to get there.
    auto signIn = Finish<Unit>(runner, [&](auto done) { device.SignInAnonymously(std::move(done)); });
    ASSERT_FALSE(signIn.ok());
    EXPECT_EQ(signIn.error().code, OnlineErrorCode::Unreachable);
    EXPECT_EQ(signIn.error().service, OnlineService::Authentication);
    auto get = Finish<Lobby>(runner, [&](auto done) { device.GetLobby("x", std::move(done)); });
    // Each error names the service that was called: the sign-in failed as Authentication, this one
    // as Lobby.
    EXPECT_EQ(get.error().service, OnlineService::Lobby);
    // No sign-in has succeeded on this device, yet the answer is Unreachable and not Unauthorized:
    // a service that is down comes before the check of the token.
    EXPECT_EQ(get.error().code, OnlineErrorCode::Unreachable);
}

}  // namespace
