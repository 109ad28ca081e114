/*
 * Runs sign-in, lobbies and a relay in memory, inside the process. One backend holds the sessions,
 * lobbies and allocations; each device reaches it through a services object that keeps the token
 * and hands answers to the engine scheduler. Requests that carry a token pass through Authorize
 * first, which also drops expired records. To connect, a host creates an allocation, fetches its
 * join code and starts a transport; a client trades the code for the same allocation and starts
 * its own. From then on the linked transports pass packets directly to each other.
 */
#include "platform/online/FakeOnline.h"

#include "platform/online/RelayProtocol.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>

namespace platform {

namespace {

namespace relay = platform::relay;

// 32 characters, so a 6-character lobby code has 32^6, about 1.07 billion, possible values.
constexpr const char* kCodeAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";   // no 0/O, 1/I
constexpr const char* kIdAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";

// randombytes_uniform picks each index below n without the bias a plain modulo would give.
// libsodium has to be initialised before its random functions are used, hence EnsureSodium first.
std::string RandomText(const char* alphabet, std::size_t length) {
    relay::EnsureSodium();
    const auto n = static_cast<std::uint32_t>(std::char_traits<char>::length(alphabet));
    std::string out(length, ' ');
    for (auto& c : out) c = alphabet[randombytes_uniform(n)];
    return out;
}

std::vector<std::uint8_t> RandomBytes(std::size_t n) {
    relay::EnsureSodium();
    std::vector<std::uint8_t> out(n);
    randombytes_buf(out.data(), n);
    return out;
}

bool IsNumericField(LobbyField f) { return f != LobbyField::Name; }

// Numbers are compared as double so that one comparison serves both int and 64-bit fields;
// millisecond timestamps stay exact up to 2^53. The Name branch only completes the switch, since
// callers test IsNumericField first.
double NumericValue(const Lobby& l, LobbyField f) {
    switch (f) {
        case LobbyField::AvailableSlots: return l.availableSlots;
        case LobbyField::MaxPlayers: return l.maxPlayers;
        case LobbyField::Created: return static_cast<double>(l.createdMs);
        case LobbyField::LastUpdated: return static_cast<double>(l.lastUpdatedMs);
        case LobbyField::Name: return 0;
    }
    return 0;
}

// Used for numbers and for names. Names compare by character code, so "Zoo" sorts before "apple".
template <class V>
bool Compare(const V& a, FilterOp op, const V& b) {
    switch (op) {
        case FilterOp::Eq: return a == b;
        case FilterOp::Ne: return a != b;
        case FilterOp::Lt: return a < b;
        case FilterOp::Le: return a <= b;
        case FilterOp::Gt: return a > b;
        case FilterOp::Ge: return a >= b;
    }
    return false;
}

// The whole text must be consumed: "12.5" passes, while "12abc", " 12" and an empty string fail.
// from_chars ignores the locale, so the decimal separator is a point everywhere.
bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// Every filter holds; false with `bad` set when a filter value is not a number.
bool Matches(const Lobby& l, const std::vector<QueryFilter>& filters, bool& bad) {
    // Filters are joined by AND and an empty list matches everything. `bad` is only ever set,
    // never cleared, so the caller must pass it in as false. For example, AvailableSlots Ge "2"
    // holds for a lobby with 3 free slots because the field stands on the left: 3 >= 2.
    for (const auto& f : filters) {
        if (IsNumericField(f.field)) {
            double v = 0;
            if (!ParseNumber(f.value, v)) {
                bad = true;
                return false;
            }
            if (!Compare(NumericValue(l, f.field), f.op, v)) return false;
        } else if (!Compare(l.name, f.op, f.value)) {
            return false;
        }
    }
    return true;
}

// What `privileged` means depends on the data: for lobby data it is the host, for player data it
// is that player. A host therefore does not see the Private data of other players.
bool Visible(Visibility v, bool member, bool privileged) {
    return v == Visibility::Public || (v == Visibility::Member && member) || (v == Visibility::Private && privileged);
}

}  // namespace

// ---- the service ---------------------------------------------------------

FakeOnlineBackend::FakeOnlineBackend(FakeOnlineSettings settings) : settings_(settings) {}

// Microseconds from the engine clock. Heartbeats, token expiry and allocation age are all measured
// on this scale, while the timestamps shown in a lobby use NowUtcMs.
std::int64_t FakeOnlineBackend::NowUs() const { return eng::Engine::Get().clock().realTime(); }

std::int64_t FakeOnlineBackend::NowUtcMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(eng::Engine::Get().clock().UtcNow().time_since_epoch()).count() +
           NowUs() / 1000;   // strictly increasing with the virtual clock, even when UTC stands still
}

OnlineError FakeOnlineBackend::Fail(OnlineService service, OnlineErrorCode code, std::string message) {
    return OnlineError{service, code, std::move(message)};
}

