/*
 * Turns lobby, sign-in and relay calls into HTTP requests with JSON bodies and hands the parsed
 * answers back through callbacks. A public method checks its preconditions on the main thread,
 * builds a Request and passes it with a parse function to Impl::Call, which queues it for the
 * single worker thread. Perform sends it with libcurl there and maps the outcome to a value or an
 * OnlineError, which is then posted to the main thread. The session token is shared between the
 * threads under a mutex, while the player id and the handlers stay on the main thread. Sign-in
 * must complete before the lobby and relay calls are sent.
 */
#include "platform/online/ServiceClient.h"

#include "engine/JsonRead.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/online/RelayProtocol.h"
#include "platform/online/RelayTransport.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>

namespace platform {

namespace {

using json = nlohmann::json;
// The longest answer taken from the service (a full query answer is far below this).
constexpr std::size_t kMaxAnswerBytes = 1024 * 1024;

// ---- records to and from JSON -------------------------------------------------------

const char* VisibilityName(Visibility v) {
    switch (v) {
        case Visibility::Public: return "public";
        case Visibility::Member: return "member";
        case Visibility::Private: return "private";
    }
    // Reached when the value matches no enumerator. The fallback agrees with VisibilityOf, which
    // also reads an unknown name as Member.
    return "member";
}

Visibility VisibilityOf(const std::string& name) {
    if (name == "public") return Visibility::Public;
    if (name == "private") return Visibility::Private;
    return Visibility::Member;
}

const char* FieldName(LobbyField f) {
    switch (f) {
        case LobbyField::AvailableSlots: return "AvailableSlots";
        case LobbyField::MaxPlayers: return "MaxPlayers";
        case LobbyField::Name: return "Name";
        case LobbyField::Created: return "Created";
        case LobbyField::LastUpdated: return "LastUpdated";
    }
    return "Created";
}

const char* OpName(FilterOp op) {
    switch (op) {
        case FilterOp::Eq: return "EQ";
        case FilterOp::Ne: return "NE";
        case FilterOp::Lt: return "LT";
        case FilterOp::Le: return "LE";
        case FilterOp::Gt: return "GT";
        case FilterOp::Ge: return "GE";
    }
    return "EQ";
}

// An empty index is left out of the JSON, and DataOf turns a missing index back into an empty
// string, so an entry keeps its meaning in both directions.
json DataJson(const DataMap& data) {
    json out = json::object();
    for (const auto& [key, entry] : data) {
        json e = {{"value", entry.value}, {"visibility", VisibilityName(entry.visibility)}};
        if (!entry.index.empty()) e["index"] = entry.index;
        out[key] = std::move(e);
    }
    return out;
}

json PlayerJson(const Player& player) { return {{"data", DataJson(player.data)}}; }

json FiltersJson(const std::vector<QueryFilter>& filters) {
    json out = json::array();
    for (const QueryFilter& f : filters) out.push_back({{"field", FieldName(f.field)}, {"op", OpName(f.op)}, {"value", f.value}});
    return out;
}

// Anything that is not an object, such as null, yields an empty map. Inside an object the rules
// are stricter: an entry without a string "value" throws, and Perform reports the whole answer as
// BadResponse.
DataMap DataOf(const json& j) {
    DataMap data;
    if (!j.is_object()) return data;
    for (const auto& [key, item] : j.items()) {
        DataObject entry;
        entry.value = item.at("value").get<std::string>();
        entry.visibility = VisibilityOf(item.value("visibility", "member"));
        entry.index = item.value("index", "");
        data[key] = std::move(entry);
    }
    return data;
}

// Keys read with at() are required and throw when missing; keys read with value() fall back to the
// given default. The parse functions rely on Perform to catch these exceptions, so they must not
// be called outside its try block.
Lobby LobbyOf(const json& j) {
    Lobby l;
    l.id = j.at("id").get<std::string>();
    l.name = j.at("name").get<std::string>();
    l.lobbyCode = j.value("lobbyCode", "");
    l.maxPlayers = j.at("maxPlayers").get<int>();
    l.availableSlots = j.at("availableSlots").get<int>();
    l.isPrivate = j.value("isPrivate", false);
    l.isLocked = j.value("isLocked", false);
    l.hostId = j.at("hostId").get<std::string>();
    l.data = DataOf(j.value("data", json::object()));
    for (const json& p : j.at("players")) {
        Player player;
        player.id = p.at("id").get<std::string>();
        // The type of the default decides the type that is read. A plain 0 would read an int, and
        // a time such as 1700000000000 ms does not fit in 32 bits.
        player.joinedMs = p.value("joinedMs", std::int64_t{0});
        player.data = DataOf(p.value("data", json::object()));
        l.players.push_back(std::move(player));
    }
    l.createdMs = j.value("createdMs", std::int64_t{0});
    l.lastUpdatedMs = j.value("lastUpdatedMs", std::int64_t{0});
    return l;
}

std::vector<std::uint8_t> KeyOf(const json& j) {
    // The buffer gets its full size first, because FromBase64 writes into it and reports a failed
    // decode by returning false.
    std::vector<std::uint8_t> key(relay::kKeySize);
    if (!relay::FromBase64(j.at("key").get<std::string>(), key)) throw std::runtime_error("bad relay key");
    return key;
}

RelayEndpoint EndpointOf(const json& j) {
    const int port = j.at("relayPort").get<int>();
    // The range is checked while the port is still an int. After the cast it would be too late:
    // 70000 would wrap to 4464 and look like a usable port.
    if (port <= 0 || port > 65535) throw std::runtime_error("bad relay port");
    return {j.at("relayHost").get<std::string>(), static_cast<std::uint16_t>(port)};
}

// The connection data is the allocation id itself, decoded from its hex text to raw bytes. An id
// that does not decode throws, which fails the whole answer.
std::vector<std::uint8_t> ConnectionDataOf(const std::string& allocationId) {
    relay::AllocationId id{};
    if (!relay::FromHex(allocationId, id)) throw std::runtime_error("bad allocation id");
    return {id.begin(), id.end()};
}

Allocation AllocationOf(const json& j) {
    Allocation a;
    a.allocationId = j.at("allocationId").get<std::string>();
    a.region = j.value("region", "");
    a.maxConnections = j.value("maxConnections", 0);
    a.endpoint = EndpointOf(j);
    // Derived from the id read above, so allocationId has to be filled in first.
    a.connectionData = ConnectionDataOf(a.allocationId);
    a.key = KeyOf(j);
    return a;
}

JoinAllocation JoinAllocationOf(const json& j) {
    JoinAllocation a;
    a.allocationId = j.at("allocationId").get<std::string>();
    a.region = j.value("region", "");
    a.endpoint = EndpointOf(j);
    a.connectionData = ConnectionDataOf(a.allocationId);
    // The service sends one allocation id to a joining client, so its own and the host's
    // connection data hold the same bytes.
    a.hostConnectionData = a.connectionData;
    a.key = KeyOf(j);
    return a;
}

// The error name in the body wins over the HTTP status, since it is more precise: "LobbyFull"
// gives LobbyFull whatever the status is. With an empty or unknown name the status decides, so 404
// gives NotFound, and a status without a case, such as 409, gives Internal.
OnlineErrorCode CodeOf(const std::string& name, int status) {
    static const std::pair<const char*, OnlineErrorCode> names[] = {
        {"Unauthorized", OnlineErrorCode::Unauthorized}, {"Forbidden", OnlineErrorCode::Forbidden},
        {"NotFound", OnlineErrorCode::NotFound},         {"LobbyFull", OnlineErrorCode::LobbyFull},
        {"NoOpenLobby", OnlineErrorCode::NoOpenLobby},   {"InvalidArgument", OnlineErrorCode::InvalidArgument},
        {"RateLimited", OnlineErrorCode::RateLimited},   {"Internal", OnlineErrorCode::Internal}};
    for (const auto& [n, code] : names)
        if (name == n) return code;
    switch (status) {
        case 400: return OnlineErrorCode::InvalidArgument;
        case 401: return OnlineErrorCode::Unauthorized;
        case 403: return OnlineErrorCode::Forbidden;
        case 404: return OnlineErrorCode::NotFound;
        case 429:
        case 503: return OnlineErrorCode::RateLimited;
        default: return OnlineErrorCode::Internal;
    }
}

// A path segment from an id; anything but letters and digits is refused before sending.
bool SafeSegment(const std::string& id) {
    // Ids are pasted into the URL path without escaping, so a slash, dot, question mark or percent
    // sign would change which address is called: "ab/cd" is refused. The lambda takes unsigned
    // char because isalnum is undefined for negative char values.
    return !id.empty() && id.size() <= 64 &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// The service's one-line reason, cut to a sane length, with control characters flattened.
std::string OneLine(const std::string& text) {
    // The cut comes before the clean-up, so a very long message costs no more than 200 bytes of
    // work. Line breaks become spaces, which keeps the message on one log line.
    constexpr std::size_t kMaxMessage = 200;
    std::string line = text.substr(0, kMaxMessage);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return line;
}

// The error of a refused call, from whatever the answer's body holds.
OnlineError RefusalOf(OnlineService service, int status, const json& body) {
    std::string code, message = "the service refused the call (HTTP " + std::to_string(status) + ")";
    // The body may be a discarded value when the answer was not JSON, so its kind is tested first.
    // The contains() test is required as well: operator[] on a const json object is undefined for
    // a missing key.
    const json* error = body.is_object() && body.contains("error") ? &body["error"] : nullptr;
    if (error && error->is_object()) {
        // Each part is taken on its own. A missing or non-string code leaves the name empty, so
        // CodeOf goes by the status, and a missing message keeps the default text with the status
        // number.
        if (error->contains("code") && (*error)["code"].is_string()) code = (*error)["code"].get<std::string>();
        if (error->contains("message") && (*error)["message"].is_string())
            message = OneLine((*error)["message"].get<std::string>());
    }
    return OnlineError{service, CodeOf(code, status), message};
}

struct Request {
    std::string method;
    std::string path;
    std::string body;
    // Requests written with three values keep this default. The health check and the sign-in pass
    // false, as they need no session.
    bool withToken = true;
};

// One easy handle and its header list, freed together.
struct CurlRequest {
    CURL* handle = curl_easy_init();
    curl_slist* headers = nullptr;
    // libcurl writes its error text here during the transfer, so the buffer has to live as long as
    // the handle that points to it.
    char error[CURL_ERROR_SIZE] = {};

    CurlRequest() = default;
    // Copying is ruled out because two copies would free the same handle and header list.
    CurlRequest(const CurlRequest&) = delete;
    CurlRequest& operator=(const CurlRequest&) = delete;
    ~CurlRequest() {
        curl_slist_free_all(headers);
        curl_easy_cleanup(handle);
    }
    void AddHeader(const std::string& line) {
        // curl_slist_append returns null on failure and leaves the old list intact. Assigning that
        // null would lose the headers collected so far.
        if (curl_slist* longer = curl_slist_append(headers, line.c_str())) headers = longer;
    }
    // libcurl does not fill the buffer for every error; the general text for the code stands in
    // when it is empty.
    std::string ErrorText(CURLcode code) const { return error[0] != '\0' ? error : curl_easy_strerror(code); }
};

// The answer as it arrives, capped at kMaxAnswerBytes whatever length it announces.
struct Answer {
    std::string received;
    bool tooLong = false;
};

// libcurl calls this once per received chunk. The limit is tested before the append, so the buffer
// never grows past it: with 1048000 bytes held, a chunk of 576 fills it exactly and is accepted,
// while one of 577 ends the transfer.
std::size_t CollectAnswer(char* data, std::size_t size, std::size_t count, void* userdata) {
    auto& answer = *static_cast<Answer*>(userdata);
    const std::size_t length = size * count;
    if (answer.received.size() + length > kMaxAnswerBytes) {
        answer.tooLong = true;
        return 0;   // libcurl ends the transfer
    }
    answer.received.append(data, length);
    return length;
}

// The global set-up of libcurl is process-wide, so the flag is shared by all clients, and it runs
// on the worker when the first request is performed.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// ---- the worker -------------------------------------------------------------------------

struct ServiceClient::Impl {
    // Set in the constructor before a worker exists and not changed afterwards, which is why it is
    // read without the lock.
    std::string baseUrl;

    // Guarded by `mutex`: the job queue, the token (the worker reads it for every call), the
    // socket of the request in flight (shut down to end it at once when the client closes).
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::string token;
    // One value is enough because the worker performs one request at a time.
    curl_socket_t inFlight = CURL_SOCKET_BAD;
    std::atomic<bool> stopRequested{false};   // read by libcurl's progress callback
    std::thread worker;

    // Main thread only.
    std::string playerId;
    // Called in the order they were added, after each successful sign-in.
    std::vector<std::function<void()>> signedInHandlers;

    void Run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                // The predicate covers both spurious wake-ups and a job queued before the wait
                // began.
                wake.wait(lock, [this] { return stopping || !jobs.empty(); });
                // Stopping is tested before a job is taken, so work still queued at shutdown is
                // not started.
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // Runs without the lock. The job takes the same mutex in Prepare and in the socket
            // callbacks, so holding it here would deadlock, and it would also block the main
            // thread in Enqueue for the whole request.
            job();
        }
    }

