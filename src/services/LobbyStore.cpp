/*
 * Keeps the lobbies in memory and carries out the calls that create, find, join, change and leave
 * them. Request fields are read through small helpers that throw BadRequest, the lobby map is
 * touched only under the one mutex, and View builds the record as one particular caller may see
 * it. Find, FindAsMember and the functions ending in Locked expect the mutex to be held already,
 * and a Lobby reference is good only while it is. A lobby lives by its host's heartbeats and
 * updates: once silent for longer than lobbyTimeout it is refused to callers, even before a sweep
 * erases it.
 */
#include "services/LobbyStore.h"

#include "services/SecureRandom.h"
#include "services/ServiceError.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace services {

namespace {

constexpr std::size_t kMaxNameLength = 100;
constexpr std::size_t kMaxKeyLength = 64;
constexpr std::size_t kMaxValueLength = 2048;
constexpr std::size_t kMaxLobbyEntries = 20;
constexpr std::size_t kMaxPlayerEntries = 10;
constexpr std::size_t kMaxFilters = 10;
constexpr std::size_t kMaxOrderKeys = 5;
constexpr int kMaxQueryCount = 100;
constexpr std::size_t kLobbyIdLength = 24;
constexpr std::size_t kLobbyCodeLength = 6;
// A sweep walks the whole map, so unforced sweeps are spaced at least this far apart.
constexpr Micros kSweepEvery = kSecond;

using json = nlohmann::json;


// Gives the same null for a missing key, an explicit null and a parent that is not an object, so
// lookups can be chained and callers test only is_null. The result refers into `object` or to the
// static null, so `object` must outlive it.
const json& Member(const json& object, const char* key) {
    static const json none;
    if (!object.is_object()) return none;
    auto it = object.find(key);
    return it == object.end() ? none : *it;
}

// maxLength counts bytes, so names outside ASCII reach it with fewer letters. A missing optional
// field comes back as empty text, just like ""; a caller that must tell them apart asks Member, as
// Update does for the name.
std::string TextField(const json& object, const char* key, std::size_t maxLength, bool required) {
    const json& v = Member(object, key);
    if (v.is_null()) {
        if (required) throw BadRequest(std::string("missing text field \"") + key + "\"");
        return {};
    }
    if (!v.is_string()) throw BadRequest(std::string("field \"") + key + "\" must be text");
    const auto& text = v.get_ref<const std::string&>();
    if (text.size() > maxLength) throw BadRequest(std::string("field \"") + key + "\" is too long");
    return text;
}

std::int64_t IntField(const json& object, const char* key, std::int64_t fallback, std::int64_t lo, std::int64_t hi) {
    const json& v = Member(object, key);
    // The fallback is not range-checked, and Create relies on that: its fallback of 0 lies below
    // its minimum of 1, so a result of 0 can only mean the field was missing.
    if (v.is_null()) return fallback;
    // 3 passes; 3.0 and "3" are refused.
    if (!v.is_number_integer()) throw BadRequest(std::string("field \"") + key + "\" must be an integer");
    const auto n = v.get<std::int64_t>();
    if (n < lo || n > hi)
        throw BadRequest(std::string("field \"") + key + "\" must be between " + std::to_string(lo) + " and " +
                         std::to_string(hi));
    return n;
}

bool BoolField(const json& object, const char* key, bool fallback) {
    const json& v = Member(object, key);
    if (v.is_null()) return fallback;
    if (!v.is_boolean()) throw BadRequest(std::string("field \"") + key + "\" must be true or false");
    return v.get<bool>();
}

// The query's comparable lobby fields.
enum class Field { AvailableSlots, MaxPlayers, Name, Created, LastUpdated };

Field ParseField(const std::string& name) {
    if (name == "AvailableSlots") return Field::AvailableSlots;
    if (name == "MaxPlayers") return Field::MaxPlayers;
    if (name == "Name") return Field::Name;
    if (name == "Created") return Field::Created;
    if (name == "LastUpdated") return Field::LastUpdated;
    throw BadRequest("unknown lobby field \"" + name + "\"");
}

// Name is the one field compared as text; the others, times included, compare as 64-bit integers
// through NumberOf.
bool IsNumeric(Field f) { return f != Field::Name; }

enum class Op { EQ, NE, LT, LE, GT, GE };

Op ParseOp(const std::string& name) {
    if (name == "EQ") return Op::EQ;
    if (name == "NE") return Op::NE;
    if (name == "LT") return Op::LT;
    if (name == "LE") return Op::LE;
    if (name == "GT") return Op::GT;
    if (name == "GE") return Op::GE;
    throw BadRequest("unknown filter operator \"" + name + "\"");
}

// `cmp` is the sign Compare gives for the lobby's field against the filter's value. With 3 free
// slots, "GE 2" gets cmp 1 and holds, while "LT 2" fails.
bool Holds(Op op, int cmp) {
    switch (op) {
        case Op::EQ: return cmp == 0;
        case Op::NE: return cmp != 0;
        case Op::LT: return cmp < 0;
        case Op::LE: return cmp <= 0;
        case Op::GT: return cmp > 0;
        case Op::GE: return cmp >= 0;
    }
    return false;
}

template <typename T>
int Compare(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// `v` indexes the table unchecked, so the names must stay in the order of the Visibility values.
const char* VisibilityName(int v) {
    static const char* names[] = {"public", "member", "private"};
    return names[v];
}

}  // namespace

// Numeric fields compare with `number`, Name with `text`; `number` stays 0 in a Name filter.
struct LobbyStore::Filter {
    Field field;
    Op op;
    std::int64_t number = 0;
    std::string text;
};

struct LobbyStore::SortKey {
    Field field;
    bool ascending;
};

namespace {

// Created and LastUpdated compare as the UTC milliseconds the records show.
template <typename LobbyT>
std::int64_t NumberOf(const LobbyT& lobby, Field f, const ServiceClock& clock) {
    switch (f) {
        case Field::AvailableSlots: return lobby.availableSlots();
        case Field::MaxPlayers: return lobby.maxPlayers;
        case Field::Created: return clock.UtcMillis(lobby.created);
        case Field::LastUpdated: return clock.UtcMillis(lobby.lastUpdated);
        // Name has no number. Matches and Query handle it as text before calling here, so the 0
        // below takes no part in a comparison.
        case Field::Name: break;
    }
    return 0;
}

}  // namespace

bool LobbyStore::Lobby::HasMember(const std::string& playerId) const {
    return std::any_of(players.begin(), players.end(), [&](const Player& p) { return p.id == playerId; });
}

// The pointer goes into the players vector, so adding or removing a player can leave it stale.
LobbyStore::Player* LobbyStore::Lobby::FindPlayer(const std::string& playerId) {
    auto it = std::find_if(players.begin(), players.end(), [&](const Player& p) { return p.id == playerId; });
    return it == players.end() ? nullptr : &*it;
}

LobbyStore::LobbyStore(const ServiceClock& clock, LobbySettings settings) : clock_(clock), settings_(settings) {}

// Merges the request's entries into `target` one by one and throws at the first bad one, with the
// earlier ones already written. Callers therefore pass a map that is not yet part of a stored
// lobby: a new one, or a copy that is moved in afterwards.
void LobbyStore::ApplyData(DataMap& target, const json& data, std::size_t maxEntries, bool allowDelete) {
    if (data.is_null()) return;
    if (!data.is_object()) throw BadRequest("\"data\" must be an object");
    for (const auto& [key, item] : data.items()) {
        if (key.empty() || key.size() > kMaxKeyLength) throw BadRequest("a data key is empty or too long");
        if (item.is_null()) {
            if (!allowDelete) throw BadRequest("data entry \"" + key + "\" has no value");
            // Deleting a key that is not there is no error.
            target.erase(key);
            continue;
        }
        if (!item.is_object()) throw BadRequest("data entry \"" + key + "\" must be an object");
        Entry entry;
        entry.value = TextField(item, "value", kMaxValueLength, true);
        const std::string visibility = TextField(item, "visibility", 16, false);
        if (visibility.empty() || visibility == "public") entry.visibility = Visibility::Public;
        else if (visibility == "member") entry.visibility = Visibility::Member;
        else if (visibility == "private") entry.visibility = Visibility::Private;
        else throw BadRequest("data entry \"" + key + "\" has an unknown visibility");
        entry.index = TextField(item, "index", 8, false);
        // The entry is replaced as a whole: an update that sends only a value sets the visibility
        // back to public and clears the index.
        target[key] = std::move(entry);
    }
    // Counted after the merge, so a full map can still swap entries: with 20 lobby entries,
    // deleting one and adding one in the same request leaves 20 and passes.
    if (target.size() > maxEntries) throw BadRequest("too many data entries");
}

LobbyStore::Player LobbyStore::ParsePlayer(const std::string& caller, const json& request, Micros now) {
    Player player;
    player.id = caller;
    player.joined = now;
    const json& p = Member(request, "player");
    if (!p.is_null() && !p.is_object()) throw BadRequest("\"player\" must be an object");
    // Without a "player" field `p` is null, Member gives null again, and the player starts with no
    // data. A new player has nothing to delete, so null entries are refused.
    ApplyData(player.data, Member(p, "data"), kMaxPlayerEntries, false);
    return player;
}

std::vector<LobbyStore::Filter> LobbyStore::ParseFilters(const json& request) {
    std::vector<Filter> filters;
    const json& list = Member(request, "filters");
    if (list.is_null()) return filters;
    if (!list.is_array() || list.size() > kMaxFilters) throw BadRequest("\"filters\" must be a short list");
    for (const json& item : list) {
        Filter f{ParseField(TextField(item, "field", 32, true)), ParseOp(TextField(item, "op", 4, true)), 0, {}};
        const json& value = Member(item, "value");
        // Numbers become text first, so 3 and "3" mean the same for AvailableSlots, and a Name
        // filter may be given as a number. A fraction, a boolean or a missing value is refused.
        std::string text = value.is_string() ? value.get<std::string>()
                           : value.is_number_integer() ? std::to_string(value.get<std::int64_t>())
                                                       : throw BadRequest("a filter needs a value");
        if (text.size() > kMaxValueLength) throw BadRequest("a filter value is too long");
        if (IsNumeric(f.field)) {
            // from_chars accepts no leading space or plus sign, and the check on `end` refuses
            // leftovers: "12" parses, "12x" stops at the x and throws. A number too large for 64
            // bits sets `ec`.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), f.number);
            if (ec != std::errc() || end != text.data() + text.size())
                throw BadRequest("filter value \"" + text + "\" is not a whole number");
        }
        f.text = std::move(text);
        filters.push_back(std::move(f));
    }
    return filters;
}

// All filters must hold; an empty list matches every lobby.
bool LobbyStore::Matches(const Lobby& lobby, const std::vector<Filter>& filters) const {
    for (const Filter& f : filters) {
        const int cmp =
            IsNumeric(f.field) ? Compare(NumberOf(lobby, f.field, clock_), f.number) : Compare(lobby.name, f.text);
        if (!Holds(f.op, cmp)) return false;
    }
    return true;
}

// `member` and `owner` describe the viewer. The owner of lobby data is the host, the owner of
// player data is that player, so a host does not see another player's private entries. A hidden
// entry is left out with its key, so the viewer cannot tell that it exists.
LobbyStore::json LobbyStore::ViewData(const DataMap& data, bool member, bool owner) {
    json out = json::object();
    for (const auto& [key, entry] : data) {
        const bool visible = entry.visibility == Visibility::Public ||
                             (entry.visibility == Visibility::Member && member) ||
                             (entry.visibility == Visibility::Private && owner);
        if (!visible) continue;
        json e = {{"value", entry.value}, {"visibility", VisibilityName(static_cast<int>(entry.visibility))}};
        if (!entry.index.empty()) e["index"] = entry.index;
        out[key] = std::move(e);
    }
    return out;
}

LobbyStore::json LobbyStore::View(const Lobby& lobby, const std::string& viewer) const {
    const bool member = lobby.HasMember(viewer);
    const bool host = lobby.hostId == viewer;
    json players = json::array();
    for (const Player& p : lobby.players)
        players.push_back({{"id", p.id},
                           {"joinedMs", clock_.UtcMillis(p.joined)},
                           {"data", ViewData(p.data, member, p.id == viewer)}});
    json out = {{"id", lobby.id},
                {"name", lobby.name},
                {"maxPlayers", lobby.maxPlayers},
                {"availableSlots", lobby.availableSlots()},
                {"isPrivate", lobby.isPrivate},
                {"isLocked", lobby.isLocked},
                {"hostId", lobby.hostId},
                {"createdMs", clock_.UtcMillis(lobby.created)},
                {"lastUpdatedMs", clock_.UtcMillis(lobby.lastUpdated)},
                {"version", lobby.version},
                {"data", ViewData(lobby.data, member, host)},
                {"players", std::move(players)}};
    // Query shows records to strangers too; they get an empty code instead of a missing field, so
    // the record has the same shape for everyone.
    out["lobbyCode"] = member ? lobby.lobbyCode : "";
    return out;
}

LobbyStore::Lobby& LobbyStore::Find(const std::string& lobbyId) {
    const Micros now = clock_.Now();
    SweepLocked(now, false);
    auto it = lobbies_.find(lobbyId);
    // The sweep above does nothing if another ran within kSweepEvery, so the age is tested here as
    // well. Otherwise a late heartbeat or join could revive a lobby that has already timed out.
    if (it == lobbies_.end() || now - it->second.lastHeartbeat > settings_.lobbyTimeout)
        throw NotFound("no lobby with that id");
    return it->second;
}

// An unknown id gives NotFound, a caller outside the lobby Forbidden. With `hostOnly` the caller
// must be the host as well, and `what` completes that refusal's message.
LobbyStore::Lobby& LobbyStore::FindAsMember(const std::string& caller, const std::string& lobbyId, bool hostOnly,
                                            const char* what) {
    Lobby& lobby = Find(lobbyId);
    if (!lobby.HasMember(caller)) throw Forbidden("not a member of the lobby");
    if (hostOnly && lobby.hostId != caller) throw Forbidden(std::string("only the lobby's host ") + what);
    return lobby;
}

LobbyStore::json LobbyStore::Create(const std::string& caller, const json& request) {
    const Micros now = clock_.Now();
    Lobby lobby;
    lobby.name = TextField(request, "name", kMaxNameLength, true);
    if (lobby.name.empty()) throw BadRequest("a lobby needs a name");
    lobby.maxPlayers = static_cast<int>(IntField(request, "maxPlayers", 0, 1, settings_.maxPlayersLimit));
    if (lobby.maxPlayers == 0) throw BadRequest("missing integer field \"maxPlayers\"");
    lobby.isPrivate = BoolField(request, "isPrivate", false);
    lobby.isLocked = BoolField(request, "isLocked", false);
    ApplyData(lobby.data, Member(request, "data"), kMaxLobbyEntries, false);
    lobby.players.push_back(ParsePlayer(caller, request, now));
    lobby.hostId = caller;
    // Creation counts as the first heartbeat, which gives the host a full lobbyTimeout to send the
    // next one.
    lobby.created = lobby.lastUpdated = lobby.lastHeartbeat = now;
    lobby.id = RandomCode(kLobbyIdLength, kIdAlphabet);
    lobby.lobbyCode = RandomCode(kLobbyCodeLength, kCodeAlphabet);

    // Up to here only a local lobby was filled, so a bad request is refused without taking the
    // lock or touching the map.
    std::lock_guard lock(mutex_);
    // At the limit the sweep is forced, because expired lobbies may still be taking up places; the
    // caller is refused only if the map is full after that.
    SweepLocked(now, lobbies_.size() >= settings_.maxLobbies);
    if (lobbies_.size() >= settings_.maxLobbies) throw Unavailable("too many lobbies");
    // The key is copied from lobby.id before the lobby is moved, since a pair builds its first
    // member first.
    auto [it, inserted] = lobbies_.emplace(lobby.id, std::move(lobby));
    return View(it->second, caller);
}

LobbyStore::json LobbyStore::Query(const std::string& caller, const json& request) {
    const int count = static_cast<int>(IntField(request, "count", 10, 1, kMaxQueryCount));
    const auto skip = static_cast<std::size_t>(IntField(request, "skip", 0, 0, 1'000'000));
    const std::vector<Filter> filters = ParseFilters(request);
    std::vector<SortKey> keys;
    const json& order = Member(request, "order");
    if (!order.is_null()) {
        if (!order.is_array() || order.size() > kMaxOrderKeys) throw BadRequest("\"order\" must be a short list");
        for (const json& item : order)
            keys.push_back({ParseField(TextField(item, "field", 32, true)), BoolField(item, "asc", true)});
    }

    std::lock_guard lock(mutex_);
    const Micros now = clock_.Now();
    SweepLocked(now, false);
    std::vector<const Lobby*> found;
    for (const auto& [id, lobby] : lobbies_) {
        // Private lobbies are left out even for their own members. Locked and full ones are
        // listed; a filter on AvailableSlots can drop the full ones.
        if (lobby.isPrivate || now - lobby.lastHeartbeat > settings_.lobbyTimeout) continue;
        // Pointers to the map's lobbies hold until the results are built, because the mutex stays
        // locked and nothing is inserted or erased meanwhile.
        if (Matches(lobby, filters)) found.push_back(&lobby);
    }
    auto before = [this, &keys](const Lobby* a, const Lobby* b) {
        // A later key counts only when the earlier ones tie. Times are compared as stored, not as
        // the UTC milliseconds that filters use.
        for (const SortKey& k : keys) {
            int cmp = 0;
            if (k.field == Field::Name) cmp = Compare(a->name, b->name);
            else if (k.field == Field::Created) cmp = Compare(a->created, b->created);
            else if (k.field == Field::LastUpdated) cmp = Compare(a->lastUpdated, b->lastUpdated);
            else cmp = Compare(NumberOf(*a, k.field, clock_), NumberOf(*b, k.field, clock_));
            if (cmp != 0) return k.ascending ? cmp < 0 : cmp > 0;
        }
        // The id settles the remaining ties, so the order does not depend on the map, and
        // successive pages neither repeat nor skip a lobby while the lobbies stay the same.
        return a->id < b->id;
    };
    // Only the first `end` lobbies need sorting. With 12 found, skip 10 and count 5 give end 12
    // and two results; skip 20 also gives end 12, which is not above skip, so the list stays
    // empty.
    const std::size_t end = std::min(found.size(), skip + static_cast<std::size_t>(count));
    json results = json::array();
    if (skip < end) {
        std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(end), found.end(), before);
        for (std::size_t i = skip; i < end; ++i) results.push_back(View(*found[i], caller));
    }
    return {{"results", std::move(results)}};
}