// Callers record after Authorize succeeds but before they check arguments, so a call refused for a
// bad name is counted and one with an expired token is not.
void FakeOnlineBackend::Record(const std::string& op, const std::string& playerId, const std::string& lobbyId) {
    calls_.push_back({op, playerId, lobbyId});
}

int FakeOnlineBackend::CountCalls(const std::string& op) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const CallRecord& c) { return c.op == op; }));
}

// Lazy expiry: nothing is removed by a timer, only when a request or a lookup calls this. Erase
// returns the next iterator, which keeps the loops valid while they remove entries.
void FakeOnlineBackend::Sweep() {
    const std::int64_t now = NowUs();
    // Seconds become microseconds: 30 s gives 30,000,000. A lobby whose last heartbeat is exactly
    // that old is kept; one microsecond more and it is erased.
    const auto lobbyLife = static_cast<std::int64_t>(settings_.lobbyLifetimeSeconds * 1e6);
    for (auto it = lobbies_.begin(); it != lobbies_.end();)
        it = now - it->second.lastHeartbeatUs > lobbyLife ? lobbies_.erase(it) : std::next(it);
    const auto idle = static_cast<std::int64_t>(settings_.allocationIdleSeconds * 1e6);
    // Only allocations that never had a host age out here. Once a host has attached, the
    // allocation lives until RelayDetach removes it with that host.
    for (auto it = allocations_.begin(); it != allocations_.end();)
        it = (!it->second.hostSeen && now - it->second.createdUs > idle) ? allocations_.erase(it) : std::next(it);
    // The bound is inclusive, unlike the two above, so a token is gone at the very instant it
    // expires.
    for (auto it = sessions_.begin(); it != sessions_.end();)
        it = now >= it->second.expiresUs ? sessions_.erase(it) : std::next(it);
}

// Turns a token into a player id, and is the gate for every lobby and allocation request. The
// sweep comes before the lookup, so an expired session is simply not found and gives the same
// Unauthorized error as an unknown token. A lobby may also vanish in this sweep, just before the
// caller looks for it.
OnlineResult<std::string> FakeOnlineBackend::Authorize(OnlineService service, const std::string& token) {
    if (!reachable_) return Fail(service, OnlineErrorCode::Unreachable, "the online service does not answer");
    Sweep();
    if (token.empty()) return Fail(service, OnlineErrorCode::Unauthorized, "no session token");
    auto it = sessions_.find(token);
    if (it == sessions_.end()) return Fail(service, OnlineErrorCode::Unauthorized, "session token not valid or expired");
    return it->second.playerId;
}

void FakeOnlineBackend::ExpireToken(const std::string& token) {
    auto it = sessions_.find(token);
    // The entry stays until the next sweep, which removes it because that test is now >=
    // expiresUs. The clock does not need to advance first.
    if (it != sessions_.end()) it->second.expiresUs = NowUs();
}

// Each call makes a new player id, so signing in again on the same device gives a different
// player. Earlier sessions stay valid until their own expiry.
OnlineResult<SignInTicket> FakeOnlineBackend::SignIn() {
    if (!reachable_)
        return Fail(OnlineService::Authentication, OnlineErrorCode::Unreachable, "the online service does not answer");
    Sweep();
    SignInTicket ticket{RandomText(kIdAlphabet, 20), {}};
    ticket.token = relay::ToHex(RandomBytes(32));
    sessions_[ticket.token] = {ticket.playerId, NowUs() + static_cast<std::int64_t>(settings_.tokenLifetimeSeconds * 1e6)};
    Record("signin", ticket.playerId);
    return ticket;
}

// Builds the copy of a lobby that one player may see; the stored lobby is not touched. An outsider
// gets Public data only and no lobby code, a member also gets Member data, and the host gets the
// lobby's Private data too. Replies to clients should go through here rather than return the
// stored lobby.
Lobby FakeOnlineBackend::ViewFor(const Lobby& lobby, const std::string& playerId) const {
    Lobby view = lobby;
    const bool member = std::any_of(lobby.players.begin(), lobby.players.end(),
                                    [&](const Player& p) { return p.id == playerId; });
    const bool host = lobby.hostId == playerId;
    std::erase_if(view.data, [&](const auto& kv) { return !Visible(kv.second.visibility, member, host); });
    if (!member) view.lobbyCode.clear();
    // Player entries themselves remain, even for outsiders; only their data is thinned out.
    for (auto& p : view.players)
        std::erase_if(p.data, [&](const auto& kv) { return !Visible(kv.second.visibility, member, p.id == playerId); });
    return view;
}

