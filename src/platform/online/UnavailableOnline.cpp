/*
 * Stands in for real online services: Initialize reports success, while each sign-in, lobby and
 * relay request ends in an Unreachable error that carries the stored reason. The requests ignore
 * their arguments and go through Fail, differing only in the service they name. Results are posted
 * to the engine's scheduler, so callers meet the same asynchronous order as with a network.
 * CurrentOnlineServices chooses between this fallback and an installed implementation.
 */
#include "platform/online/UnavailableOnline.h"

#include "engine/Engine.h"

namespace platform {

template <class T>
void UnavailableOnlineServices::Fail(OnlineService service, OnlineDone<T> done) const {
    // An empty callback has nobody to tell, so nothing is posted.
    if (!done) return;
    OnlineError error{service, OnlineErrorCode::Unreachable, reason_};
    // The task owns the callback and a copy of the error, reason text included, so it does not
    // need this object when it runs.
    eng::Engine::Get().scheduler().Post([done = std::move(done), error] { done(error); });
}

// Succeeds although nothing is reachable: a caller learns of the outage from its first request,
// not from here.
void UnavailableOnlineServices::Initialize(OnlineDone<Unit> done) {
    if (done) eng::Engine::Get().scheduler().Post([done = std::move(done)] { done(Unit{}); });
}
void UnavailableOnlineServices::SignInAnonymously(OnlineDone<Unit> done) { Fail(OnlineService::Authentication, std::move(done)); }
void UnavailableOnlineServices::CreateLobby(const std::string&, int, const CreateLobbyOptions&, OnlineDone<Lobby> done) {
    Fail(OnlineService::Lobby, std::move(done));
}
void UnavailableOnlineServices::QueryLobbies(const QueryLobbiesOptions&, OnlineDone<std::vector<Lobby>> done) {
    Fail(OnlineService::Lobby, std::move(done));
}
void UnavailableOnlineServices::JoinLobbyById(const std::string&, const JoinLobbyOptions&, OnlineDone<Lobby> done) {
    Fail(OnlineService::Lobby, std::move(done));
}
void UnavailableOnlineServices::QuickJoinLobby(const QuickJoinLobbyOptions&, OnlineDone<Lobby> done) {
    Fail(OnlineService::Lobby, std::move(done));
}
void UnavailableOnlineServices::GetLobby(const std::string&, OnlineDone<Lobby> done) { Fail(OnlineService::Lobby, std::move(done)); }
void UnavailableOnlineServices::SendHeartbeatPing(const std::string&, OnlineDone<Unit> done) {
    Fail(OnlineService::Lobby, std::move(done));
}
void UnavailableOnlineServices::UpdateLobby(const std::string&, const UpdateLobbyOptions&, OnlineDone<Lobby> done) {
    Fail(OnlineService::Lobby, std::move(done));
}
void UnavailableOnlineServices::UpdatePlayer(const std::string&, const std::string&, const UpdatePlayerOptions&,
                                             OnlineDone<Lobby> done) {
    Fail(OnlineService::Lobby, std::move(done));
}
void UnavailableOnlineServices::RemovePlayer(const std::string&, const std::string&, OnlineDone<Unit> done) {
    Fail(OnlineService::Lobby, std::move(done));
}
void UnavailableOnlineServices::CreateAllocation(int, const std::string&, OnlineDone<Allocation> done) {
    Fail(OnlineService::Relay, std::move(done));
}
void UnavailableOnlineServices::GetJoinCode(const std::string&, OnlineDone<std::string> done) {
    Fail(OnlineService::Relay, std::move(done));
}
void UnavailableOnlineServices::JoinAllocation(const std::string&, OnlineDone<platform::JoinAllocation> done) {
    Fail(OnlineService::Relay, std::move(done));
}

// Asks for the installed services on every call, so ones installed later take over; a reference
// kept from before still points to the fallback.
OnlineServices& CurrentOnlineServices() {
    if (OnlineServices* installed = InstalledOnlineServices()) return *installed;
    // Built on first need and kept until exit, so the returned reference stays valid.
    static UnavailableOnlineServices none("no online service is configured (start the game with --services-url)");
    return none;
}

}  // namespace platform
