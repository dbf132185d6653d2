#pragma once
// HTTP requests for the game.
//
//  - HttpClient is the one interface; the desktop backend is libcurl (curl_http_client),
//    and a browser build can put its fetch behind the same calls.
//  - Send starts a request and returns at once. The reply, an error or the time-out is
//    handed to the callback on the main thread inside a later Poll; the scene polls the
//    client once per frame, so nothing runs on a thread of ours.
//  - Fetch is the same as a task: awaiting it gives frames back until the reply is in.
//  - SendBlocking holds the calling thread until the reply or the time-out (the one
//    place that needs it is the consent region check).
//  - Every request has a time-out. Only https:// addresses are sent, and plain http://
//    to a loopback host (local services and tests); anything else is refused with one
//    log line and no request. Header values are never logged. A reply larger than the
//    request's maxReplyBytes is an error, not a body.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/task/task.h"

namespace engine {

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    double timeoutSeconds = 30;
    // A longer reply is cut off and reported as an error, never handed on.
    size_t maxReplyBytes = 1u << 20;
};

struct HttpResponse {
    int status = 0;  // HTTP status; 0 when no reply came
    std::string body;
    std::string error;  // why no reply came (refused, unreachable, time-out); empty otherwise
    bool timedOut = false;
    bool Ok() const { return status == 200; }
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    virtual ~HttpClient() = default;

    // Starts the request. `done` runs exactly once, inside a later Poll, never inside Send.
    virtual void Send(HttpRequest request, Callback done) = 0;
    // Moves running requests on and hands out the finished ones. Called once per frame.
    virtual void Poll() = 0;
    // Requests started and not yet handed out.
    virtual size_t InFlight() const = 0;
    // Holds the thread until a running request has news or `seconds` have passed
    // (a headless loop that wants replies to take real time). Backends that cannot
    // block return at once.
    virtual void Wait(double /*seconds*/) {}
    // Holds the calling thread until the reply or the time-out.
    virtual HttpResponse SendBlocking(const HttpRequest& request) = 0;

    // The client the game uses (libcurl unless replaced).
    static HttpClient& Main();
    // Replaces it (another backend, or a fresh one for tests); nullptr restores libcurl.
    static void SetMain(std::unique_ptr<HttpClient> client);
};

// Why the address may not be requested, or "" when it may. Gives only the scheme and
// host in the text, never the rest of the address.
std::string RefusalReason(const std::string& url);

// The request as a task: completes with the reply (or the error) in a later frame.
Task<HttpResponse> Fetch(HttpRequest request);

// The blocking GET with its time-out.
HttpResponse BlockingGet(const std::string& url, double timeoutSeconds);

// Lets the requests still running finish (replies handed out as usual), for at most
// `seconds`: the game's last saves leave before the program ends.
void FinishPending(double seconds);

}  // namespace engine
