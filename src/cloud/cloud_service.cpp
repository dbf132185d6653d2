/*
 * Serves the save store over HTTP or HTTPS. A POST passes the rate limit and the credential check,
 * then its body is parsed and the store is called; answers are JSON. Bind must succeed before Run,
 * which holds its thread until Stop is called from elsewhere. Handlers run at the same time on the
 * pool's threads and share the store, the limiter and the credential, while one mutex keeps log
 * lines whole. An exception from a handler is logged in detail but reaches the client only as a
 * general 503 or 500.
 */
#include "cloud/cloud_service.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace cloud {

namespace {

using Clock = std::chrono::steady_clock;

// Set when a request is routed; the access log line of the same request, written on
// the same worker thread, reads it.
thread_local Clock::time_point t_requestStart;

std::string ErrorBody(const std::string& reason) { return nlohmann::json{{"error", reason}}.dump(); }

std::string UtcNow() {
    using namespace std::chrono;
    // Seconds and milliseconds come from this one reading; with two, a second could pass in
    // between and the stamp would be off by almost that much. strftime has no fractions, so they
    // are added after it: 5 ms ends in ".005Z".
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm tm{};
    // Fills the caller's own tm; plain gmtime uses a shared buffer that other worker threads could
    // overwrite.
    gmtime_r(&seconds, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03dZ", text, static_cast<int>(ms));
    return out;
}

// A decoded path may hold any byte; a log line holds one line.
std::string Printable(std::string text) {
    if (text.size() > 200) text.resize(200);
    // The cast matters where char is signed: bytes of UTF-8 text would be negative there, count as
    // below 0x20 and turn into question marks.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

}  // namespace

// The credential and the limiter are built from _options, since the parameter has been moved from
// by then. Members are initialised in the order of their declaration, so _options has to be
// declared before both.
CloudService::CloudService(SaveStore& store, ServiceOptions options)
    : _store(store),
      _options(std::move(options)),
      _credential(_options.credential),
      _limiter(_options.ratePerSecond, _options.rateBurst) {
    // One file name alone also enters this branch and throws, so a half-configured service does
    // not start on plain HTTP.
    if (!_options.certFile.empty() || !_options.keyFile.empty()) {
        if (_options.certFile.empty() || _options.keyFile.empty())
            throw std::runtime_error("HTTPS needs both --cert and --key");
        auto server = std::make_unique<httplib::SSLServer>(_options.certFile.c_str(), _options.keyFile.c_str());
        if (!server->is_valid())
            throw std::runtime_error("cannot use the certificate " + _options.certFile + " with the key " +
                                     _options.keyFile);
        _server = std::move(server);
    } else {
        _server = std::make_unique<httplib::Server>();
    }
    int threads = _options.threads < 1 ? 1 : _options.threads;
    // The library calls this when it starts listening and owns the pool it gets, hence the plain
    // new. The count is captured by value because the constructor has returned by then.
    _server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    _server->set_payload_max_length(MAX_BODY_BYTES);
    _server->set_tcp_nodelay(true);
    _server->set_keep_alive_max_count(1000);
    _server->set_read_timeout(10);
    _server->set_write_timeout(10);
    Route();
}

CloudService::~CloudService() = default;

// Returns the port in use, which for a configured 0 is the one the system picked, and throws when
// the address cannot be bound.
int CloudService::Bind() {
    int listening = -1;
    // Setting a callback replaces the library's default one, so that is called explicitly. The
    // callback also catches the listening socket's descriptor, which the listen call below needs.
    _server->set_socket_options([&listening](int sock) {
        httplib::default_socket_options(sock);
        if (listening < 0) listening = sock;
    });
    // bind_to_port tells only success or failure, so the configured number stands in for its
    // result; -1 means failure on both paths.
    int port = _options.port == 0 ? _server->bind_to_any_port(_options.host)
                                  : (_server->bind_to_port(_options.host, _options.port) ? _options.port : -1);
    if (port <= 0)
        throw std::runtime_error("cannot listen on " + _options.host + ":" + std::to_string(_options.port));
    // The library listens with a queue of 5 connections; a burst of new clients beyond
    // that would see their connections dropped, so the queue is made as long as the
    // system allows.
    if (listening >= 0) ::listen(listening, SOMAXCONN);
    return port;
}

void CloudService::Run() { _server->listen_after_bind(); }

void CloudService::Stop() { _server->stop(); }

// Names the client for the rate limit and the access log. A proxy appends the address it saw to
// the end of the header, and what stands before it came with the request, so the last entry is
// used: "a, b" gives "b". Without a usable entry it is the connection's own address.
std::string CloudService::ClientOf(const httplib::Request& req) const {
    if (_options.trustForwardedFor && req.has_header("X-Forwarded-For")) {
        std::string chain = req.get_header_value("X-Forwarded-For");
        size_t comma = chain.rfind(',');
        std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
        // For a blank entry the search gives npos and everything is erased. The next search gives
        // npos too, and npos + 1 wraps to 0, a valid position in the empty string.
        last.erase(0, last.find_first_not_of(' '));
        last.erase(last.find_last_not_of(' ') + 1);
        if (!last.empty()) return last;
    }
    return req.remote_addr;
}

// Every request passes here before its handler does anything: the rate limit, then
// the credential. (Here rather than before routing, so that the body has been read and
// the connection can go on to the client's next request.)
bool CloudService::Admit(const httplib::Request& req, httplib::Response& res) {
    // Comes before the credential check, so requests with a wrong credential use up the client's
    // allowance too.
    if (!_limiter.Allow(ClientOf(req))) {
        res.set_header("Retry-After", "1");
        Reply(res, 429, ErrorBody("too many requests"));
        return false;
    }
    // The health check is rate limited like the rest but needs no credential.
    if (req.path == "/health") return true;
    if (!_credential.Accepts(req.get_header_value("Authorization"))) {
        res.set_header("WWW-Authenticate", "Basic realm=\"quibbo-cloud\"");
        Reply(res, 401, ErrorBody("missing or wrong credential"));
        return false;
    }
    return true;
}

void CloudService::Reply(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "application/json");
}

void CloudService::Route() {
    using httplib::Request;
    using httplib::Response;
    // Runs before the body is read, so the logged time includes receiving it. Unhandled lets the
    // request go on to its route.
    _server->set_pre_routing_handler([](const Request&, Response&) {
        t_requestStart = Clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });

    _server->Post("/saveData", [this](const Request& req, Response& res) {
        if (!Admit(req, res)) return;
        SaveRequest save = ParseSave(req.body);
        if (!save.error.empty()) return Reply(res, 400, ErrorBody(save.error));
        _store.Save(save.key, save.values);
        Reply(res, 200, "{}");
    });
    _server->Post("/getData", [this](const Request& req, Response& res) {
        if (!Admit(req, res)) return;
        KeyRequest get = ParseKey(req.body);
        if (!get.error.empty()) return Reply(res, 400, ErrorBody(get.error));
        auto values = _store.Get(get.key);
        // A key without a record is no error: the client gets 200 and an empty object.
        Reply(res, 200, values ? ToJson(*values).dump() : "{}");
    });
    _server->Post("/deleteData", [this](const Request& req, Response& res) {
        if (!Admit(req, res)) return;
        KeyRequest del = ParseKey(req.body);
        if (!del.error.empty()) return Reply(res, 400, ErrorBody(del.error));
        _store.Delete(del.key);
        Reply(res, 200, "{}");
    });
    _server->Get("/health", [this](const Request& req, Response& res) {
        if (!Admit(req, res)) return;
        bool up = _store.Healthy();
        Reply(res, up ? 200 : 503,
              nlohmann::json{{"status", up ? "ok" : "storage unavailable"}, {"engine", _store.EngineName()}}.dump());
    });

    _server->set_exception_handler([this](const Request& req, Response& res, std::exception_ptr failure) {
        std::string what = "unknown failure";
        bool storage = false;
        try {
            // Rethrowing is how the type is found. The first matching catch wins, so StoreError
            // stands ahead of the general one; it alone leads to 503, the others to 500.
            std::rethrow_exception(failure);
        } catch (const StoreError& e) {
            what = e.what();
            storage = true;
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        LogError(req.path + ": " + what);
        Reply(res, storage ? 503 : 500, ErrorBody(storage ? "storage unavailable" : "internal error"));
    });
    _server->set_error_handler([this](const Request&, Response& res) {
        // The library also calls this for error answers that the handlers made themselves; the
        // test keeps their messages and fills in only those without a body.
        if (res.body.empty()) {
            const char* reason = res.status == 413   ? "body larger than 4096 bytes"
                                 : res.status == 404 ? "no such path"
                                                     : "bad request";
            Reply(res, res.status, ErrorBody(reason));
        }
    });
    _server->set_logger([this](const Request& req, const Response& res) { LogAccess(req, res); });
}

// Path, status and time; never a header or a body, so never the credential.
void CloudService::LogAccess(const httplib::Request& req, const httplib::Response& res) {
    if (!_options.accessLog) return;
    char took[32] = "-";  // refused before routing (a broken request line, say): no start time
    if (t_requestStart != Clock::time_point{}) {
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t_requestStart).count();
        std::snprintf(took, sizeof took, "%.2fms", ms);
        // The worker thread goes on to other requests. Without the reset, one refused before
        // routing would be timed from an earlier request's start.
        t_requestStart = {};
    }
    // Built before the lock is taken, so other threads wait only for the write.
    std::string line = UtcNow() + " " + Printable(ClientOf(req)) + " " + Printable(req.method) + " " +
                       Printable(req.path) + " " + std::to_string(res.status) + " " + took + "\n";
    std::lock_guard lock(_logMutex);
    *_options.accessLog << line << std::flush;
}

void CloudService::LogError(const std::string& line) {
    if (!_options.errorLog) return;
    // The same mutex as for the access log, so lines do not mix even when both logs go to one
    // stream.
    std::lock_guard lock(_logMutex);
    *_options.errorLog << UtcNow() << " error " << line << std::endl;
}

}  // namespace cloud