// Adds without checking capacity, lock or duplicates, so callers must do that first. The id and
// join time given in `player` are overwritten by the service's own values.
Lobby& FakeOnlineBackend::AddPlayer(StoredLobby& stored, const std::string& playerId, const Player& player) {
    Lobby& l = stored.lobby;
    Player p = player;
    p.id = playerId;
    p.joinedMs = NowUtcMs();
    // Appending keeps the list in join order, which RemovePlayer relies on when it picks a new
    // host.
    l.players.push_back(std::move(p));
    // Derived from the list rather than counted down: 4 places with 2 players gives 2. Each change
    // to the players or to maxPlayers has to recompute it.
    l.availableSlots = l.maxPlayers - static_cast<int>(l.players.size());
    l.lastUpdatedMs = NowUtcMs();
    return l;
}

void FakeOnlineBackend::DeleteLobby(const std::string& lobbyId) { lobbies_.erase(lobbyId); }

OnlineResult<Lobby> FakeOnlineBackend::CreateLobby(const std::string& token, const std::string& name, int maxPlayers,
                                                   const CreateLobbyOptions& options) {
    auto who = Authorize(OnlineService::Lobby, token);
    if (!who.ok()) return who.error();
    const std::string& me = who.value();
    Record("create", me);
    // size() counts bytes, so a name with multi-byte UTF-8 characters reaches the limit with fewer
    // than 100 letters.
    if (name.empty() || name.size() > 100)
        return Fail(OnlineService::Lobby, OnlineErrorCode::InvalidArgument, "lobby name must be 1 to 100 characters");
    if (maxPlayers < 1 || maxPlayers > 100)
        return Fail(OnlineService::Lobby, OnlineErrorCode::InvalidArgument, "maximum players must be 1 to 100");
    StoredLobby stored;
    Lobby& l = stored.lobby;
    do l.id = RandomText(kIdAlphabet, 22);
    while (lobbies_.count(l.id));
    l.name = name;
    l.lobbyCode = RandomText(kCodeAlphabet, 6);
    l.maxPlayers = maxPlayers;
    l.isPrivate = options.isPrivate;
    l.isLocked = options.isLocked;
    l.hostId = me;
    l.data = options.data;
    l.createdMs = NowUtcMs();
    stored.lastHeartbeatUs = NowUs();
    // The creator is added directly, not through a join, so a lobby can be created locked.
    // maxPlayers is at least 1 here, so there is room.
    AddPlayer(stored, me, options.player);
    // std::move is only a cast, so l.id is still intact when it serves as the key; the contents
    // move in the assignment that follows. After this line use `slot`, because `l` refers to the
    // moved-from local.
    auto& slot = lobbies_[l.id] = std::move(stored);
    return ViewFor(slot.lobby, me);
}

OnlineResult<std::vector<Lobby>> FakeOnlineBackend::QueryLobbies(const std::string& token,
                                                                 const QueryLobbiesOptions& options) {
    auto who = Authorize(OnlineService::Lobby, token);
    if (!who.ok()) return who.error();
    Record("query", who.value());
    if (options.count < 1 || options.count > 100)
        return Fail(OnlineService::Lobby, OnlineErrorCode::InvalidArgument, "result count must be 1 to 100");
    // Pointers avoid copying lobbies that sorting and the count limit may discard; the copies are
    // made by ViewFor at the end.
    std::vector<const Lobby*> found;
    for (const auto& [id, stored] : lobbies_) {
        bool bad = false;
        // Private lobbies are hidden from the list; locked and full ones still appear unless a
        // filter excludes them.
        if (!stored.lobby.isPrivate && Matches(stored.lobby, options.filters, bad)) found.push_back(&stored.lobby);
        if (bad) return Fail(OnlineService::Lobby, OnlineErrorCode::InvalidArgument, "a filter value is not a number");
    }
    // The first sort key that differs decides, and the id breaks full ties so that the result does
    // not depend on storage order. With slots descending, then name ascending, (1, "c"), (3, "b"),
    // (3, "a") comes out as a, b, c.
    std::stable_sort(found.begin(), found.end(), [&](const Lobby* a, const Lobby* b) {
        for (const auto& o : options.order) {
            if (IsNumericField(o.field)) {
                const double x = NumericValue(*a, o.field), y = NumericValue(*b, o.field);
                if (x != y) return o.ascending ? x < y : x > y;
            } else if (a->name != b->name) {
                return o.ascending ? a->name < b->name : a->name > b->name;
            }
        }
        return a->id < b->id;
    });
    std::vector<Lobby> out;
    for (const Lobby* l : found) {
        // The limit applies after sorting, so the caller gets the first `count` lobbies of the
        // requested order.
        if (static_cast<int>(out.size()) == options.count) break;
        out.push_back(ViewFor(*l, who.value()));
    }
    return out;
}