    void Enqueue(std::function<void()> job) {
        {
            std::lock_guard lock(mutex);
            // A job that arrives after Stop is dropped without its completion being called.
            if (stopping) return;
            jobs.push_back(std::move(job));
            // The worker starts with the first request: a process with a second thread pays for
            // locking in every stdio call, and the window's start-up reads big files with them.
            if (!worker.joinable()) worker = std::thread([this] { Run(); });
        }
        wake.notify_one();
    }

    // Called by the destructor: no more jobs, and the request in flight ends now.
    void Stop() {
        // The lock is held through the shutdown call below. SocketClosing needs it before it
        // closes the socket, so the descriptor cannot be closed and reused for something else in
        // between.
        std::lock_guard lock(mutex);
        stopping = true;
        stopRequested.store(true);
        // Queued jobs go away together with their completions, so a caller must not count on
        // hearing back once the client is destroyed.
        jobs.clear();
        if (inFlight != CURL_SOCKET_BAD) shutdown(inFlight, SHUT_RDWR);   // a slow answer does not hold up the shutdown
        sodium_memzero(token.data(), token.size());
    }

    // Runs the request on the worker; `parse` turns a good answer into the value.
    template <class T>
    void Call(OnlineService service, Request request, std::function<T(const json&)> parse, OnlineDone<T> done) {
        // Capturing this is enough for the job, because the destructor joins the worker before
        // Impl goes away. The lambda is mutable so that done can be moved out of it.
        Enqueue([this, service, request = std::move(request), parse = std::move(parse), done = std::move(done)]() mutable {
            OnlineResult<T> result = Perform<T>(service, request, parse);
            // The posted closure holds no pointer to Impl, since it may run after the client has
            // been destroyed.
            eng::Engine::Get().Post([done = std::move(done), result = std::move(result)]() mutable {
                done(std::move(result));
            });
        });
    }

