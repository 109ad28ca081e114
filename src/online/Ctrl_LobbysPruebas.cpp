/*
 * Runs the lobby operations as sequences: creating, joining and quick-joining wait for the service
 * and hand the resulting lobby to vLobby when one is set, while listing only writes to the
 * console. Sign-in is started by Start and is not awaited by the other operations. They report
 * lobby-service failures as a console line and let other online failures out of the sequence,
 * whereas sign-in reports every OnlineException itself.
 */
#include "online/Ctrl_LobbysPruebas.h"

#include "engine/Random.h"
#include "online/BenchConsole.h"
#include "online/Ctrl_Lobby.h"
#include "online/OnlineCall.h"
#include "platform/EncryptedPrefs.h"
#include "platform/online/UnavailableOnline.h"

using platform::Lobby;
using platform::Unit;

namespace {

platform::OnlineServices& Services() { return platform::CurrentOnlineServices(); }

// A lobby-service failure ends the operation with one line; anything else goes on up.
void ReportLobbyError(const OnlineException& e) {
    // Runs inside the caller's catch block, so this throw leaves that handler and the sequence
    // with it.
    if (!e.IsLobbyError()) throw e;
    BenchConsole::Line("Error: " + std::string(e.what()), true);
}

}  // namespace

eng::Sequence Ctrl_LobbysPruebas::Inicializacion() {
    try {
        OnlineCall<Unit> init([](auto done) { Services().Initialize(std::move(done)); });
        // Sign-in starts only after initialization has completed; a failure here skips it and goes
        // to the catch below.
        co_await init;
        platform::IAuthenticationService& auth = Services().Authentication();
        if (auth.IsSignedIn()) co_return;   // a later visit keeps the run's sign-in and its one handler
        // Added before the sign-in starts so that it is in place when that sign-in completes. It
        // holds a reference to the authentication service, which must therefore outlive the
        // handler.
        auth.AddSignedInHandler([&auth] { BenchConsole::Line("Signed in " + auth.PlayerId()); });
        OnlineCall<Unit> signIn([&auth](auto done) { auth.SignInAnonymously(std::move(done)); });
        co_await signIn;
    } catch (const OnlineException& e) {
        // The scene stays usable: later operations fail with their own line.
        BenchConsole::Line("Sign-in failed: " + std::string(e.what()), true);
    }
}

platform::Player Ctrl_LobbysPruebas::GetPlayer() {
    const int suffix = eng::Random::Range(100, 999);
    // The numbered name is only the fallback for a missing "nombre"; a suffix of 417 gives
    // "Name417". It is not stored here, so without a saved name each call draws a new one.
    const std::string name = platform::SecurePrefs().GetString("nombre", "Name" + std::to_string(suffix));
    platform::Player player;
    // The key has to match the one Ctrl_Lobby looks up, or the player's row shows "?".
    player.data["PlayerName"] = platform::DataObject{platform::Visibility::Member, name, {}};
    return player;
}

platform::QueryLobbiesOptions Ctrl_LobbysPruebas::OpenLobbiesQuery() {
    platform::QueryLobbiesOptions query;
    query.count = 10;
    // Full lobbies are filtered out: a lobby with 0 free slots fails the test, one with 1 passes.
    query.filters.push_back({platform::LobbyField::AvailableSlots, platform::FilterOp::Gt, "0"});
    // JoinLobby takes the first result, so this order decides which lobby it joins.
    query.order.push_back({platform::LobbyField::Created, false});
    return query;
}

eng::Sequence Ctrl_LobbysPruebas::ClickCreateLobby() {
    platform::CreateLobbyOptions options;
    options.isPrivate = false;
    options.player = GetPlayer();
    // "0" means not started. Members poll this key and treat a different value as the relay code.
    options.data[KEY_START_GAME] = platform::DataObject{platform::Visibility::Member, "0", {}};
    try {
        // Capturing the options by reference works because they are locals of the sequence and
        // live on while it is suspended.
        OnlineCall<Lobby> create([&](auto done) {
            Services().Lobbies().CreateLobby(kLobbyName, kMaxPlayers, options, std::move(done));
        });
        Lobby lobby = co_await create;
        BenchConsole::Line("Created Lobby " + lobby.name + " " + std::to_string(lobby.maxPlayers) + " " + lobby.lobbyCode);
        if (vLobby) vLobby->SetLobby(lobby);
    } catch (const OnlineException& e) {
        ReportLobbyError(e);
    }
}

eng::Sequence Ctrl_LobbysPruebas::ClickListLobbys() {
    const platform::QueryLobbiesOptions query = OpenLobbiesQuery();
    try {
        OnlineCall<std::vector<Lobby>> list([&](auto done) { Services().Lobbies().QueryLobbies(query, std::move(done)); });
        std::vector<Lobby> found = co_await list;
        BenchConsole::Line("Lobbys found " + std::to_string(found.size()));
        for (const Lobby& l : found) BenchConsole::Line("<Lobby-> " + l.name + " " + std::to_string(l.availableSlots));
    } catch (const OnlineException& e) {
        ReportLobbyError(e);
    }
}

eng::Sequence Ctrl_LobbysPruebas::JoinLobby() {
    const platform::QueryLobbiesOptions query = OpenLobbiesQuery();
    try {
        OnlineCall<std::vector<Lobby>> list([&](auto done) { Services().Lobbies().QueryLobbies(query, std::move(done)); });
        std::vector<Lobby> found = co_await list;
        // With no open lobby the sequence ends without a console line and the panel stays as it
        // was.
        if (found.empty()) co_return;
        platform::JoinLobbyOptions options{GetPlayer()};
        const std::string id = found.front().id;
        OnlineCall<Lobby> join([&](auto done) { Services().Lobbies().JoinLobbyById(id, options, std::move(done)); });
        Lobby joined = co_await join;
        if (vLobby) vLobby->SetLobby(joined);
    } catch (const OnlineException& e) {
        ReportLobbyError(e);
    }
}

eng::Sequence Ctrl_LobbysPruebas::QuickJoinLobby() {
    platform::QuickJoinLobbyOptions options;
    options.player = GetPlayer();
    try {
        // No query is run first: the service picks the lobby, and the options carry only the
        // player.
        OnlineCall<Lobby> join([&](auto done) { Services().Lobbies().QuickJoinLobby(options, std::move(done)); });
        Lobby joined = co_await join;
        if (vLobby) vLobby->SetLobby(joined);
    } catch (const OnlineException& e) {
        ReportLobbyError(e);
    }
}

void Ctrl_LobbysPruebas::JoinedLobby(const Lobby& lobby) {
    if (vLobby) vLobby->SetLobby(lobby);
}
