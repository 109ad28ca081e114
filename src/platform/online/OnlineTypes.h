#pragma once
// The records and results of our online services (sign-in, lobbies, relay). Plain data,
// shared by the game, the service client, the in-process fake and the service program.
// Every asynchronous call completes with an OnlineResult on the main thread (through the
// engine's executor), never inside the call that started it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// Who may read a lobby or player data entry.
enum class Visibility {
    Public,   // anyone, queries included
    Member,   // members of the lobby only
    Private,  // lobby data: the host only; player data: that player only
};

// One data entry of a lobby or a player. `index` names a query index ("S1".."S5", "N1"..
// "N5"); empty means no index.
struct DataObject {
    Visibility visibility = Visibility::Member;
    std::string value;
    std::string index;
};

using DataMap = std::map<std::string, DataObject>;

// A lobby member.
struct Player {
    std::string id;                 // the player id from anonymous sign-in
    DataMap data;
    std::int64_t joinedMs = 0;      // UTC milliseconds
};

// A lobby record as the service returns it; data the caller may not see is left out.
struct Lobby {
    std::string id;                 // service-wide unique id
    std::string name;
    std::string lobbyCode;          // short code a player can type to join
    int maxPlayers = 0;
    int availableSlots = 0;         // maxPlayers - players.size()
    bool isPrivate = false;         // private lobbies never show in queries or quick join
    bool isLocked = false;          // locked lobbies accept no new member
    std::string hostId;             // player id of the current host
    DataMap data;
    std::vector<Player> players;    // in join order
    std::int64_t createdMs = 0;     // UTC milliseconds
    std::int64_t lastUpdatedMs = 0;
};

struct CreateLobbyOptions {
    bool isPrivate = false;
    bool isLocked = false;
    Player player;                  // the creator's data (its id is filled in by the service)
    DataMap data;
};

// Fields a query can filter and order on.
enum class LobbyField { AvailableSlots, MaxPlayers, Name, Created, LastUpdated };
enum class FilterOp { Eq, Ne, Lt, Le, Gt, Ge };

// One query filter; `value` is text, compared as a number for numeric fields.
struct QueryFilter {
    LobbyField field = LobbyField::AvailableSlots;
    FilterOp op = FilterOp::Gt;
    std::string value;
};

struct QueryOrder {
    LobbyField field = LobbyField::Created;
    bool ascending = true;
};

struct QueryLobbiesOptions {
    int count = 10;                 // at most this many results (1..100)
    std::vector<QueryFilter> filters;
    std::vector<QueryOrder> order;  // first entry sorts first; ties by id
};

struct JoinLobbyOptions {
    Player player;
};

struct QuickJoinLobbyOptions {
    std::vector<QueryFilter> filters;
    Player player;
};

// A lobby update: every field that is set replaces the lobby's; data entries are merged
// key by key. Only the host may update.
struct UpdateLobbyOptions {
    std::optional<std::string> name;
    std::optional<int> maxPlayers;
    std::optional<bool> isPrivate;
    std::optional<bool> isLocked;
    std::optional<std::string> hostId;   // hand the lobby to another member
    DataMap data;
};

// A player's own data update (merged key by key). Only that player (or the host) may.
struct UpdatePlayerOptions {
    DataMap data;
};

// The connection type a client asks of the relay transport.
inline constexpr const char* kConnectionTypeUdp = "udp";
inline constexpr const char* kConnectionTypeDtls = "dtls";

// Where the relay listens.
struct RelayEndpoint {
    std::string host;               // numeric address, e.g. "127.0.0.1"
    std::uint16_t port = 0;
};

// A host's relay allocation.
struct Allocation {
    std::string allocationId;
    std::string region;
    int maxConnections = 0;
    RelayEndpoint endpoint;
    std::vector<std::uint8_t> connectionData;   // opaque: identifies this peer to the relay
    std::vector<std::uint8_t> key;              // secret bound to the allocation
};