    // libcurl's socket callbacks: the request's socket is known while it is open.
    static int SocketOpened(void* self, curl_socket_t socket, curlsocktype) {
        auto& impl = *static_cast<Impl*>(self);
        std::lock_guard lock(impl.mutex);
        impl.inFlight = socket;
        // Covers a Stop that came before the socket existed and so had nothing to shut down. The
        // error makes libcurl give up the connection instead of starting it.
        return impl.stopping ? CURL_SOCKOPT_ERROR : CURL_SOCKOPT_OK;
    }
    static int SocketClosing(void* self, curl_socket_t socket) {
        auto& impl = *static_cast<Impl*>(self);
        {
            std::lock_guard lock(impl.mutex);
            // The comparison keeps the closing of one socket from wiping the record of another
            // that was opened since.
            if (impl.inFlight == socket) impl.inFlight = CURL_SOCKET_BAD;
        }
        return close(socket);
    }
    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        // A non-zero return makes libcurl abort the transfer. The atomic flag lets this frequent
        // callback do without the mutex.
        return static_cast<Impl*>(self)->stopRequested.load() ? 1 : 0;
    }

    // Sets up one request on `curl`: address, method and body, headers, time-outs, callbacks.
    void Prepare(CurlRequest& curl, const Request& request, Answer& answer) {
        CURL* h = curl.handle;
        const std::string url = baseUrl + request.path;
        // libcurl copies the URL, so the local string may go out of scope when this method
        // returns.
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(h, CURLOPT_PROXY, "");   // straight to the service, whatever the environment says
        // Keeps libcurl from using signals for its time-outs, which would not suit a process with
        // several threads.
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, 2000L);
        // Nothing sent or received for 5 s ends the call, as a read or write time-out.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 5L);
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, curl.error);
        if (request.withToken) {
            // The token can be replaced from the main thread, so it is read under the lock, at the
            // moment of sending rather than when the call was queued.
            std::lock_guard lock(mutex);
            if (!token.empty()) {
                std::string line = "Authorization: Bearer " + token;
                curl.AddHeader(line);
                // The header list holds its own copy of the line, so the temporary one can be
                // wiped right away.
                sodium_memzero(line.data(), line.size());
            }
        }
        if (request.method == "GET") {
            curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        } else {
            // Setting the post fields below already selects POST. For PATCH and DELETE this
            // replaces just the method word and leaves the handling of the body as it is.
            if (request.method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
            // libcurl keeps this pointer without copying the text. The request belongs to the
            // running job and outlives the transfer.
            curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.c_str());
            curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl.AddHeader("Content-Type: application/json");
            curl.AddHeader("Expect:");   // the body goes at once, without waiting for a "100 Continue"
        }
        // Comes after the last AddHeader, because the first append turns the list from null into a
        // real pointer, and libcurl keeps the pointer it is given here.
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, curl.headers);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CollectAnswer);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer);
        // The progress callback is not called unless this is switched off.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(h, CURLOPT_SOCKOPTFUNCTION, &SocketOpened);
        curl_easy_setopt(h, CURLOPT_SOCKOPTDATA, this);
        curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, &SocketClosing);
        curl_easy_setopt(h, CURLOPT_CLOSESOCKETDATA, this);
    }

    OnlineError Unreachable(OnlineService service, const std::string& reason) const {
        return OnlineError{service, OnlineErrorCode::Unreachable,
                           "the online service at " + baseUrl + " cannot be reached (" + reason + ")"};
    }

    template <class T>
    OnlineResult<T> Perform(OnlineService service, const Request& request, const std::function<T(const json&)>& parse) {
        InitCurlOnce();
        CurlRequest curl;
        if (!curl.handle) return Unreachable(service, curl_easy_strerror(CURLE_FAILED_INIT));
        Answer answer;
        Prepare(curl, request, answer);
        const CURLcode sent = curl_easy_perform(curl.handle);
        // Tested before the transfer code: CollectAnswer stops the transfer, so libcurl reports an
        // error too, and an oversized answer would otherwise appear as Unreachable.
        if (answer.tooLong)
            return OnlineError{service, OnlineErrorCode::BadResponse, "the service's answer is too long"};
        if (sent != CURLE_OK) return Unreachable(service, curl.ErrorText(sent));
        // Must be a long, as libcurl writes through the pointer as one.
        long status = 0;
        curl_easy_getinfo(curl.handle, CURLINFO_RESPONSE_CODE, &status);
        const json body = eng::ParseJsonStrict(answer.received).value;
        // Refusals are handled before the body is required to be JSON, so a 500 with an HTML page
        // is still reported as a refusal with its status and not as an unreadable answer.
        if (status >= 400) return RefusalOf(service, static_cast<int>(status), body);
        try {
            if (body.is_discarded()) throw std::runtime_error("not JSON");
            return parse(body);
        } catch (const std::exception& e) {
            return OnlineError{service, OnlineErrorCode::BadResponse,
                               std::string("the service's answer could not be read (") + e.what() + ")"};
        }
    }
};

