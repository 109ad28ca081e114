#pragma once
// The lobbies: create, query, join by id, quick join, get, heartbeat, update and remove a
// player, with expiry of lobbies whose host stops sending heartbeats and hand-over of the
// host's role when the host leaves. Requests and answers are JSON objects (the HTTP front
// end passes them through); the caller's player id comes from its session, never from the
// request. Every answer is the lobby as the caller may see it: data visible to members only
// is shown to members, private data to its owner (lobby data: the host). Thread-safe.
#include "services/ServiceClock.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace services {

struct LobbySettings {
    Micros lobbyTimeout = 30 * kSecond;   // without a heartbeat for longer, the lobby goes
    std::size_t maxLobbies = 10'000;
    int maxPlayersLimit = 100;
};

class LobbyStore {
public:
    using json = nlohmann::json;

    LobbyStore(const ServiceClock& clock, LobbySettings settings);

    json Create(const std::string& caller, const json& request);
    // {"count", "skip", "filters": [{"field","op","value"}], "order": [{"field","asc"}]} -> {"results": [...]}
    json Query(const std::string& caller, const json& request);
    json Join(const std::string& caller, const std::string& lobbyId, const json& request);
    // {"player": ..., "filters": [...]}: joins the oldest open public lobby that matches.
    json QuickJoin(const std::string& caller, const json& request);
    json Get(const std::string& caller, const std::string& lobbyId);
    void Heartbeat(const std::string& caller, const std::string& lobbyId);
    // {"name", "maxPlayers", "isPrivate", "isLocked", "hostId", "data": {key: entry or null}}:
    // every field given replaces the lobby's, data merges by key; host only.
    json Update(const std::string& caller, const std::string& lobbyId, const json& request);
    // {"data": {...}}: merges into a player's data; that player or the host.
    json UpdatePlayer(const std::string& caller, const std::string& lobbyId, const std::string& playerId,
                      const json& request);
    // The caller leaves, or the host removes another player.
    void RemovePlayer(const std::string& caller, const std::string& lobbyId, const std::string& playerId);

    // Drops lobbies whose heartbeat is overdue; returns how many went.
    std::size_t Sweep();
    std::size_t size() const;

private:
    enum class Visibility { Public, Member, Private };
    struct Entry {
        std::string value;
        Visibility visibility = Visibility::Public;
        std::string index;
    };
    using DataMap = std::map<std::string, Entry>;
    struct Player {
        std::string id;
        DataMap data;
        Micros joined = 0;
    };
    struct Lobby {
        std::string id;
        std::string name;
        std::string lobbyCode;
        int maxPlayers = 0;
        bool isPrivate = false;
        bool isLocked = false;
        std::string hostId;
        DataMap data;
        std::vector<Player> players;
        Micros created = 0;
        Micros lastUpdated = 0;
        Micros lastHeartbeat = 0;
        int version = 1;
        int availableSlots() const { return maxPlayers - static_cast<int>(players.size()); }
        bool HasMember(const std::string& playerId) const;
        Player* FindPlayer(const std::string& playerId);
    };
    struct Filter;
    struct SortKey;

    // Sets (and, when `allowDelete`, removes through null) the entries of `data` in `target`.
    static void ApplyData(DataMap& target, const json& data, std::size_t maxEntries, bool allowDelete);
    static Player ParsePlayer(const std::string& caller, const json& request, Micros now);
    static std::vector<Filter> ParseFilters(const json& request);
    bool Matches(const Lobby& lobby, const std::vector<Filter>& filters) const;
    json View(const Lobby& lobby, const std::string& viewer) const;
    static json ViewData(const DataMap& data, bool member, bool owner);
    // The live lobby, or NotFound; FindAsMember also checks membership (and the host's role).
    Lobby& Find(const std::string& lobbyId);
    Lobby& FindAsMember(const std::string& caller, const std::string& lobbyId, bool hostOnly, const char* what);
    json JoinLocked(Lobby& lobby, const std::string& caller, const json& request, Micros now);
    void SweepLocked(Micros now, bool force);

    const ServiceClock& clock_;
    LobbySettings settings_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Lobby> lobbies_;
    Micros lastSweep_ = 0;
};

}  // namespace services