// isPrivate is not consulted: a private lobby is left out of queries and quick joins, but a player
// who knows its id can join.
OnlineResult<Lobby> FakeOnlineBackend::JoinLobbyById(const std::string& token, const std::string& lobbyId,
                                                     const JoinLobbyOptions& options) {
    auto who = Authorize(OnlineService::Lobby, token);
    if (!who.ok()) return who.error();
    const std::string& me = who.value();
    Record("join", me, lobbyId);
    auto it = lobbies_.find(lobbyId);
    if (it == lobbies_.end()) return Fail(OnlineService::Lobby, OnlineErrorCode::NotFound, "no such lobby");
    Lobby& l = it->second.lobby;
    // A player already inside gets the current view before the lock and capacity checks. A
    // repeated join therefore succeeds on a full or locked lobby and adds no second entry; its
    // options are ignored.
    for (const auto& p : l.players)
        if (p.id == me) return ViewFor(l, me);
    if (l.isLocked) return Fail(OnlineService::Lobby, OnlineErrorCode::Forbidden, "the lobby is locked");
    if (l.availableSlots <= 0) return Fail(OnlineService::Lobby, OnlineErrorCode::LobbyFull, "the lobby is full");
    return ViewFor(AddPlayer(it->second, me, options.player), me);
}

// Joins the oldest open lobby that matches, with the smaller id deciding equal creation times.
// Given "b" and "a" both created at 1000 and "c" at 2000, it takes "a". All candidates are
// examined before anyone is added, so a filter error changes nothing.
OnlineResult<Lobby> FakeOnlineBackend::QuickJoinLobby(const std::string& token, const QuickJoinLobbyOptions& options) {
    auto who = Authorize(OnlineService::Lobby, token);
    if (!who.ok()) return who.error();
    const std::string& me = who.value();
    Record("quickjoin", me);
    StoredLobby* best = nullptr;
    for (auto& [id, stored] : lobbies_) {
        const Lobby& l = stored.lobby;
        bool bad = false;
        // Lobbies the player is already in are passed over; otherwise AddPlayer would enter the
        // same id twice.
        const bool open = !l.isPrivate && !l.isLocked && l.availableSlots > 0 &&
                          std::none_of(l.players.begin(), l.players.end(), [&](const Player& p) { return p.id == me; });
        if (open && Matches(l, options.filters, bad) &&
            (!best || l.createdMs < best->lobby.createdMs ||
             (l.createdMs == best->lobby.createdMs && l.id < best->lobby.id)))
            best = &stored;
        if (bad) return Fail(OnlineService::Lobby, OnlineErrorCode::InvalidArgument, "a filter value is not a number");
    }
    if (!best) return Fail(OnlineService::Lobby, OnlineErrorCode::NoOpenLobby, "no open lobby to join");
    return ViewFor(AddPlayer(*best, me, options.player), me);
}

// Common check for operations on a lobby one belongs to; callers run Authorize first and pass the
// id it returned. The result points into lobbies_, so it must not be used after that lobby is
// removed.
OnlineResult<FakeOnlineBackend::StoredLobby*> FakeOnlineBackend::MemberLobby(const std::string& playerId,
                                                                               const std::string& lobbyId, bool hostOnly) {
    auto it = lobbies_.find(lobbyId);
    if (it == lobbies_.end()) return Fail(OnlineService::Lobby, OnlineErrorCode::NotFound, "no such lobby");
    const Lobby& l = it->second.lobby;
    const bool member = std::any_of(l.players.begin(), l.players.end(), [&](const Player& p) { return p.id == playerId; });
    if (!member) return Fail(OnlineService::Lobby, OnlineErrorCode::Forbidden, "not a member of the lobby");
    if (hostOnly && l.hostId != playerId)
        return Fail(OnlineService::Lobby, OnlineErrorCode::Forbidden, "only the host may do this");
    return &it->second;
}

OnlineResult<Lobby> FakeOnlineBackend::GetLobby(const std::string& token, const std::string& lobbyId) {
    auto who = Authorize(OnlineService::Lobby, token);
    if (!who.ok()) return who.error();
    Record("get", who.value(), lobbyId);
    auto stored = MemberLobby(who.value(), lobbyId, false);
    if (!stored.ok()) return stored.error();
    return ViewFor(stored.value()->lobby, who.value());
}

// Only this call and the creation of the lobby set lastHeartbeatUs. Joins, reads and updates do
// not prolong its life, so the host has to keep calling.
OnlineResult<Unit> FakeOnlineBackend::SendHeartbeat(const std::string& token, const std::string& lobbyId) {
    auto who = Authorize(OnlineService::Lobby, token);
    if (!who.ok()) return who.error();
    Record("heartbeat", who.value(), lobbyId);
    auto stored = MemberLobby(who.value(), lobbyId, true);
    if (!stored.ok()) return stored.error();
    stored.value()->lastHeartbeatUs = NowUs();
    return Unit{};
}