namespace {

// Posts the error rather than calling done directly, so a caller gets its completion after the
// method has returned, just as with a call that was sent.
template <class T>
void FailLater(OnlineDone<T> done, OnlineError error) {
    eng::Engine::Get().Post([done = std::move(done), error = std::move(error)]() mutable { done(std::move(error)); });
}

// Ignores the content, but Perform has already insisted on JSON by then.
Unit NoValue(const json&) { return {}; }

}  // namespace

std::string DefaultServiceUrl(const std::filesystem::path& assetsFolder) {
    std::string host = "127.0.0.1";
    int port = 7780;
    std::ifstream in(assetsFolder / "config" / "online_services.json");
    // The false turns exceptions off: broken text gives a discarded value. A file that cannot be
    // opened gives null and leads to the defaults without a warning.
    const json j = in ? json::parse(in, nullptr, false) : json();
    if (j.is_object()) {
        // Each setting is taken separately, so a file with just a port keeps the default host.
        if (j.contains("bindAddress") && j["bindAddress"].is_string()) host = j["bindAddress"].get<std::string>();
        if (j.contains("httpPort") && j["httpPort"].is_number_integer()) port = j["httpPort"].get<int>();
    } else if (in) {
        eng::LogWarning("online: the service configuration is not a JSON object; using 127.0.0.1:7780");
    }
    // The wildcard address tells a server to listen on every interface. It is no destination for a
    // client, so loopback takes its place.
    if (host == "0.0.0.0") host = "127.0.0.1";
    return "http://" + host + ":" + std::to_string(port);
}

