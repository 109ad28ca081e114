#pragma once
// An in-process stand-in for our online service, for tests: the same rules as the service
// program (session tokens checked on every call, only the host updates, heartbeats and
// removes others, lobbies expire without heartbeats, the next member becomes host when
// the host leaves, relay join codes from a secure random generator that expire with their
// allocation) on the engine's virtual clock, plus an in-memory relay for FakeTransport.
// One FakeOnlineBackend is "the service"; each simulated device holds a FakeOnlineServices.
#include "platform/online/OnlineServices.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {

struct FakeOnlineSettings {
    double lobbyLifetimeSeconds = 30.0;        // without a heartbeat
    double tokenLifetimeSeconds = 3600.0;
    double allocationIdleSeconds = 60.0;       // an allocation whose host never connects
};

struct SignInTicket {
    std::string playerId;
    std::string token;
};

class FakeTransport;

class FakeOnlineBackend {
public:
    explicit FakeOnlineBackend(FakeOnlineSettings settings = {});
    FakeOnlineBackend(const FakeOnlineBackend&) = delete;
    FakeOnlineBackend& operator=(const FakeOnlineBackend&) = delete;

    // Down: every call fails with Unreachable, and relay starts fail.
    void SetReachable(bool reachable) { reachable_ = reachable; }
    bool reachable() const { return reachable_; }

    // The service's calls, answered at once; `token` is the caller's session token.
    OnlineResult<SignInTicket> SignIn();
    OnlineResult<Lobby> CreateLobby(const std::string& token, const std::string& name, int maxPlayers,
                                    const CreateLobbyOptions& options);
    OnlineResult<std::vector<Lobby>> QueryLobbies(const std::string& token, const QueryLobbiesOptions& options);
    OnlineResult<Lobby> JoinLobbyById(const std::string& token, const std::string& lobbyId,
                                      const JoinLobbyOptions& options);
    OnlineResult<Lobby> QuickJoinLobby(const std::string& token, const QuickJoinLobbyOptions& options);
    OnlineResult<Lobby> GetLobby(const std::string& token, const std::string& lobbyId);
    OnlineResult<Unit> SendHeartbeat(const std::string& token, const std::string& lobbyId);
    OnlineResult<Lobby> UpdateLobby(const std::string& token, const std::string& lobbyId,
                                    const UpdateLobbyOptions& options);
    OnlineResult<Lobby> UpdatePlayer(const std::string& token, const std::string& lobbyId,
                                     const std::string& playerId, const UpdatePlayerOptions& options);
    OnlineResult<Unit> RemovePlayer(const std::string& token, const std::string& lobbyId, const std::string& playerId);
    OnlineResult<Allocation> CreateAllocation(const std::string& token, int maxConnections, const std::string& region);
    OnlineResult<std::string> GetJoinCode(const std::string& token, const std::string& allocationId);
    OnlineResult<platform::JoinAllocation> JoinAllocation(const std::string& token, const std::string& joinCode);

    // What tests look at.
    struct CallRecord {
        std::string op;        // "heartbeat", "get", "update", ...
        std::string playerId;  // the caller ("" when the token was refused)
        std::string lobbyId;
    };
    const std::vector<CallRecord>& calls() const { return calls_; }
    int CountCalls(const std::string& op) const;
    void ClearCalls() { calls_.clear(); }
    // The lobby as the service holds it (no visibility filter); nullptr when gone.
    const Lobby* PeekLobby(const std::string& lobbyId);
    std::size_t lobbyCount();
    // Tests: expires a session at once.
    void ExpireToken(const std::string& token);

    // The in-memory relay (used by FakeTransport).
    bool RelayAttachHost(const std::string& allocationId, FakeTransport* host);
    // The host's peer id for the new client, or 0 when refused.
    PeerId RelayAttachClient(const std::string& allocationId, FakeTransport* client);
    void RelayDetach(FakeTransport* transport);
    FakeTransport* RelayHostOf(const std::string& allocationId);

private:
    struct Session {
        std::string playerId;
        std::int64_t expiresUs = 0;
    };
    struct StoredLobby {
        Lobby lobby;
        std::int64_t lastHeartbeatUs = 0;
    };
    struct StoredAllocation {
        std::string ownerId;
        int maxConnections = 0;
        std::string joinCode;
        std::vector<std::uint8_t> key;
        std::int64_t createdUs = 0;
        FakeTransport* host = nullptr;
        bool hostSeen = false;
        std::set<FakeTransport*> clients;
        PeerId nextPeer = 1;
    };

    std::int64_t NowUs() const;
    std::int64_t NowUtcMs() const;
    void Sweep();
    // The caller's player id, or the error to answer with.
    OnlineResult<std::string> Authorize(OnlineService service, const std::string& token);
    OnlineResult<StoredLobby*> MemberLobby(const std::string& playerId, const std::string& lobbyId, bool hostOnly);
    Lobby ViewFor(const Lobby& lobby, const std::string& playerId) const;
    void Record(const std::string& op, const std::string& playerId, const std::string& lobbyId = {});
    Lobby& AddPlayer(StoredLobby& stored, const std::string& playerId, const Player& player);
    void DeleteLobby(const std::string& lobbyId);
    static OnlineError Fail(OnlineService service, OnlineErrorCode code, std::string message);

