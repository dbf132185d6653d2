/*
 * Runs HTTP requests through libcurl, either on a shared multi handle that moves only inside Poll
 * and Wait, or on an easy handle that blocks its caller. An accepted request becomes a Transfer,
 * which owns the data libcurl points into and stays in _running, keyed by its easy handle, until
 * libcurl reports it done. Poll then turns the result into an HttpResponse and calls the callback.
 * Requests that cannot start wait in _refused and leave through the same Poll, so Send itself runs
 * no callback.
 */
#include "engine/net/curl_http_client.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"

namespace engine {

namespace {

void GlobalInit() {
    // A local static is initialised once, even with several threads arriving together, so
    // curl_global_init runs once however many clients exist.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

struct Body {
    std::string bytes;
    size_t max = 0;
    bool tooLong = false;
};

// Called for each piece of a reply as it arrives. Returning fewer bytes than offered makes libcurl
// stop with a write error, and tooLong lets Finish tell that case from others. With max 10 and 8
// bytes held, a piece of 2 is kept and a piece of 3 ends the transfer.
size_t CollectBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    if (body->bytes.size() + size * count > body->max) {
        body->tooLong = true;
        return 0;  // libcurl ends the transfer
    }
    body->bytes.append(data, size * count);
    return size * count;
}

// Rounds to whole milliseconds: 1.5 gives 1500, while 0.0004 rounds to 0 and is raised to 1.
long TimeoutMs(double seconds) {
    // A zero or negative time-out would mean "none" to libcurl; every request has one.
    return std::max(1L, static_cast<long>(std::lround(seconds * 1000)));
}

}  // namespace

// One request and everything libcurl reads from while it runs.
struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    Body body;
    Callback done;

    explicit Transfer(HttpRequest r) : easy(curl_easy_init()), request(std::move(r)) {
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        // A redirect comes back as an ordinary reply with its 3xx status, so no address is
        // requested that RefusalReason has not judged.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, TimeoutMs(request.timeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, CollectBody);
        body.max = request.maxReplyBytes;
        // libcurl keeps this pointer, like those to the request body and the header list, without
        // copying the data. A Transfer must therefore stay at one address while it runs, which is
        // why Send puts it on the heap.
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        // A reply that announces its size is refused before it comes.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplyBytes));
        if (request.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
            // The explicit size lets a body contain zero bytes; without it libcurl would measure
            // the text with strlen.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        } else if (request.method != "GET") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
        // No "Expect: 100-continue" round trip for small JSON bodies.
        headers = curl_slist_append(headers, "Expect:");
        for (const auto& [name, value] : request.headers)
            headers = curl_slist_append(headers, (name + ": " + value).c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    }
    // The easy handle goes first because it still refers to the header list.
    ~Transfer() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    // Call it once per transfer, since it moves the collected body out. An HTTP failure such as
    // 404 still arrives as CURLE_OK, so it gives a status and a body with an empty error.
    HttpResponse Finish(CURLcode code) {
        HttpResponse r;
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            r.status = static_cast<int>(status);
            r.body = std::move(body.bytes);
        } else if (body.tooLong || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "the reply is longer than " + std::to_string(request.maxReplyBytes) + " bytes";
        } else {
            r.timedOut = code == CURLE_OPERATION_TIMEDOUT;
            r.error = curl_easy_strerror(code);
        }
        return r;
    }
};

CurlHttpClient::CurlHttpClient() = default;

CurlHttpClient::~CurlHttpClient() {
    // Easy handles must leave the multi handle before the transfers that own them are destroyed,
    // and the multi handle is cleaned up last.
    for (auto& [easy, transfer] : _running) curl_multi_remove_handle(_multi, easy);
    _running.clear();
    if (_multi) curl_multi_cleanup(_multi);
}

// libcurl and its TLS library start with the first request, not with the game: most
// starts send none before the welcome screen.
void CurlHttpClient::StartCurl() {
    if (_multi) return;
    GlobalInit();
    _multi = curl_multi_init();
}

void CurlHttpClient::Send(HttpRequest request, Callback done) {
    if (std::string why = RefusalReason(request.url); !why.empty()) {
        Log::Error("http: " + why + "; no request sent");
        HttpResponse r;
        r.error = why;
        _refused.emplace_back(std::move(r), std::move(done));
        return;
    }
    StartCurl();
    auto transfer = std::make_unique<Transfer>(std::move(request));
    transfer->done = std::move(done);
    CURL* easy = transfer->easy;
    if (!easy || !_multi || curl_multi_add_handle(_multi, easy) != CURLM_OK) {
        HttpResponse r;
        r.error = "the request could not be started";
        // The callback is taken back out of the transfer, which is destroyed on return.
        _refused.emplace_back(std::move(r), std::move(transfer->done));
        return;
    }
    _running.emplace(easy, std::move(transfer));
}

void CurlHttpClient::Poll() {
    // Callbacks may send new requests; they are handed out only after the lists are
    // settled, so a request sent from a callback waits for the next Poll.
    std::vector<std::pair<HttpResponse, Callback>> finished = std::move(_refused);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    _refused.clear();
    if (!_running.empty()) {
        int still = 0;
        curl_multi_perform(_multi, &still);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = _running.find(msg->easy_handle);
            if (it == _running.end()) continue;
            // The result is copied first because removing the handle invalidates msg.
            CURLcode code = msg->data.result;
            curl_multi_remove_handle(_multi, it->first);
            finished.emplace_back(it->second->Finish(code), std::move(it->second->done));
            _running.erase(it);
        }
    }
    for (auto& [response, done] : finished) {
        if (!done) continue;
        // Catching here lets the remaining callbacks run after one of them throws.
        try {
            done(response);
        } catch (const std::exception& e) {
            Log::Exception(e, "http reply handler");
        }
    }
}

void CurlHttpClient::Wait(double seconds) {
    // A refused request is already waiting for the next Poll, so sleeping would only delay its
    // answer.
    if (_running.empty() || !_refused.empty()) return;
    int still = 0;
    // Starts newly added transfers first, so that the poll below has their sockets to watch.
    curl_multi_perform(_multi, &still);
    curl_multi_poll(_multi, nullptr, 0, static_cast<int>(TimeoutMs(seconds)), nullptr);
}

HttpResponse CurlHttpClient::SendBlocking(const HttpRequest& request) {
    HttpResponse r;
    if (std::string why = RefusalReason(request.url); !why.empty()) {
        Log::Error("http: " + why + "; no request sent");
        r.error = why;
        return r;
    }
    StartCurl();
    // This local copy never joins _multi, so asynchronous requests do not advance while it runs.
    Transfer transfer(request);
    if (!transfer.easy) {
        r.error = "the request could not be started";
        return r;
    }
    return transfer.Finish(curl_easy_perform(transfer.easy));
}

}  // namespace engine
