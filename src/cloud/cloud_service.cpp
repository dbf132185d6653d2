#include "cloud/cloud_service.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <unistd.h>

#include <charconv>
#include <cstdarg>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "cloud/connection_deadlines.h"
#include "cloud/listen_socket.h"
#include "cloud/log_queue.h"
#include "cloud/worker_pool.h"

namespace cloud {

namespace {

using Clock = std::chrono::steady_clock;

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

std::string ReadFile(const std::string& path, const char* what) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the " + std::string(what) + " " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether the PEM texts are a certificate and the private key that belongs to it.
bool CertificateFitsKey(const std::string& cert, const std::string& key) {
    BIO* certBio = BIO_new_mem_buf(cert.data(), static_cast<int>(cert.size()));
    BIO* keyBio = BIO_new_mem_buf(key.data(), static_cast<int>(key.size()));
    X509* x509 = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    EVP_PKEY* pkey = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    bool fits = x509 && pkey && X509_check_private_key(x509, pkey) == 1;
    X509_free(x509);
    EVP_PKEY_free(pkey);
    BIO_free(certBio);
    BIO_free(keyBio);
    return fits;
}

const char* Header(MHD_Connection* connection, const char* name) {
    const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
    return value ? value : "";
}

enum class Route { NONE, SAVE, GET, DELETE, HEALTH };

Route RouteOf(const std::string& path) {
    if (path == "/saveData") return Route::SAVE;
    if (path == "/getData") return Route::GET;
    if (path == "/deleteData") return Route::DELETE;
    if (path == "/health") return Route::HEALTH;
    return Route::NONE;
}

}  // namespace

// One request, from its headers to its reply having gone.
struct CloudService::Exchange {
    Clock::time_point start = Clock::now();
    std::string method, path, client;
    Route route = Route::NONE;
    std::string body;
    bool tooLarge = false;  // the body went past the limit as it came
    size_t dropped = 0;     // bytes of it read past the limit
    // The reply: set on the server's thread for a refusal, by a worker for the rest.
    int status = 0;
    std::string reply;
    std::vector<std::pair<std::string, std::string>> headers;
    std::atomic<bool> worked{false};  // a worker has set the reply
    bool replied = false;             // queued on the connection
};

struct CloudService::Parts {
    Parts(const ServiceOptions& o)
        : accessLog(o.accessLog, o.accessLogLines),
          errorLog(o.errorLog),
          deadlines(o.idleTimeout, o.requestTimeout),
          workers(o.threads) {}
    LogQueue accessLog, errorLog;
    ConnectionDeadlines deadlines;
    WorkerPool workers;
    MHD_Daemon* daemon = nullptr;
};

struct CloudService::Callbacks {
    static ConnectionDeadlines::Connection* DeadlineOf(MHD_Connection* connection) {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        return info ? static_cast<ConnectionDeadlines::Connection*>(info->socket_context) : nullptr;
    }

    static MHD_Result OnRequest(void* self, MHD_Connection* connection, const char* url, const char* method,
                                const char*, const char* upload, size_t* uploadSize, void** state) {
        auto& service = *static_cast<CloudService*>(self);
        auto* exchange = static_cast<Exchange*>(*state);
        if (!exchange) {  // the headers are in; nothing of the body has been read
            exchange = new Exchange;
            *state = exchange;
            exchange->method = method;
            exchange->path = url;
            exchange->client = service.ClientOf(connection);
            {
                std::lock_guard lock(service._stateMutex);
                ++service._underWay;
            }
            return static_cast<MHD_Result>(service.Admit(connection, *exchange));
        }
        // A request refused from its headers may still have its body handed over (the
        // server does so while it stops): it is dropped, and nothing of it is stored.
        if (exchange->replied) {
            *uploadSize = 0;
            return MHD_YES;
        }
        if (exchange->worked) return static_cast<MHD_Result>(service.Reply(connection, *exchange));
        if (*uploadSize > 0) {
            // A body without a declared length (chunked) past the limit: what comes after
            // is read and dropped, within the request's deadline, and a client that
            // goes on sending much more is cut off.
            if (exchange->tooLarge || exchange->body.size() + *uploadSize > MAX_BODY_BYTES) {
                exchange->tooLarge = true;
                exchange->dropped += *uploadSize;
                *uploadSize = 0;
                return exchange->dropped > 64 * MAX_BODY_BYTES ? MHD_NO : MHD_YES;
            }
            exchange->body.append(upload, *uploadSize);
            *uploadSize = 0;
            return MHD_YES;
        }
        if (exchange->tooLarge) {
            exchange->status = 413;
            exchange->reply = ErrorBody("body larger than " + std::to_string(MAX_BODY_BYTES) + " bytes");
            return static_cast<MHD_Result>(service.Reply(connection, *exchange));
        }
        // The whole body is in: the storage call runs on a worker while the connection
        // waits, and the server is called again here once it is resumed.
        ConnectionDeadlines::Enter(DeadlineOf(connection), ConnectionDeadlines::Phase::WORKING);
        MHD_suspend_connection(connection);
        bool queued = service._parts->workers.Submit([&service, exchange, connection] {
            service.Work(*exchange);
            exchange->worked = true;
            MHD_resume_connection(connection);
        });
        if (!queued) {  // past the stop's grace: the workers have ended
            exchange->status = 503;
            exchange->reply = ErrorBody("the service is stopping");
            exchange->worked = true;
            MHD_resume_connection(connection);
        }
        return MHD_YES;
    }

