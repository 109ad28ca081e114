#pragma once
// The game's client of our online service program: sign-in, lobbies and relay
// allocations over HTTP+JSON, and the relay transport (RelayTransport). Requests go through
// libcurl, loaded on the first call (CurlOnDemand.cpp), and run one after another on a worker
// thread (connect time-out 2 s, nothing moving for 5 s ends a call), so a
// service that is down fails the call with Unreachable instead of blocking; every
// completion is posted to the engine's main-thread executor. The session token lives only
// in memory and is never logged.
#include "platform/online/OnlineServices.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform {

// The service address from the shipped service configuration (loopback by default).
std::string DefaultServiceUrl(const std::filesystem::path& assetsFolder);

std::unique_ptr<OnlineServices> MakeServiceClient(const std::string& baseUrl);

class ServiceClient final : public OnlineServices,
                            public IAuthenticationService,
                            public ILobbyService,
                            public IRelayService {
public:
    explicit ServiceClient(std::string baseUrl);
    ~ServiceClient() override;
    ServiceClient(const ServiceClient&) = delete;
    ServiceClient& operator=(const ServiceClient&) = delete;

    // Tests: replaces the token sent with every call ("" sends none).
    void SetSessionTokenForTests(const std::string& token);

    // OnlineServices
    void Initialize(OnlineDone<Unit> done) override;
    IAuthenticationService& Authentication() override { return *this; }
    ILobbyService& Lobbies() override { return *this; }
    IRelayService& Relay() override { return *this; }
    std::unique_ptr<ITransport> CreateTransport() override;

    // IAuthenticationService
    void SignInAnonymously(OnlineDone<Unit> done) override;
    void AddSignedInHandler(std::function<void()> handler) override;
    bool IsSignedIn() const override;
    std::string PlayerId() const override;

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

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