std::unique_ptr<OnlineServices> MakeServiceClient(const std::string& baseUrl) {
    return std::make_unique<ServiceClient>(baseUrl);
}

ServiceClient::ServiceClient(std::string baseUrl) : impl_(std::make_shared<Impl>()) {
    impl_->baseUrl = std::move(baseUrl);
}

ServiceClient::~ServiceClient() {
    impl_->Stop();
    impl_->wake.notify_one();
    if (impl_->worker.joinable()) impl_->worker.join();   // Stop() holds the lock: no worker starts after it
}

// Leaves the player id alone, so IsSignedIn does not change with the token.
void ServiceClient::SetSessionTokenForTests(const std::string& token) {
    std::lock_guard lock(impl_->mutex);
    impl_->token = token;
}

void ServiceClient::Initialize(OnlineDone<Unit> done) {
    impl_->Call<Unit>(OnlineService::Authentication, {"GET", "/v1/health", "", false}, NoValue, std::move(done));
}

std::unique_ptr<ITransport> ServiceClient::CreateTransport() { return std::make_unique<RelayTransport>(); }

void ServiceClient::SignInAnonymously(OnlineDone<Unit> done) {
    // A weak pointer, because the lambdas are stored in the job queue that Impl itself owns, where
    // a strong one would form a cycle. The completion can also run after the client is gone.
    std::weak_ptr<Impl> weak = impl_;
    auto parse = [weak](const json& j) {
        auto impl = weak.lock();
        const std::string token = j.at("sessionToken").get<std::string>();
        const std::string playerId = j.at("playerId").get<std::string>();
        if (token.empty() || playerId.empty()) throw std::runtime_error("empty sign-in");
        if (impl) {
            // The parse function runs on the worker. Storing the token here, before the completion
            // is posted, means it is in place by the time IsSignedIn turns true.
            std::lock_guard lock(impl->mutex);
            impl->token = token;
        }
        return playerId;
    };
    // The player id becomes visible on the main thread, where the handlers run.
    impl_->Call<std::string>(OnlineService::Authentication, {"POST", "/v1/auth/anonymous", "{}", false}, parse,
                             [weak, done = std::move(done)](OnlineResult<std::string> result) {
                                 // Holds Impl until the end of the lambda, so the loop over the
                                 // handlers stays valid even if done destroys the client.
                                 auto impl = weak.lock();
                                 if (!result.ok()) return done(result.error());
                                 if (impl) impl->playerId = result.value();
                                 // The id is set first, so done and the handlers already see
                                 // IsSignedIn as true.
                                 done(Unit{});
                                 if (impl)
                                     for (auto& handler : std::vector(impl->signedInHandlers)) handler();
                             });
}