    static void OnCompleted(void* self, MHD_Connection* connection, void** state, MHD_RequestTerminationCode) {
        auto& service = *static_cast<CloudService*>(self);
        auto* exchange = static_cast<Exchange*>(*state);
        *state = nullptr;
        ConnectionDeadlines::Enter(DeadlineOf(connection), ConnectionDeadlines::Phase::WAITING);
        if (!exchange) return;
        if (exchange->replied) service.LogAccess(*exchange);
        delete exchange;
        {
            std::lock_guard lock(service._stateMutex);
            --service._underWay;
        }
        service._stateChanged.notify_all();
    }

    static void OnConnection(void* self, MHD_Connection* connection, void** socketContext,
                             MHD_ConnectionNotificationCode what) {
        auto& deadlines = static_cast<CloudService*>(self)->_parts->deadlines;
        if (what == MHD_CONNECTION_NOTIFY_STARTED) {
            const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            *socketContext = info ? deadlines.Opened(info->connect_fd) : nullptr;
        } else if (*socketContext) {
            deadlines.Closed(static_cast<ConnectionDeadlines::Connection*>(*socketContext));
            *socketContext = nullptr;
        }
    }

    // The request line has come: the request's own deadline starts.
    static void* OnRequestLine(void*, const char*, MHD_Connection* connection) {
        ConnectionDeadlines::Enter(DeadlineOf(connection), ConnectionDeadlines::Phase::RECEIVING);
        return nullptr;
    }

    static void OnServerMessage(void* self, const char* format, va_list args) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        std::string line = text;
        while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
        static_cast<CloudService*>(self)->LogError("http: " + line);
    }
};

CloudService::CloudService(SaveStore& store, ServiceOptions options)
    : _store(store),
      _options(std::move(options)),
      _credential(_options.credential),
      _limiter(_options.ratePerSecond, _options.rateBurst) {
    if (!_options.certFile.empty() || !_options.keyFile.empty()) {
        if (_options.certFile.empty() || _options.keyFile.empty())
            throw std::runtime_error("HTTPS needs both --cert and --key");
        if (!MHD_is_feature_supported(MHD_FEATURE_TLS))
            throw std::runtime_error("this build of libmicrohttpd cannot serve HTTPS");
        _cert = ReadFile(_options.certFile, "certificate");
        _key = ReadFile(_options.keyFile, "key");
        if (!CertificateFitsKey(_cert, _key))
            throw std::runtime_error("cannot use the certificate " + _options.certFile + " with the key " +
                                     _options.keyFile);
    }
    if (_options.threads < 1) _options.threads = 1;
    if (_options.eventThreads < 1) _options.eventThreads = 1;
    if (_options.maxConnections < 1) _options.maxConnections = 1;
}

CloudService::~CloudService() {
    if (_listenFd >= 0) close(_listenFd);
}

int CloudService::Bind() {
    ListenSocket socket = Listen(_options.host, _options.port);
    _listenFd = socket.fd;
    return socket.port;
}

