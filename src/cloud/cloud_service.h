#pragma once
// The HTTP side of the cloud save: "/saveData", "/getData" and "/deleteData" (POST,
// JSON bodies, the Basic credential) and an open "GET /health" for load balancers.
//
// Served by libmicrohttpd on a few epoll threads, so an idle or slow connection costs a
// socket and a little memory, never a thread. Everything about a request is decided
// from its headers before any of its body is read: the rate limit, the path and method,
// the credential, the body's encoding and declared length. Of a body without a length
// (chunked) nothing past the limit is kept, and it gets a 413. Storage calls run on a
// pool of their own while their connection waits suspended.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

#include "cloud/credential.h"
#include "cloud/rate_limiter.h"
#include "cloud/save_store.h"

struct MHD_Connection;
struct MHD_Daemon;

namespace cloud {

inline constexpr size_t MAX_BODY_BYTES = 4096;
inline constexpr int DEFAULT_MAX_CONNECTIONS = 20000;

struct ServiceOptions {
    std::string host = "127.0.0.1";
    int port = 8088;  // 0: any free port (Bind says which)
    std::string credential;
    double ratePerSecond = 20;  // per client; 0 turns the limit off
    double rateBurst = 40;
    // Behind a reverse proxy the client is the last address the proxy appended to
    // X-Forwarded-For; only trust it when every request comes through that proxy.
    bool trustForwardedFor = false;
    int threads = 16;      // storage calls at once
    int eventThreads = 4;  // threads that serve the sockets
    int maxConnections = DEFAULT_MAX_CONNECTIONS;
    size_t maxHeaderBytes = 8192;                     // request line and headers together
    std::chrono::milliseconds idleTimeout{30000};     // quiet between requests
    std::chrono::milliseconds requestTimeout{10000};  // a request's headers and body; a reply's sending
    std::chrono::milliseconds stopGrace{2000};        // for requests under way when stopping
    std::string certFile, keyFile;                    // both set: HTTPS
    std::ostream* accessLog = nullptr;                // one line per request; none when null
    size_t accessLogLines = 8192;                     // waiting for a slow log at most; more are dropped
    std::ostream* errorLog = nullptr;                 // storage failures; none when null
};

class CloudService {
public:
    // Throws std::runtime_error when the certificate or key cannot be used.
    CloudService(SaveStore& store, ServiceOptions options);
    ~CloudService();

    // Binds the listening socket; returns the port. Throws when the address is taken.
    int Bind();
    // Serves until Stop; then takes no new connection, lets requests under way finish
    // within the grace, and closes every connection.
    void Run();
    // Safe from any thread, also before Run.
    void Stop();

    size_t AccessLinesDropped() const;
    size_t ConnectionsCut() const;  // past a deadline

    struct Exchange;

private:
    struct Callbacks;  // libmicrohttpd's, in the source file
    friend struct Callbacks;

    // Both return libmicrohttpd's yes or no: whether the connection goes on.
    int Admit(MHD_Connection* connection, Exchange& exchange);
    int Reply(MHD_Connection* connection, Exchange& exchange);
    void Work(Exchange& exchange);
    void LogAccess(const Exchange& exchange);
    void LogError(const std::string& line);
    std::string ClientOf(MHD_Connection* connection) const;

    SaveStore& _store;
    ServiceOptions _options;
    CredentialCheck _credential;
    RateLimiter _limiter;
    std::string _cert, _key;  // PEM text, for HTTPS
    int _listenFd = -1;

    struct Parts;  // the server, its workers, logs and deadlines while it runs
    std::unique_ptr<Parts> _parts;

    std::mutex _stateMutex;
    std::condition_variable _stateChanged;
    bool _stopAsked = false;
    int _underWay = 0;              // requests whose headers have come and whose reply is not yet sent
    size_t _dropped = 0, _cut = 0;  // of a finished run
};

}  // namespace cloud
