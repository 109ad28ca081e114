/*
 * Turns HTTP requests into calls on the session, lobby and relay stores, and turns what those
 * return or throw into JSON answers. A route wrapped by Authed has its token checked first; its
 * handler then reads path ids and body, calls one store method and hands back the JSON sent with
 * status 200. Refusals travel as ServiceError exceptions and become error bodies in AnswerError,
 * so the handlers need no error code of their own. A request that reaches no route gets its body
 * from the server's error handler.
 */
#include "services/HttpApi.h"

#include "engine/JsonRead.h"

#include "engine/Log.h"
#include "services/ServiceError.h"

#include <httplib.h>

namespace services {

namespace {

using json = nlohmann::json;
constexpr const char* kJson = "application/json";
// An id with other characters, or more than 64 of them, matches no route, so the ids the stores
// hand out must stay within this pattern.
constexpr const char* kId = "([A-Za-z0-9]{1,64})";

void Answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), kJson);
}

// Only 401 and 5xx answers are logged; a 404 leaves no line. The log carries the message text, so
// a ServiceError message must not quote a token or join code.
void AnswerError(httplib::Response& res, const httplib::Request& req, const ServiceError& e) {
    if (e.status() == 401 || e.status() >= 500)
        eng::LogWarning("services: refused " + req.method + " " + req.path + ": " + e.what());
    Answer(res, e.status(), {{"error", {{"code", e.code()}, {"message", e.what()}}}});
}

// An empty body counts as {}, so calls whose fields are all optional work without one. An array, a
// bare number or broken JSON throws, which Authed turns into the answer.
json Body(const httplib::Request& req) {
    if (req.body.empty()) return json::object();
    const json body = eng::ParseJsonStrict(req.body).value;
    if (body.is_discarded() || !body.is_object()) throw BadRequest("the request body is not a JSON object");
    return body;
}

// The scheme must match exactly: "Bearer abc" gives "abc", while "bearer abc", "Bearer " alone or
// no header at all gives empty text.
std::string TokenOf(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view kBearer = "Bearer ";
    if (header.size() <= kBearer.size() || header.compare(0, kBearer.size(), kBearer) != 0) return {};
    return header.substr(kBearer.size());
}

// Wraps a handler that needs a signed-in caller: checks the token, turns refusals into answers.
using Handler = std::function<json(const std::string& caller, const httplib::Request&)>;

httplib::Server::Handler Authed(Sessions& sessions, Handler handler) {
    // The lambda stays in the server, so it owns the handler but only refers to sessions. The
    // token check runs before the handler, so the body of a caller without a session is not
    // parsed.
    return [&sessions, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
        try {
            std::string caller;
            switch (sessions.Authenticate(TokenOf(req), caller)) {
                case Sessions::Check::Ok: break;
                case Sessions::Check::Missing: throw Unauthorized("no session token");
                case Sessions::Check::Unknown: throw Unauthorized("unknown session token");
                case Sessions::Check::Expired: throw Unauthorized("the session has expired; sign in again");
            }
            Answer(res, 200, handler(caller, req));
        } catch (const ServiceError& e) {
            AnswerError(res, req, e);
        } catch (const std::exception& e) {
            // Anything that is not a ServiceError, such as an exception from the JSON library,
            // goes out as 500 and is therefore logged too.
            AnswerError(res, req, ServiceError(500, "Internal", std::string("internal error: ") + e.what()));
        }
    };
}

}  // namespace

void RegisterRoutes(httplib::Server& server, Sessions& sessions, LobbyStore& lobbies, RelayAllocations& relay) {
    const std::string lobby = std::string("/v1/lobbies/") + kId;

    server.Get("/v1/health", [](const httplib::Request&, httplib::Response& res) { Answer(res, 200, {{"ok", true}}); });

    // There is no caller before sign-in, so this route cannot go through Authed and needs its own
    // catch.
    server.Post("/v1/auth/anonymous", [&sessions](const httplib::Request& req, httplib::Response& res) {
        try {
            const Sessions::SignedIn s = sessions.SignIn();
            Answer(res, 200, {{"playerId", s.playerId}, {"sessionToken", s.token}, {"expiresIn", s.expiresIn / kSecond}});
        } catch (const ServiceError& e) {
            AnswerError(res, req, e);
        }
    });

    server.Post("/v1/lobbies", Authed(sessions, [&lobbies](const std::string& caller, const httplib::Request& req) {
        return lobbies.Create(caller, Body(req));
    }));
    server.Post("/v1/lobbies/query", Authed(sessions, [&lobbies](const std::string& caller, const httplib::Request& req) {
        return lobbies.Query(caller, Body(req));
    }));
    server.Post("/v1/lobbies/quickjoin", Authed(sessions, [&lobbies](const std::string& caller, const httplib::Request& req) {
        return lobbies.QuickJoin(caller, Body(req));
    }));
    server.Get(lobby, Authed(sessions, [&lobbies](const std::string& caller, const httplib::Request& req) {
        // matches[0] is the whole path; the ids captured by kId start at matches[1].
        return lobbies.Get(caller, req.matches[1]);
    }));
    server.Post(lobby + "/join", Authed(sessions, [&lobbies](const std::string& caller, const httplib::Request& req) {
        return lobbies.Join(caller, req.matches[1], Body(req));
    }));
    server.Post(lobby + "/heartbeat", Authed(sessions, [&lobbies](const std::string& caller, const httplib::Request& req) {
        // Heartbeat returns nothing, so the empty object keeps the answer valid JSON.
        lobbies.Heartbeat(caller, req.matches[1]);
        return json::object();
    }));
    server.Patch(lobby, Authed(sessions, [&lobbies](const std::string& caller, const httplib::Request& req) {
        return lobbies.Update(caller, req.matches[1], Body(req));
    }));
    server.Patch(lobby + "/players/" + kId,
                 Authed(sessions, [&lobbies](const std::string& caller, const httplib::Request& req) {
                     return lobbies.UpdatePlayer(caller, req.matches[1], req.matches[2], Body(req));
                 }));
    server.Delete(lobby + "/players/" + kId,
                  Authed(sessions, [&lobbies](const std::string& caller, const httplib::Request& req) {
                      lobbies.RemovePlayer(caller, req.matches[1], req.matches[2]);
                      return json::object();
                  }));

    server.Post("/v1/relay/allocations", Authed(sessions, [&relay](const std::string& caller, const httplib::Request& req) {
        return relay.Create(caller, Body(req));
    }));
    server.Post("/v1/relay/joincode", Authed(sessions, [&relay](const std::string& caller, const httplib::Request& req) {
        return relay.JoinCode(caller, Body(req));
    }));
    server.Post("/v1/relay/join", Authed(sessions, [&relay](const std::string& caller, const httplib::Request& req) {
        return relay.Join(caller, Body(req));
    }));

    server.set_payload_max_length(kMaxRequestBytes);
    server.set_tcp_nodelay(true);   // answers go out at once, not after the peer's delayed ack
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    // An idle kept-alive connection holds one of the server's worker threads, so it is dropped
    // after two seconds.
    server.set_keep_alive_timeout(2);
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library calls this for statuses of 400 and above, including answers AnswerError has
        // already filled; those must pass through unchanged.
        if (!res.body.empty()) return;
        // An unknown path gives 404 and NotFound; a body over the size limit gives 413 and
        // InvalidArgument.
        const std::string code = res.status == 404 ? "NotFound" : res.status < 500 ? "InvalidArgument" : "Internal";
        Answer(res, res.status, {{"error", {{"code", code}, {"message", "no such call (" + std::to_string(res.status) + ")"}}}});
    });
}

}  // namespace services
