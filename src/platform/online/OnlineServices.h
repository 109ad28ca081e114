#pragma once
// The online services the test bench reaches: anonymous sign-in with a session token,
// lobbies and the relay, plus the packet transport over the relay. Implemented by the
// service client (talking to our service program) and by an in-process fake for tests.
// Every asynchronous call completes exactly once, later, on the main thread (through the
// engine's executor), with a value or an OnlineError whose `service` names the service
// the call belongs to. A service that cannot be reached fails with Unreachable within a
// bounded time; nothing blocks the main thread.
#include "platform/online/OnlineTypes.h"
#include "platform/online/Transport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Anonymous sign-in. The session token is attached to every later call by the client;
// calls made before sign-in fail with Unauthorized.
class IAuthenticationService {
public:
    virtual ~IAuthenticationService() = default;
    virtual void SignInAnonymously(OnlineDone<Unit> done) = 0;
    // Called on the main thread after every successful sign-in; never removed.
    virtual void AddSignedInHandler(std::function<void()> handler) = 0;
    virtual bool IsSignedIn() const = 0;
    virtual std::string PlayerId() const = 0;   // empty before sign-in
};

// Lobbies. Only the host may update the lobby, send its heartbeat or remove another
// player (Forbidden otherwise); anyone may remove themselves. A lobby without a
// heartbeat for the service's lifetime (30 s by default) is deleted. When the host
// leaves, the member who joined next becomes host; the last one out deletes the lobby.
class ILobbyService {
public:
    virtual ~ILobbyService() = default;
    virtual void CreateLobby(const std::string& name, int maxPlayers, const CreateLobbyOptions& options,
                             OnlineDone<Lobby> done) = 0;
    // Public lobbies only; data entries of other visibilities are left out.
    virtual void QueryLobbies(const QueryLobbiesOptions& options, OnlineDone<std::vector<Lobby>> done) = 0;
    virtual void JoinLobbyById(const std::string& lobbyId, const JoinLobbyOptions& options,
                               OnlineDone<Lobby> done) = 0;
    // Joins any open public lobby matching the filters (NoOpenLobby when none).
    virtual void QuickJoinLobby(const QuickJoinLobbyOptions& options, OnlineDone<Lobby> done) = 0;
    // Members only.
    virtual void GetLobby(const std::string& lobbyId, OnlineDone<Lobby> done) = 0;
    virtual void SendHeartbeatPing(const std::string& lobbyId, OnlineDone<Unit> done) = 0;
    virtual void UpdateLobby(const std::string& lobbyId, const UpdateLobbyOptions& options,
                             OnlineDone<Lobby> done) = 0;
    virtual void UpdatePlayer(const std::string& lobbyId, const std::string& playerId,
                              const UpdatePlayerOptions& options, OnlineDone<Lobby> done) = 0;
    virtual void RemovePlayer(const std::string& lobbyId, const std::string& playerId, OnlineDone<Unit> done) = 0;
};

// Relay allocations. Join codes come from a secure random generator and expire with
// their allocation (an allocation no host has connected to within the service's time,
// or whose host has left).
class IRelayService {
public:
    virtual ~IRelayService() = default;
    // maxConnections: clients besides the host (1..); region empty: the service chooses.
    virtual void CreateAllocation(int maxConnections, const std::string& region, OnlineDone<Allocation> done) = 0;
    virtual void GetJoinCode(const std::string& allocationId, OnlineDone<std::string> done) = 0;
    virtual void JoinAllocation(const std::string& joinCode, OnlineDone<platform::JoinAllocation> done) = 0;
};

// The bundle the game holds.
class OnlineServices {
public:
    virtual ~OnlineServices() = default;
    // Brings the services up; completes before sign-in may start.
    virtual void Initialize(OnlineDone<Unit> done) = 0;
    virtual IAuthenticationService& Authentication() = 0;
    virtual ILobbyService& Lobbies() = 0;
    virtual IRelayService& Relay() = 0;
    // A fresh transport for one networking session.
    virtual std::unique_ptr<ITransport> CreateTransport() = 0;
};

// The services the game uses this run (none until installed: the scenes then say so).
inline std::unique_ptr<OnlineServices>& InstalledOnlineServicesSlot() {
    static std::unique_ptr<OnlineServices> slot;
    return slot;
}
inline void InstallOnlineServices(std::unique_ptr<OnlineServices> services) {
    InstalledOnlineServicesSlot() = std::move(services);
}
inline OnlineServices* InstalledOnlineServices() { return InstalledOnlineServicesSlot().get(); }

}  // namespace platform