    FakeOnlineSettings settings_;
    bool reachable_ = true;
    std::map<std::string, Session> sessions_;            // by token
    std::map<std::string, StoredLobby> lobbies_;         // by id
    std::map<std::string, StoredAllocation> allocations_;// by id
    std::vector<CallRecord> calls_;
};

// One device's view of the fake service: keeps its session token and completes every
// call on the main thread, on a later frame.
class FakeOnlineServices final : public OnlineServices,
                                 public IAuthenticationService,
                                 public ILobbyService,
                                 public IRelayService {
public:
    explicit FakeOnlineServices(std::shared_ptr<FakeOnlineBackend> backend);

    // Tests: replaces the session token the client sends ("" sends none).
    void SetTokenForTests(std::string token) { token_ = std::move(token); }
    const std::string& tokenForTests() const { return token_; }
    FakeOnlineBackend& backend() { return *backend_; }

    // OnlineServices
    void Initialize(OnlineDone<Unit> done) override;
    IAuthenticationService& Authentication() override { return *this; }
    ILobbyService& Lobbies() override { return *this; }
    IRelayService& Relay() override { return *this; }
    std::unique_ptr<ITransport> CreateTransport() override;

    // IAuthenticationService
    void SignInAnonymously(OnlineDone<Unit> done) override;
    void AddSignedInHandler(std::function<void()> handler) override { signedInHandlers_.push_back(std::move(handler)); }
    bool IsSignedIn() const override { return !playerId_.empty(); }
    std::string PlayerId() const override { return playerId_; }

    // ILobbyService
    void CreateLobby(const std::string& name, int maxPlayers, const CreateLobbyOptions& options,
                     OnlineDone<Lobby> done) override;
    void QueryLobbies(const QueryLobbiesOptions& options, OnlineDone<std::vector<Lobby>> done) override;
    void JoinLobbyById(const std::string& lobbyId, const JoinLobbyOptions& options, OnlineDone<Lobby> done) override;
    void QuickJoinLobby(const QuickJoinLobbyOptions& options, OnlineDone<Lobby> done) override;
    void GetLobby(const std::string& lobbyId, OnlineDone<Lobby> done) override;
    void SendHeartbeatPing(const std::string& lobbyId, OnlineDone<Unit> done) override;
    void UpdateLobby(const std::string& lobbyId, const UpdateLobbyOptions& options, OnlineDone<Lobby> done) override;
    void UpdatePlayer(const std::string& lobbyId, const std::string& playerId, const UpdatePlayerOptions& options,
                      OnlineDone<Lobby> done) override;
    void RemovePlayer(const std::string& lobbyId, const std::string& playerId, OnlineDone<Unit> done) override;

    // IRelayService
    void CreateAllocation(int maxConnections, const std::string& region, OnlineDone<Allocation> done) override;
    void GetJoinCode(const std::string& allocationId, OnlineDone<std::string> done) override;
    void JoinAllocation(const std::string& joinCode, OnlineDone<platform::JoinAllocation> done) override;

private:
    template <class T>
    static void Complete(OnlineDone<T> done, OnlineResult<T> result);

    std::shared_ptr<FakeOnlineBackend> backend_;
    std::string token_;
    std::string playerId_;
    bool initialized_ = false;
    std::vector<std::function<void()>> signedInHandlers_;
};

// A transport over the fake's in-memory relay: packets and connects reach the other side
// on its next PollEvent. Refuses packets longer than kMaxPacketSize.
class FakeTransport final : public ITransport {
public:
    explicit FakeTransport(std::shared_ptr<FakeOnlineBackend> backend);
    ~FakeTransport() override;

    void SetRelayServerData(const RelayServerData& data) override { data_ = data; hasData_ = true; }
    bool StartHost() override;
    bool StartClient() override;
    void Shutdown() override;
    bool IsListening() const override { return listening_; }
    bool Send(PeerId peer, std::span<const std::uint8_t> packet, Delivery delivery) override;
    void DisconnectPeer(PeerId peer) override;
    bool PollEvent(TransportEvent& out) override;
    std::string ConnectionMode() const override;

    // Used by the relay: queues an event for this side.
    void Deliver(TransportEvent event) { inbox_.push_back(std::move(event)); }
    void LinkPeer(PeerId id, FakeTransport* other) { peers_[id] = other; }
    void UnlinkPeer(FakeTransport* other, const std::string& reason);
    PeerId idAtHost() const { return idAtHost_; }
    void SetIdAtHost(PeerId id) { idAtHost_ = id; }
    // Tests: packets sent so far.
    std::size_t sentCount() const { return sent_; }

private:
    std::shared_ptr<FakeOnlineBackend> backend_;
    RelayServerData data_;
    bool hasData_ = false;
    bool listening_ = false;
    bool isHost_ = false;
    PeerId idAtHost_ = 0;
    std::map<PeerId, FakeTransport*> peers_;
    std::deque<TransportEvent> inbox_;
    std::size_t sent_ = 0;
};

}  // namespace platform
