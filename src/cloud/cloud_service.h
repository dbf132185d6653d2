#pragma once
// The HTTP side of the cloud save: "/saveData", "/getData" and "/deleteData" (POST,
// JSON bodies, the Basic credential) and an open "/health" for load balancers.
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

#include "cloud/credential.h"
#include "cloud/rate_limiter.h"
#include "cloud/save_store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace cloud {

inline constexpr size_t MAX_BODY_BYTES = 4096;

struct ServiceOptions {
    std::string host = "127.0.0.1";
    int port = 8088;  // 0: any free port (Bind says which)
    std::string credential;
    double ratePerSecond = 20;  // per client; 0 turns the limit off
    double rateBurst = 40;
    // Behind a reverse proxy the client is the last address the proxy appended to
    // X-Forwarded-For; only trust it when every request comes through that proxy.
    bool trustForwardedFor = false;
    int threads = 16;
    std::string certFile, keyFile;      // both set: HTTPS
    std::ostream* accessLog = nullptr;  // one line per request; none when null
    std::ostream* errorLog = nullptr;   // storage failures; none when null
};

class CloudService {
public:
    // Throws std::runtime_error when the certificate or key cannot be used.
    CloudService(SaveStore& store, ServiceOptions options);
    ~CloudService();

    // Binds the listening socket; returns the port. Throws when the address is taken.
    int Bind();
    // Serves until Stop; requests under way finish first.
    void Run();
    // Safe from any thread.
    void Stop();

private:
    void Route();
    bool Admit(const httplib::Request& req, httplib::Response& res);
    void Reply(httplib::Response& res, int status, const std::string& body);
    void LogAccess(const httplib::Request& req, const httplib::Response& res);
    void LogError(const std::string& line);
    std::string ClientOf(const httplib::Request& req) const;

    SaveStore& _store;
    ServiceOptions _options;
    CredentialCheck _credential;
    RateLimiter _limiter;
    std::unique_ptr<httplib::Server> _server;
    std::mutex _logMutex;
};

}  // namespace cloud