// A client's allocation, joined by the host's join code.
struct JoinAllocation {
    std::string allocationId;
    std::string region;
    RelayEndpoint endpoint;
    std::vector<std::uint8_t> connectionData;
    std::vector<std::uint8_t> hostConnectionData;
    std::vector<std::uint8_t> key;
};

// What the transport needs to start through the relay.
struct RelayServerData {
    RelayEndpoint endpoint;
    std::string allocationId;
    std::vector<std::uint8_t> connectionData;
    std::vector<std::uint8_t> hostConnectionData;   // empty for the host
    std::vector<std::uint8_t> key;
    bool isHost = false;
    std::string connectionType = kConnectionTypeUdp;
};

inline RelayServerData MakeRelayServerData(const Allocation& a, std::string connectionType) {
    return RelayServerData{a.endpoint, a.allocationId, a.connectionData, {}, a.key, true, std::move(connectionType)};
}
inline RelayServerData MakeRelayServerData(const JoinAllocation& a, std::string connectionType) {
    return RelayServerData{a.endpoint, a.allocationId, a.connectionData, a.hostConnectionData, a.key, false,
                           std::move(connectionType)};
}

// Which service a failure belongs to (the game tells lobby and relay failures apart).
enum class OnlineService { Authentication, Lobby, Relay, Transport };

enum class OnlineErrorCode {
    Unreachable,      // no answer from the service (down, refused, timed out)
    BadResponse,      // an answer we could not read
    Unauthorized,     // session token missing, wrong or expired; or not signed in
    Forbidden,        // signed in but not allowed (not the host, not a member)
    NotFound,         // no such lobby, allocation or join code (an expired one included)
    LobbyFull,
    NoOpenLobby,      // quick join found nothing
    InvalidArgument,  // a value out of range or a malformed request
    RateLimited,
    Internal,
};

inline const char* ToString(OnlineErrorCode c) {
    switch (c) {
        case OnlineErrorCode::Unreachable: return "Unreachable";
        case OnlineErrorCode::BadResponse: return "BadResponse";
        case OnlineErrorCode::Unauthorized: return "Unauthorized";
        case OnlineErrorCode::Forbidden: return "Forbidden";
        case OnlineErrorCode::NotFound: return "NotFound";
        case OnlineErrorCode::LobbyFull: return "LobbyFull";
        case OnlineErrorCode::NoOpenLobby: return "NoOpenLobby";
        case OnlineErrorCode::InvalidArgument: return "InvalidArgument";
        case OnlineErrorCode::RateLimited: return "RateLimited";
        case OnlineErrorCode::Internal: return "Internal";
    }
    return "Unknown";
}

inline const char* ToString(OnlineService s) {
    switch (s) {
        case OnlineService::Authentication: return "AuthenticationException";
        case OnlineService::Lobby: return "LobbyServiceException";
        case OnlineService::Relay: return "RelayServiceException";
        case OnlineService::Transport: return "TransportException";
    }
    return "OnlineException";
}

struct OnlineError {
    OnlineService service = OnlineService::Lobby;
    OnlineErrorCode code = OnlineErrorCode::Internal;
    std::string message;   // one line, never a secret (no token, no join code, no key)

    // The full text, e.g. "LobbyServiceException: Forbidden: only the host may update the lobby".
    std::string FullText() const { return std::string(ToString(service)) + ": " + ToString(code) + ": " + message; }
};

// Nothing to return.
struct Unit {};

// The outcome of one asynchronous call: a value or an error.
template <class T>
class OnlineResult {
public:
    OnlineResult(T value) : v_(std::move(value)) {}
    OnlineResult(OnlineError error) : v_(std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    const T& value() const { return std::get<0>(v_); }
    T& value() { return std::get<0>(v_); }
    const OnlineError& error() const { return std::get<1>(v_); }

private:
    std::variant<T, OnlineError> v_;
};

template <class T>
using OnlineDone = std::function<void(OnlineResult<T>)>;

}  // namespace platform