void ServiceClient::AddSignedInHandler(std::function<void()> handler) {
    impl_->signedInHandlers.push_back(std::move(handler));
}

// Reads main-thread state without a lock, so call it from there.
bool ServiceClient::IsSignedIn() const { return !impl_->playerId.empty(); }
std::string ServiceClient::PlayerId() const { return impl_->playerId; }

namespace {
OnlineError NotSignedIn(OnlineService service) {
    return {service, OnlineErrorCode::Unauthorized, "not signed in"};
}
OnlineError BadId(OnlineService service) {
    return {service, OnlineErrorCode::InvalidArgument, "not a valid id"};
}
}  // namespace

namespace {
// The common preconditions of a lobby call, checked on the main thread: true (and the call
// failed later) when it must not be sent.
template <class T>
bool Refuse(bool signedIn, OnlineDone<T>& done, std::initializer_list<const std::string*> ids) {
    // Moves from done on the paths that return true. After false it is untouched, and the caller
    // goes on to pass it to Call.
    if (!signedIn) {
        FailLater(std::move(done), NotSignedIn(OnlineService::Lobby));
        return true;
    }
    for (const std::string* id : ids) {
        if (SafeSegment(*id)) continue;
        FailLater(std::move(done), BadId(OnlineService::Lobby));
        return true;
    }
    return false;
}
}  // namespace