OnlineResult<Lobby> FakeOnlineBackend::UpdateLobby(const std::string& token, const std::string& lobbyId,
                                                   const UpdateLobbyOptions& options) {
    auto who = Authorize(OnlineService::Lobby, token);
    if (!who.ok()) return who.error();
    Record("update", who.value(), lobbyId);
    auto stored = MemberLobby(who.value(), lobbyId, true);
    if (!stored.ok()) return stored.error();
    Lobby& l = stored.value()->lobby;
    // Both checks come before the first assignment, so a refused update leaves the lobby as it
    // was. With 5 players present, a new maximum of 4 is refused and 5 is accepted.
    if (options.maxPlayers && (*options.maxPlayers < static_cast<int>(l.players.size()) || *options.maxPlayers > 100))
        return Fail(OnlineService::Lobby, OnlineErrorCode::InvalidArgument, "maximum players out of range");
    if (options.hostId && std::none_of(l.players.begin(), l.players.end(),
                                       [&](const Player& p) { return p.id == *options.hostId; }))
        return Fail(OnlineService::Lobby, OnlineErrorCode::InvalidArgument, "the new host is not a member");
    if (options.name) l.name = *options.name;
    if (options.maxPlayers) l.maxPlayers = *options.maxPlayers;
    if (options.isPrivate) l.isPrivate = *options.isPrivate;
    if (options.isLocked) l.isLocked = *options.isLocked;
    if (options.hostId) l.hostId = *options.hostId;
    // Data is merged: given keys are added or replaced, and keys not mentioned keep their value.
    for (const auto& [key, value] : options.data) l.data[key] = value;
    l.availableSlots = l.maxPlayers - static_cast<int>(l.players.size());
    l.lastUpdatedMs = NowUtcMs();
    // The view is made after the change, so a host who has just handed the role over no longer
    // gets the Private lobby data.
    return ViewFor(l, who.value());
}

OnlineResult<Lobby> FakeOnlineBackend::UpdatePlayer(const std::string& token, const std::string& lobbyId,
                                                    const std::string& playerId, const UpdatePlayerOptions& options) {
    auto who = Authorize(OnlineService::Lobby, token);
    if (!who.ok()) return who.error();
    Record("updateplayer", who.value(), lobbyId);
    // The third argument demands the host only when the target is someone else: players edit
    // themselves, the host may edit anyone.
    auto stored = MemberLobby(who.value(), lobbyId, playerId != who.value());
    if (!stored.ok()) return stored.error();
    Lobby& l = stored.value()->lobby;
    auto p = std::find_if(l.players.begin(), l.players.end(), [&](const Player& x) { return x.id == playerId; });
    if (p == l.players.end()) return Fail(OnlineService::Lobby, OnlineErrorCode::NotFound, "no such player in the lobby");
    for (const auto& [key, value] : options.data) p->data[key] = value;
    l.lastUpdatedMs = NowUtcMs();
    return ViewFor(l, who.value());
}

OnlineResult<Unit> FakeOnlineBackend::RemovePlayer(const std::string& token, const std::string& lobbyId,
                                                   const std::string& playerId) {
    auto who = Authorize(OnlineService::Lobby, token);
    if (!who.ok()) return who.error();
    Record("remove", who.value(), lobbyId);
    // Same rule as UpdatePlayer: a player may leave, and the host may remove others.
    auto stored = MemberLobby(who.value(), lobbyId, playerId != who.value());
    if (!stored.ok()) return stored.error();
    Lobby& l = stored.value()->lobby;
    auto p = std::find_if(l.players.begin(), l.players.end(), [&](const Player& x) { return x.id == playerId; });
    if (p == l.players.end()) return Fail(OnlineService::Lobby, OnlineErrorCode::NotFound, "no such player in the lobby");
    l.players.erase(p);
    // An empty lobby is deleted at once. `l` is dangling after DeleteLobby, and the host choice
    // below needs at least one player, so this branch has to return.
    if (l.players.empty()) {
        DeleteLobby(lobbyId);
        return Unit{};
    }
    // If A, B and C joined in that order and host A leaves, B becomes host. The heartbeat time is
    // not renewed, so B must send the next one within the time that is left.
    if (l.hostId == playerId) l.hostId = l.players.front().id;   // the next one in join order
    l.availableSlots = l.maxPlayers - static_cast<int>(l.players.size());
    l.lastUpdatedMs = NowUtcMs();
    return Unit{};
}

// Needs no token and returns the stored lobby with all its data, not a player's view. The pointer
// lasts only as long as the lobby, which a later sweep may erase.
const Lobby* FakeOnlineBackend::PeekLobby(const std::string& lobbyId) {
    Sweep();
    auto it = lobbies_.find(lobbyId);
    return it == lobbies_.end() ? nullptr : &it->second.lobby;
}

