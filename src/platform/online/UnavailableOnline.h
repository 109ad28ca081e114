#pragma once
// The services the game falls back to when none is installed: every call fails, on a
// later frame, with Unreachable and the reason given, so the scenes show one clear line
// and stay usable.
#include "platform/online/OnlineServices.h"

#include <string>

namespace platform {

class UnavailableOnlineServices final : public OnlineServices,
                                        public IAuthenticationService,
                                        public ILobbyService,
                                        public IRelayService {
public:
    explicit UnavailableOnlineServices(std::string reason) : reason_(std::move(reason)) {}

    void Initialize(OnlineDone<Unit> done) override;
    IAuthenticationService& Authentication() override { return *this; }
    ILobbyService& Lobbies() override { return *this; }
    IRelayService& Relay() override { return *this; }
    std::unique_ptr<ITransport> CreateTransport() override { return nullptr; }

    void SignInAnonymously(OnlineDone<Unit> done) override;
    void AddSignedInHandler(std::function<void()>) override {}
    bool IsSignedIn() const override { return false; }
    std::string PlayerId() const override { return {}; }

    void CreateLobby(const std::string&, int, const CreateLobbyOptions&, OnlineDone<Lobby> done) override;
    void QueryLobbies(const QueryLobbiesOptions&, OnlineDone<std::vector<Lobby>> done) override;
    void JoinLobbyById(const std::string&, const JoinLobbyOptions&, OnlineDone<Lobby> done) override;
    void QuickJoinLobby(const QuickJoinLobbyOptions&, OnlineDone<Lobby> done) override;
    void GetLobby(const std::string&, OnlineDone<Lobby> done) override;
    void SendHeartbeatPing(const std::string&, OnlineDone<Unit> done) override;
    void UpdateLobby(const std::string&, const UpdateLobbyOptions&, OnlineDone<Lobby> done) override;
    void UpdatePlayer(const std::string&, const std::string&, const UpdatePlayerOptions&, OnlineDone<Lobby> done) override;
    void RemovePlayer(const std::string&, const std::string&, OnlineDone<Unit> done) override;

    void CreateAllocation(int, const std::string&, OnlineDone<Allocation> done) override;
    void GetJoinCode(const std::string&, OnlineDone<std::string> done) override;
    void JoinAllocation(const std::string&, OnlineDone<platform::JoinAllocation> done) override;

private:
    template <class T>
    void Fail(OnlineService service, OnlineDone<T> done) const;
    std::string reason_;
};

// The installed services, or (when none is installed) one that explains why not.
OnlineServices& CurrentOnlineServices();

}  // namespace platform