void ServiceClient::CreateLobby(const std::string& name, int maxPlayers, const CreateLobbyOptions& options,
                                OnlineDone<Lobby> done) {
    if (!IsSignedIn()) return FailLater(std::move(done), NotSignedIn(OnlineService::Lobby));
    const json body = {{"name", name},
                       {"maxPlayers", maxPlayers},
                       {"isPrivate", options.isPrivate},
                       {"isLocked", options.isLocked},
                       {"player", PlayerJson(options.player)},
                       {"data", DataJson(options.data)}};
    impl_->Call<Lobby>(OnlineService::Lobby, {"POST", "/v1/lobbies", body.dump()}, LobbyOf, std::move(done));
}

void ServiceClient::QueryLobbies(const QueryLobbiesOptions& options, OnlineDone<std::vector<Lobby>> done) {
    if (!IsSignedIn()) return FailLater(std::move(done), NotSignedIn(OnlineService::Lobby));
    // A JSON array, so the sort fields reach the service in the order the caller gave them.
    json order = json::array();
    for (const QueryOrder& o : options.order) order.push_back({{"field", FieldName(o.field)}, {"asc", o.ascending}});
    const json body = {{"count", options.count}, {"filters", FiltersJson(options.filters)}, {"order", order}};
    auto parse = [](const json& j) {
        std::vector<Lobby> lobbies;
        // One lobby that cannot be read fails the whole query; no partial list is returned.
        for (const json& l : j.at("results")) lobbies.push_back(LobbyOf(l));
        return lobbies;
    };
    impl_->Call<std::vector<Lobby>>(OnlineService::Lobby, {"POST", "/v1/lobbies/query", body.dump()}, parse,
                                    std::move(done));
}

void ServiceClient::JoinLobbyById(const std::string& lobbyId, const JoinLobbyOptions& options, OnlineDone<Lobby> done) {
    if (Refuse(IsSignedIn(), done, {&lobbyId})) return;
    const json body = {{"player", PlayerJson(options.player)}};
    impl_->Call<Lobby>(OnlineService::Lobby, {"POST", "/v1/lobbies/" + lobbyId + "/join", body.dump()}, LobbyOf,
                       std::move(done));
}

void ServiceClient::QuickJoinLobby(const QuickJoinLobbyOptions& options, OnlineDone<Lobby> done) {
    if (!IsSignedIn()) return FailLater(std::move(done), NotSignedIn(OnlineService::Lobby));
    const json body = {{"player", PlayerJson(options.player)}, {"filters", FiltersJson(options.filters)}};
    impl_->Call<Lobby>(OnlineService::Lobby, {"POST", "/v1/lobbies/quickjoin", body.dump()}, LobbyOf, std::move(done));
}

void ServiceClient::GetLobby(const std::string& lobbyId, OnlineDone<Lobby> done) {
    if (Refuse(IsSignedIn(), done, {&lobbyId})) return;
    impl_->Call<Lobby>(OnlineService::Lobby, {"GET", "/v1/lobbies/" + lobbyId, ""}, LobbyOf, std::move(done));
}