std::size_t FakeOnlineBackend::lobbyCount() {
    Sweep();
    return lobbies_.size();
}

OnlineResult<Allocation> FakeOnlineBackend::CreateAllocation(const std::string& token, int maxConnections,
                                                             const std::string& region) {
    auto who = Authorize(OnlineService::Relay, token);
    if (!who.ok()) return who.error();
    Record("allocate", who.value());
    // The limit counts clients and not the host, so 10 connections allow 11 devices.
    if (maxConnections < 1 || maxConnections > 10)
        return Fail(OnlineService::Relay, OnlineErrorCode::InvalidArgument, "maximum connections must be 1 to 10");
    std::string id;
    do id = RandomText("0123456789abcdef", 32);
    while (allocations_.count(id));
    StoredAllocation& a = allocations_[id];
    a.ownerId = who.value();
    a.maxConnections = maxConnections;
    // The key is kept because JoinAllocation hands the same one to clients, which gives both ends
    // a shared key.
    a.key = RandomBytes(32);
    a.createdUs = NowUs();
    Allocation out;
    out.allocationId = id;
    out.region = region.empty() ? "local" : region;
    out.maxConnections = maxConnections;
    // The port stays 0 because nothing here opens a socket; transports find each other through the
    // allocation id.
    out.endpoint = {"127.0.0.1", 0};
    out.connectionData = RandomBytes(16);
    out.key = a.key;
    return out;
}

OnlineResult<std::string> FakeOnlineBackend::GetJoinCode(const std::string& token, const std::string& allocationId) {
    auto who = Authorize(OnlineService::Relay, token);
    if (!who.ok()) return who.error();
    Record("joincode", who.value());
    auto it = allocations_.find(allocationId);
    if (it == allocations_.end()) return Fail(OnlineService::Relay, OnlineErrorCode::NotFound, "no such allocation");
    if (it->second.ownerId != who.value())
        return Fail(OnlineService::Relay, OnlineErrorCode::Forbidden, "not the owner of the allocation");
    // The code is made on the first request and returned unchanged afterwards, so the host can ask
    // again without invalidating a code it has already passed on.
    if (it->second.joinCode.empty()) {
        std::string code;
        auto taken = [&](const std::string& c) {
            return std::any_of(allocations_.begin(), allocations_.end(), [&](const auto& kv) { return kv.second.joinCode == c; });
        };
        do code = RandomText(kCodeAlphabet, 8);
        while (taken(code));
        it->second.joinCode = code;
    }
    return it->second.joinCode;
}

OnlineResult<platform::JoinAllocation> FakeOnlineBackend::JoinAllocation(const std::string& token, const std::string& joinCode) {
    auto who = Authorize(OnlineService::Relay, token);
    if (!who.ok()) return who.error();
    Record("joinallocation", who.value());
    for (const auto& [id, a] : allocations_) {
        // An allocation has no code until its owner asks for one. Skipping those keeps an empty
        // argument from matching them.
        if (a.joinCode.empty() || a.joinCode != joinCode) continue;
        // This reserves no place. Capacity is checked in RelayAttachClient, so a client can hold
        // this result and still be refused.
        platform::JoinAllocation out;
        out.allocationId = id;
        out.region = "local";
        out.endpoint = {"127.0.0.1", 0};
        out.connectionData = RandomBytes(16);
        out.key = a.key;
        return out;
    }
    return Fail(OnlineService::Relay, OnlineErrorCode::NotFound, "join code not valid or expired");
}

// ---- the relay -----------------------------------------------------------

bool FakeOnlineBackend::RelayAttachHost(const std::string& allocationId, FakeTransport* host) {
    if (!reachable_) return false;
    Sweep();
    auto it = allocations_.find(allocationId);
    // An allocation takes one host; a second attempt fails while the first is attached.
    if (it == allocations_.end() || it->second.host) return false;
    it->second.host = host;
    // Exempts the allocation from the idle sweep for the rest of its life.
    it->second.hostSeen = true;
    return true;
}

// Returns the id under which the host knows the client, or 0 when it is refused: service
// unreachable, no such allocation, no host yet, or no free place.
PeerId FakeOnlineBackend::RelayAttachClient(const std::string& allocationId, FakeTransport* client) {
    if (!reachable_) return 0;
    Sweep();
    auto it = allocations_.find(allocationId);
    if (it == allocations_.end() || !it->second.host ||
        static_cast<int>(it->second.clients.size()) >= it->second.maxConnections)
        return 0;
    StoredAllocation& a = it->second;
    // Ids are handed out in sequence and not reused, so a late event for a departed client cannot
    // be mistaken for a new one.
    const PeerId id = a.nextPeer++;
    a.clients.insert(client);
    // Each side stores the other under its own id: the host uses `id`, the client uses
    // kServerPeer. Both links exist before Connected is delivered, so either side can answer the
    // event with Send.
    a.host->LinkPeer(id, client);
    client->LinkPeer(kServerPeer, a.host);
    client->SetIdAtHost(id);
    a.host->Deliver({TransportEventType::Connected, id, {}, {}});
    client->Deliver({TransportEventType::Connected, kServerPeer, {}, {}});
    return id;
}