LobbyStore::json LobbyStore::JoinLocked(Lobby& lobby, const std::string& caller, const json& request, Micros now) {
    // This must come before the next two checks: a member who repeats a join gets the record even
    // if the lobby has since been locked or filled.
    if (lobby.HasMember(caller)) return View(lobby, caller);   // joining again changes nothing
    if (lobby.isLocked) throw Forbidden("the lobby is locked");
    if (lobby.availableSlots() <= 0) throw Conflict("LobbyFull", "the lobby is full");
    // Bad player data throws before the push, with the lobby unchanged. Appending keeps the
    // players in joining order, which RemovePlayer needs to pick the next host.
    lobby.players.push_back(ParsePlayer(caller, request, now));
    lobby.lastUpdated = now;
    ++lobby.version;
    return View(lobby, caller);
}

LobbyStore::json LobbyStore::Join(const std::string& caller, const std::string& lobbyId, const json& request) {
    std::lock_guard lock(mutex_);
    return JoinLocked(Find(lobbyId), caller, request, clock_.Now());
}

LobbyStore::json LobbyStore::QuickJoin(const std::string& caller, const json& request) {
    const std::vector<Filter> filters = ParseFilters(request);
    // The result is dropped, as JoinLocked parses the player again with the real time. Without
    // this call, bad data would be answered with NoOpenLobby whenever no lobby fits.
    ParsePlayer(caller, request, 0);   // refuse bad player data before looking
    std::lock_guard lock(mutex_);
    const Micros now = clock_.Now();
    SweepLocked(now, false);
    Lobby* best = nullptr;
    for (auto& [id, lobby] : lobbies_) {
        // Passes over lobbies that JoinLocked would refuse, and those the caller is already in,
        // where joining would have no effect.
        if (lobby.isPrivate || lobby.isLocked || lobby.availableSlots() <= 0 ||
            now - lobby.lastHeartbeat > settings_.lobbyTimeout || lobby.HasMember(caller) || !Matches(lobby, filters))
            continue;
        // The oldest lobby wins, and the smaller id on equal times, so the choice does not depend
        // on the map's order.
        if (!best || std::pair(lobby.created, lobby.id) < std::pair(best->created, best->id)) best = &lobby;
    }
    if (!best) throw ServiceError(404, "NoOpenLobby", "no open lobby to join");
    return JoinLocked(*best, caller, request, now);
}