void CloudService::Run() {
    if (_listenFd < 0) Bind();
    _parts = std::make_unique<Parts>(_options);
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    if (!_cert.empty()) flags |= MHD_USE_TLS;
    auto idleSeconds = static_cast<unsigned>((_options.idleTimeout.count() + 999) / 1000);
    // The connection's memory holds the request line and headers, and then the reply's
    // headers; a request whose headers do not fit is refused before anything else.
    size_t memory = _options.maxHeaderBytes + 4096;
    MHD_OptionItem tls[] = {
        {MHD_OPTION_HTTPS_MEM_KEY, 0, _key.data()},
        {MHD_OPTION_HTTPS_MEM_CERT, 0, _cert.data()},
        {MHD_OPTION_END, 0, nullptr},
    };
    _parts->daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &Callbacks::OnRequest, this,        //
        MHD_OPTION_EXTERNAL_LOGGER, &Callbacks::OnServerMessage, this,  //
        MHD_OPTION_LISTEN_SOCKET, _listenFd,                            //
        MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(_options.eventThreads), MHD_OPTION_CONNECTION_LIMIT,
        static_cast<unsigned>(_options.maxConnections), MHD_OPTION_CONNECTION_TIMEOUT, idleSeconds,  //
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, memory,                                                  //
        MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::OnCompleted, this, MHD_OPTION_NOTIFY_CONNECTION,
        &Callbacks::OnConnection, this, MHD_OPTION_URI_LOG_CALLBACK, &Callbacks::OnRequestLine, this, MHD_OPTION_ARRAY,
        _cert.empty() ? &tls[2] : tls,  //
        MHD_OPTION_END);
    if (!_parts->daemon) {
        _parts.reset();
        throw std::runtime_error("the HTTP server did not start on " + _options.host);
    }

    std::unique_lock lock(_stateMutex);
    _stateChanged.wait(lock, [&] { return _stopAsked; });
    // Requests under way get the grace to finish; a new one is answered 503 meanwhile
    // (see Admit). The listening socket is not taken out of the server's event sets
    // while it runs (MHD_quiesce_daemon): with a pool of event threads that races with
    // a thread that took it out at the connection cap, and the library aborts.
    _stateChanged.wait_for(lock, _options.stopGrace, [&] { return _underWay == 0; });
    lock.unlock();
    // Storage calls still running finish (their saves are durable either way), then
    // every connection is closed, slow ones included.
    _parts->workers.Close();
    MHD_stop_daemon(_parts->daemon);  // closes the listening socket too
    _listenFd = -1;
    _dropped = _parts->accessLog.Dropped();
    _cut = _parts->deadlines.Cut();
    _parts.reset();
}

void CloudService::Stop() {
    {
        std::lock_guard lock(_stateMutex);
        _stopAsked = true;
    }
    _stateChanged.notify_all();
}

size_t CloudService::AccessLinesDropped() const { return _parts ? _parts->accessLog.Dropped() : _dropped; }

size_t CloudService::ConnectionsCut() const { return _parts ? _parts->deadlines.Cut() : _cut; }

std::string CloudService::ClientOf(MHD_Connection* connection) const {
    if (_options.trustForwardedFor) {
        std::string chain = Header(connection, "X-Forwarded-For");
        size_t comma = chain.rfind(',');
        std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
        last.erase(0, last.find_first_not_of(' '));
        last.erase(last.find_last_not_of(' ') + 1);
        if (!last.empty()) return last;
    }
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    char text[INET6_ADDRSTRLEN] = "?";
    if (info && info->client_addr) {
        const sockaddr* addr = info->client_addr;
        if (addr->sa_family == AF_INET)
            inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(addr)->sin_addr, text, sizeof text);
        else if (addr->sa_family == AF_INET6)
            inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr, text, sizeof text);
    }
    return text;
}