void ServiceClient::SendHeartbeatPing(const std::string& lobbyId, OnlineDone<Unit> done) {
    if (Refuse(IsSignedIn(), done, {&lobbyId})) return;
    impl_->Call<Unit>(OnlineService::Lobby, {"POST", "/v1/lobbies/" + lobbyId + "/heartbeat", "{}"}, NoValue,
                      std::move(done));
}

void ServiceClient::UpdateLobby(const std::string& lobbyId, const UpdateLobbyOptions& options, OnlineDone<Lobby> done) {
    if (Refuse(IsSignedIn(), done, {&lobbyId})) return;
    // The data object is sent even when empty, while the optional fields below are added just when
    // set, so an unset one is absent from the request rather than sent as null.
    json body = {{"data", DataJson(options.data)}};
    if (options.name) body["name"] = *options.name;
    if (options.maxPlayers) body["maxPlayers"] = *options.maxPlayers;
    if (options.isPrivate) body["isPrivate"] = *options.isPrivate;
    if (options.isLocked) body["isLocked"] = *options.isLocked;
    // Travels in the body, not in the path, so it does not go through the id check in Refuse.
    if (options.hostId) body["hostId"] = *options.hostId;
    impl_->Call<Lobby>(OnlineService::Lobby, {"PATCH", "/v1/lobbies/" + lobbyId, body.dump()}, LobbyOf, std::move(done));
}

void ServiceClient::UpdatePlayer(const std::string& lobbyId, const std::string& playerId,
                                 const UpdatePlayerOptions& options, OnlineDone<Lobby> done) {
    // Both ids become path segments, so both are checked.
    if (Refuse(IsSignedIn(), done, {&lobbyId, &playerId})) return;
    const json body = {{"data", DataJson(options.data)}};
    impl_->Call<Lobby>(OnlineService::Lobby, {"PATCH", "/v1/lobbies/" + lobbyId + "/players/" + playerId, body.dump()},
                       LobbyOf, std::move(done));
}

void ServiceClient::RemovePlayer(const std::string& lobbyId, const std::string& playerId, OnlineDone<Unit> done) {
    if (Refuse(IsSignedIn(), done, {&lobbyId, &playerId})) return;
    impl_->Call<Unit>(OnlineService::Lobby, {"DELETE", "/v1/lobbies/" + lobbyId + "/players/" + playerId, ""}, NoValue,
                      std::move(done));
}

void ServiceClient::CreateAllocation(int maxConnections, const std::string& region, OnlineDone<Allocation> done) {
    if (!IsSignedIn()) return FailLater(std::move(done), NotSignedIn(OnlineService::Relay));
    json body = {{"maxConnections", maxConnections}};
    // An empty region is left out instead of being sent as an empty string.
    if (!region.empty()) body["region"] = region;
    impl_->Call<Allocation>(OnlineService::Relay, {"POST", "/v1/relay/allocations", body.dump()}, AllocationOf,
                            std::move(done));
}

void ServiceClient::GetJoinCode(const std::string& allocationId, OnlineDone<std::string> done) {
    if (!IsSignedIn()) return FailLater(std::move(done), NotSignedIn(OnlineService::Relay));
    // The id goes in the JSON body, where dump() escapes it, so it needs no segment check.
    const json body = {{"allocationId", allocationId}};
    auto parse = [](const json& j) { return j.at("joinCode").get<std::string>(); };
    impl_->Call<std::string>(OnlineService::Relay, {"POST", "/v1/relay/joincode", body.dump()}, parse, std::move(done));
}

// The result type is written with its namespace because inside the class the plain name means this
// method.
void ServiceClient::JoinAllocation(const std::string& joinCode, OnlineDone<platform::JoinAllocation> done) {
    if (!IsSignedIn()) return FailLater(std::move(done), NotSignedIn(OnlineService::Relay));
    const json body = {{"joinCode", joinCode}};
    impl_->Call<platform::JoinAllocation>(OnlineService::Relay, {"POST", "/v1/relay/join", body.dump()},
                                          JoinAllocationOf, std::move(done));
}

}  // namespace platform
