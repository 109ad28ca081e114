#pragma once
// A refused or failed service call: the HTTP status, a short machine code and a message
// for people. Thrown by the stores, turned into a JSON error answer by the HTTP front end.
#include <stdexcept>
#include <string>

namespace services {

class ServiceError : public std::runtime_error {
public:
    ServiceError(int status, std::string code, const std::string& message)
        : std::runtime_error(message), status_(status), code_(std::move(code)) {}
    int status() const { return status_; }
    const std::string& code() const { return code_; }

private:
    int status_;
    std::string code_;
};

// The codes are the names the game's client maps to its own error codes.
inline ServiceError BadRequest(const std::string& message) { return {400, "InvalidArgument", message}; }
inline ServiceError Unauthorized(const std::string& message) { return {401, "Unauthorized", message}; }
inline ServiceError Forbidden(const std::string& message) { return {403, "Forbidden", message}; }
inline ServiceError NotFound(const std::string& message) { return {404, "NotFound", message}; }
inline ServiceError Conflict(const std::string& code, const std::string& message) { return {409, code, message}; }
inline ServiceError Unavailable(const std::string& message) { return {503, "RateLimited", message}; }

}  // namespace services