// A leaving host ends the allocation for everyone, while a leaving client frees its place. A
// transport that is no longer attached matches nothing, so a second detach does no harm.
// reachable_ is not tested, so cleanup works during a simulated outage too.
void FakeOnlineBackend::RelayDetach(FakeTransport* transport) {
    for (auto it = allocations_.begin(); it != allocations_.end(); ++it) {
        StoredAllocation& a = it->second;
        if (a.host == transport) {
            for (FakeTransport* c : a.clients) c->UnlinkPeer(transport, "the host left");
            allocations_.erase(it);   // the join code dies with the allocation
            return;
        }
        if (a.clients.erase(transport)) {
            if (a.host) a.host->UnlinkPeer(transport, "the client left");
            return;
        }
    }
}

FakeTransport* FakeOnlineBackend::RelayHostOf(const std::string& allocationId) {
    auto it = allocations_.find(allocationId);
    return it == allocations_.end() ? nullptr : it->second.host;
}

// ---- one device's client -------------------------------------------------

FakeOnlineServices::FakeOnlineServices(std::shared_ptr<FakeOnlineBackend> backend) : backend_(std::move(backend)) {}

// The backend has already acted when this runs; only the answer is deferred through the scheduler.
// Without a callback the result is dropped, but the change in the backend remains.
template <class T>
void FakeOnlineServices::Complete(OnlineDone<T> done, OnlineResult<T> result) {
    if (!done) return;
    eng::Engine::Get().scheduler().Post(
        [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); });
}

void FakeOnlineServices::Initialize(OnlineDone<Unit> done) {
    initialized_ = true;
    // The type is spelled out because Unit{} is not an OnlineResult and template deduction would
    // not apply the conversion.
    Complete<Unit>(std::move(done), Unit{});
}

void FakeOnlineServices::SignInAnonymously(OnlineDone<Unit> done) {
    auto ticket = backend_->SignIn();
    if (!ticket.ok()) return Complete<Unit>(std::move(done), ticket.error());
    // The token is stored inside the posted task, so requests made before it runs still use the
    // old token_. Handlers run before `done`, and both find the new identity in place.
    eng::Engine::Get().scheduler().Post([this, ticket = ticket.value(), done = std::move(done)]() mutable {
        token_ = ticket.token;
        playerId_ = ticket.playerId;
        for (auto& handler : signedInHandlers_) handler();
        if (done) done(Unit{});
    });
}

// Like the methods below, this calls the backend immediately with the token of the moment and
// defers only the reply. Two calls in a row therefore take effect in the order they were made.
void FakeOnlineServices::CreateLobby(const std::string& name, int maxPlayers, const CreateLobbyOptions& options,
                                     OnlineDone<Lobby> done) {
    Complete(std::move(done), backend_->CreateLobby(token_, name, maxPlayers, options));
}
void FakeOnlineServices::QueryLobbies(const QueryLobbiesOptions& options, OnlineDone<std::vector<Lobby>> done) {
    Complete(std::move(done), backend_->QueryLobbies(token_, options));
}
void FakeOnlineServices::JoinLobbyById(const std::string& lobbyId, const JoinLobbyOptions& options,
                                       OnlineDone<Lobby> done) {
    Complete(std::move(done), backend_->JoinLobbyById(token_, lobbyId, options));
}
void FakeOnlineServices::QuickJoinLobby(const QuickJoinLobbyOptions& options, OnlineDone<Lobby> done) {
    Complete(std::move(done), backend_->QuickJoinLobby(token_, options));
}
void FakeOnlineServices::GetLobby(const std::string& lobbyId, OnlineDone<Lobby> done) {
    Complete(std::move(done), backend_->GetLobby(token_, lobbyId));
}
void FakeOnlineServices::SendHeartbeatPing(const std::string& lobbyId, OnlineDone<Unit> done) {
    Complete(std::move(done), backend_->SendHeartbeat(token_, lobbyId));
}
void FakeOnlineServices::UpdateLobby(const std::string& lobbyId, const UpdateLobbyOptions& options,
                                     OnlineDone<Lobby> done) {
    Complete(std::move(done), backend_->UpdateLobby(token_, lobbyId, options));
}
void FakeOnlineServices::UpdatePlayer(const std::string& lobbyId, const std::string& playerId,
                                      const UpdatePlayerOptions& options, OnlineDone<Lobby> done) {
    Complete(std::move(done), backend_->UpdatePlayer(token_, lobbyId, playerId, options));
}
void FakeOnlineServices::RemovePlayer(const std::string& lobbyId, const std::string& playerId, OnlineDone<Unit> done) {
    Complete(std::move(done), backend_->RemovePlayer(token_, lobbyId, playerId));
}
void FakeOnlineServices::CreateAllocation(int maxConnections, const std::string& region, OnlineDone<Allocation> done) {
    Complete(std::move(done), backend_->CreateAllocation(token_, maxConnections, region));
}
void FakeOnlineServices::GetJoinCode(const std::string& allocationId, OnlineDone<std::string> done) {
    Complete(std::move(done), backend_->GetJoinCode(token_, allocationId));
}
void FakeOnlineServices::JoinAllocation(const std::string& joinCode, OnlineDone<platform::JoinAllocation> done) {
    Complete(std::move(done), backend_->JoinAllocation(token_, joinCode));
}