// Members only, even for a public lobby; others see public lobbies through Query.
LobbyStore::json LobbyStore::Get(const std::string& caller, const std::string& lobbyId) {
    std::lock_guard lock(mutex_);
    return View(FindAsMember(caller, lobbyId, false, ""), caller);
}

void LobbyStore::Heartbeat(const std::string& caller, const std::string& lobbyId) {
    std::lock_guard lock(mutex_);
    // Only the expiry time moves. lastUpdated and version stay as they are, so a heartbeat does
    // not look like a change to the lobby.
    FindAsMember(caller, lobbyId, true, "sends heartbeats").lastHeartbeat = clock_.Now();
}

LobbyStore::json LobbyStore::Update(const std::string& caller, const std::string& lobbyId, const json& request) {
    if (!request.is_object()) throw BadRequest("the update must be an object");
    std::lock_guard lock(mutex_);
    Lobby& lobby = FindAsMember(caller, lobbyId, true, "updates it");
    // Check everything before changing anything.
    const std::string name = TextField(request, "name", kMaxNameLength, false);
    // TextField gives "" for a missing name as well as for an empty one. Asking Member tells them
    // apart: "" is refused, while a missing or null name keeps the old one.
    if (Member(request, "name").is_string() && name.empty()) throw BadRequest("a lobby needs a name");
    // The lower bound is the current number of players: with three in the lobby, 2 is refused.
    const auto maxPlayers = IntField(request, "maxPlayers", lobby.maxPlayers, static_cast<std::int64_t>(lobby.players.size()),
                                     settings_.maxPlayersLimit);
    const std::string hostId = TextField(request, "hostId", 64, false);
    // A host must also be a member, since FindAsMember tests membership first; a host from outside
    // could neither update the lobby nor keep it alive.
    if (!hostId.empty() && !lobby.HasMember(hostId)) throw BadRequest("the new host is not a member");
    // ApplyData can throw halfway through, so it works on a copy. Unlike in Create, a null entry
    // deletes here.
    DataMap data = lobby.data;
    ApplyData(data, Member(request, "data"), kMaxLobbyEntries, true);

    if (!name.empty()) lobby.name = name;
    lobby.maxPlayers = static_cast<int>(maxPlayers);
    lobby.isPrivate = BoolField(request, "isPrivate", lobby.isPrivate);
    lobby.isLocked = BoolField(request, "isLocked", lobby.isLocked);
    if (!hostId.empty()) lobby.hostId = hostId;
    lobby.data = std::move(data);
    // An update also counts as a sign of life from the host and puts off the timeout.
    lobby.lastUpdated = lobby.lastHeartbeat = clock_.Now();
    ++lobby.version;
    return View(lobby, caller);
}

