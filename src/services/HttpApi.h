#pragma once
// The HTTP+JSON front end of the online services. Sign-in is the only call without a
// session token; every other call carries "Authorization: Bearer <token>" and is refused
// with 401 when the token is missing, unknown or expired. Answers are JSON; a refusal is
// {"error": {"code", "message"}} with the matching HTTP status. Requests are capped in
// size; tokens, join codes and keys are never logged.
//
//   POST   /v1/auth/anonymous                 -> {"playerId", "sessionToken", "expiresIn"}
//   POST   /v1/lobbies                        create
//   POST   /v1/lobbies/query                  query
//   POST   /v1/lobbies/quickjoin              quick join
//   GET    /v1/lobbies/{id}                   get (members)
//   POST   /v1/lobbies/{id}/join              join by id
//   POST   /v1/lobbies/{id}/heartbeat         heartbeat (host)
//   PATCH  /v1/lobbies/{id}                   update (host)
//   PATCH  /v1/lobbies/{id}/players/{player}  update a player's data (that player or the host)
//   DELETE /v1/lobbies/{id}/players/{player}  leave, or remove a player (host)
//   POST   /v1/relay/allocations              create an allocation
//   POST   /v1/relay/joincode                 the allocation's join code (its owner)
//   POST   /v1/relay/join                     join an allocation by code
//   GET    /v1/health                         {"ok": true}, no token
#include "services/LobbyStore.h"
#include "services/RelayAllocations.h"
#include "services/Sessions.h"

namespace httplib {
class Server;
}

namespace services {

constexpr std::size_t kMaxRequestBytes = 64 * 1024;

// Registers every route on `server`; the stores must outlive it.
void RegisterRoutes(httplib::Server& server, Sessions& sessions, LobbyStore& lobbies, RelayAllocations& relay);

}  // namespace services