// Transports can meet only through the same backend, so devices that are to connect must share
// one.
std::unique_ptr<ITransport> FakeOnlineServices::CreateTransport() { return std::make_unique<FakeTransport>(backend_); }

// ---- the transport -------------------------------------------------------

FakeTransport::FakeTransport(std::shared_ptr<FakeOnlineBackend> backend) : backend_(std::move(backend)) {}

// The relay and the linked peers hold raw pointers to this object; Shutdown removes them before it
// is destroyed.
FakeTransport::~FakeTransport() { Shutdown(); }

bool FakeTransport::StartHost() {
    if (listening_ || !hasData_ || !data_.isHost) return false;
    if (!backend_->RelayAttachHost(data_.allocationId, this)) return false;
    // Set only after the attach succeeds, so a refused host can try again without calling
    // Shutdown.
    listening_ = true;
    isHost_ = true;
    return true;
}

// A refusal by the relay still returns true and arrives as a Disconnected event; false means the
// transport was already started or its data is absent or meant for a host. After a refusal
// listening_ stays set, so Shutdown must come before a new attempt.
bool FakeTransport::StartClient() {
    if (listening_ || !hasData_ || data_.isHost) return false;
    listening_ = true;
    isHost_ = false;
    if (backend_->RelayAttachClient(data_.allocationId, this) == 0)
        Deliver({TransportEventType::Disconnected, kServerPeer, {}, "the relay refused the connection"});
    return true;
}

void FakeTransport::Shutdown() {
    if (!listening_) return;
    listening_ = false;
    // Detaching informs the other side; the local links and unread events are then discarded, so
    // this side gets no event for its own shutdown.
    backend_->RelayDetach(this);
    peers_.clear();
    inbox_.clear();
}

// Searches by pointer because each side knows the other under a different id. The event is
// delivered before the erase, which would invalidate the id it reads.
void FakeTransport::UnlinkPeer(FakeTransport* other, const std::string& reason) {
    for (auto it = peers_.begin(); it != peers_.end(); ++it) {
        if (it->second != other) continue;
        Deliver({TransportEventType::Disconnected, it->first, {}, reason});
        peers_.erase(it);
        return;
    }
}

bool FakeTransport::Send(PeerId peer, std::span<const std::uint8_t> packet, Delivery) {
    if (!listening_ || packet.size() > kMaxPacketSize) return false;
    auto it = peers_.find(peer);
    if (it == peers_.end()) return false;
    ++sent_;
    // The packet carries the id by which the receiver knows the sender: a client that the host
    // knows as 3 appears there as 3, and the host appears as kServerPeer. The payload is copied,
    // so the caller's buffer may be reused at once.
    it->second->Deliver({TransportEventType::Data, isHost_ ? kServerPeer : idAtHost_, {packet.begin(), packet.end()}, {}});
    return true;
}

void FakeTransport::DisconnectPeer(PeerId peer) {
    auto it = peers_.find(peer);
    if (it == peers_.end() || !isHost_) return;
    FakeTransport* client = it->second;
    // The client's link goes first, with a reason that says the host did it. RelayDetach then
    // frees the place and removes the link on this side.
    client->UnlinkPeer(this, "disconnected by the host");
    backend_->RelayDetach(client);   // and this side hears Disconnected(peer)
}

bool FakeTransport::PollEvent(TransportEvent& out) {
    if (inbox_.empty()) return false;
    out = std::move(inbox_.front());
    inbox_.pop_front();
    // An oversized Data event is discarded and the next one is tried. If none follows, the result
    // is false although `out` has been overwritten, so read it only after true.
    if (out.type == TransportEventType::Data && out.payload.size() > kMaxPacketSize) return PollEvent(out);
    return true;
}

std::string FakeTransport::ConnectionMode() const { return "in-process relay (no network)"; }

}  // namespace platform