LobbyStore::json LobbyStore::UpdatePlayer(const std::string& caller, const std::string& lobbyId,
                                          const std::string& playerId, const json& request) {
    if (!request.is_object()) throw BadRequest("the update must be an object");
    std::lock_guard lock(mutex_);
    // Members may change their own data; another player's id makes the call host-only.
    Lobby& lobby = FindAsMember(caller, lobbyId, playerId != caller, "updates other players");
    Player* player = lobby.FindPlayer(playerId);
    if (!player) throw NotFound("that player is not in the lobby");
    DataMap data = player->data;
    ApplyData(data, Member(request, "data"), kMaxPlayerEntries, true);
    player->data = std::move(data);
    // lastHeartbeat is left alone, so changes to player data do not keep a lobby alive when its
    // host has gone silent.
    lobby.lastUpdated = clock_.Now();
    ++lobby.version;
    return View(lobby, caller);
}

void LobbyStore::RemovePlayer(const std::string& caller, const std::string& lobbyId, const std::string& playerId) {
    std::lock_guard lock(mutex_);
    // Leaving needs only membership; removing somebody else is for the host.
    Lobby& lobby = FindAsMember(caller, lobbyId, playerId != caller, "removes other players");
    auto it = std::find_if(lobby.players.begin(), lobby.players.end(), [&](const Player& p) { return p.id == playerId; });
    if (it == lobby.players.end()) throw NotFound("that player is not in the lobby");
    lobby.players.erase(it);
    // The last player to leave takes the lobby along. `lobby` refers to freed memory after the
    // erase, so the return must come before the lines below use it.
    if (lobby.players.empty()) {
        lobbies_.erase(lobbyId);
        return;
    }
    // This has to follow the erase, or front() could still be the host who is leaving.
    if (lobby.hostId == playerId) lobby.hostId = lobby.players.front().id;   // the longest-joined member hosts next
    lobby.lastUpdated = clock_.Now();
    ++lobby.version;
}

void LobbyStore::SweepLocked(Micros now, bool force) {
    if (!force && now - lastSweep_ < kSweepEvery) return;
    lastSweep_ = now;
    // A lobby whose last heartbeat is exactly lobbyTimeout old survives; Find, Query and QuickJoin
    // draw the same line.
    std::erase_if(lobbies_, [&](const auto& entry) { return now - entry.second.lastHeartbeat > settings_.lobbyTimeout; });
}

// Forced, so it runs even right after another sweep; returns how many lobbies it erased.
std::size_t LobbyStore::Sweep() {
    std::lock_guard lock(mutex_);
    const std::size_t before = lobbies_.size();
    SweepLocked(clock_.Now(), true);
    return before - lobbies_.size();
}

// Timed-out lobbies that no sweep has erased yet are counted too.
std::size_t LobbyStore::size() const {
    std::lock_guard lock(mutex_);
    return lobbies_.size();
}

}  // namespace services