// Every request passes here once its headers are in, before any of its body is read:
// the rate limit, the path and method, the credential, then what the headers say of the
// body. A refusal is answered at once and the connection closed after it.
int CloudService::Admit(MHD_Connection* connection, Exchange& exchange) {
    auto refuse = [&](int status, const std::string& reason) {
        exchange.status = status;
        exchange.reply = ErrorBody(reason);
        return Reply(connection, exchange);
    };
    {
        std::lock_guard lock(_stateMutex);
        if (_stopAsked) {
            exchange.headers.emplace_back("Connection", "close");
            return refuse(503, "the service is stopping");
        }
    }
    if (!_limiter.Allow(exchange.client)) {
        exchange.headers.emplace_back("Retry-After", "1");
        return refuse(429, "too many requests");
    }
    exchange.route = RouteOf(exchange.path);
    if (exchange.route == Route::NONE) return refuse(404, "no such path");
    const char* allowed = exchange.route == Route::HEALTH ? "GET" : "POST";
    if (exchange.method != allowed) {
        exchange.headers.emplace_back("Allow", allowed);
        return refuse(405, exchange.path + " takes " + allowed);
    }
    if (exchange.route != Route::HEALTH) {
        if (!_credential.Accepts(Header(connection, "Authorization"))) {
            exchange.headers.emplace_back("WWW-Authenticate", "Basic realm=\"quibbo-cloud\"");
            return refuse(401, "missing or wrong credential");
        }
        std::string encoding = Header(connection, "Content-Encoding");
        if (!encoding.empty() && encoding != "identity")
            return refuse(415, "the body must be sent as it is, without a Content-Encoding");
        // The server has already refused a Content-Length that is not a number.
        std::string length = Header(connection, "Content-Length");
        unsigned long long declared = 0;
        if (!length.empty()) std::from_chars(length.data(), length.data() + length.size(), declared);
        if (declared > MAX_BODY_BYTES)
            return refuse(413, "body larger than " + std::to_string(MAX_BODY_BYTES) + " bytes");
    }
    return MHD_YES;  // the body comes next
}

int CloudService::Reply(MHD_Connection* connection, Exchange& exchange) {
    MHD_Response* response =
        MHD_create_response_from_buffer(exchange.reply.size(), exchange.reply.data(), MHD_RESPMEM_MUST_COPY);
    if (!response) return MHD_NO;
    MHD_add_response_header(response, "Content-Type", "application/json");
    for (const auto& [name, value] : exchange.headers) MHD_add_response_header(response, name.c_str(), value.c_str());
    MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(exchange.status), response);
    MHD_destroy_response(response);
    exchange.replied = queued == MHD_YES;
    ConnectionDeadlines::Enter(Callbacks::DeadlineOf(connection), ConnectionDeadlines::Phase::SENDING);
    return queued;
}

// On a worker: the storage call and its reply.
void CloudService::Work(Exchange& exchange) {
    auto answer = [&](int status, std::string body) {
        exchange.status = status;
        exchange.reply = std::move(body);
    };
    try {
        switch (exchange.route) {
            case Route::SAVE: {
                SaveRequest save = ParseSave(exchange.body);
                if (!save.error.empty()) return answer(400, ErrorBody(save.error));
                _store.Save(save.key, save.values);
                return answer(200, "{}");
            }
            case Route::GET: {
                KeyRequest get = ParseKey(exchange.body);
                if (!get.error.empty()) return answer(400, ErrorBody(get.error));
                auto values = _store.Get(get.key);
                return answer(200, values ? ToJson(*values).dump() : "{}");
            }
            case Route::DELETE: {
                KeyRequest del = ParseKey(exchange.body);
                if (!del.error.empty()) return answer(400, ErrorBody(del.error));
                _store.Delete(del.key);
                return answer(200, "{}");
            }
            case Route::HEALTH: {
                bool up = _store.Healthy();
                return answer(up ? 200 : 503, nlohmann::json{{"status", up ? "ok" : "storage unavailable"},
                                                             {"engine", _store.EngineName()}}
                                                  .dump());
            }
            case Route::NONE:
                break;
        }
        answer(404, ErrorBody("no such path"));
    } catch (const StoreError& e) {
        LogError(exchange.path + ": " + e.what());
        answer(503, ErrorBody("storage unavailable"));
    } catch (const std::exception& e) {
        LogError(exchange.path + ": " + e.what());
        answer(500, ErrorBody("internal error"));
    }
}

// Path, status and time; never a header or a body, so never the credential.
void CloudService::LogAccess(const Exchange& exchange) {
    if (!_options.accessLog) return;
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - exchange.start).count();
    char took[32];
    std::snprintf(took, sizeof took, "%.2fms", ms);
    _parts->accessLog.Write(UtcNow() + " " + Printable(exchange.client) + " " + Printable(exchange.method) + " " +
                            Printable(exchange.path) + " " + std::to_string(exchange.status) + " " + took + "\n");
}

void CloudService::LogError(const std::string& line) {
    if (!_options.errorLog || !_parts) return;
    _parts->errorLog.Write(UtcNow() + " error " + Printable(line) + "\n");
}

}  // namespace cloud
