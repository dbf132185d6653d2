// The browser's backend of HttpClient: the page's fetch, through emscripten's fetch
// library. The browser runs the requests; their ends are collected as they come and
// handed to the callbacks in the next Poll, on the main thread, like the desktop's.
#include <emscripten/fetch.h>

#include <cstring>
#include <deque>
#include <memory>
#include <vector>

#include "engine/net/platform_http.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

class FetchHttpClient : public HttpClient {
public:
    void Send(HttpRequest request, Callback done) override {
        auto call = std::make_unique<Call>();
        call->owner = this;
        call->done = std::move(done);
        if (std::string why = RefusalReason(request.url); !why.empty()) {
            Log::Error("http: " + why + "; no request sent");
            call->response.error = why;
            _finished.push_back(std::move(call));
            return;
        }
        call->request = std::move(request);
        // The header list: name, value, ..., then a null; its texts live in the request.
        for (const auto& [name, value] : call->request.headers) {
            call->headerTexts.push_back(name.c_str());
            call->headerTexts.push_back(value.c_str());
        }
        call->headerTexts.push_back(nullptr);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strncpy(attr.requestMethod, call->request.method.c_str(), sizeof(attr.requestMethod) - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(call->request.timeoutSeconds * 1000);
        attr.requestHeaders = call->headerTexts.data();
        if (!call->request.body.empty()) {
            attr.requestData = call->request.body.data();
            attr.requestDataSize = call->request.body.size();
        }
        attr.userData = call.get();
        attr.onsuccess = &FetchHttpClient::Ended;
        attr.onerror = &FetchHttpClient::Ended;
        Call* raw = call.get();
        _running.push_back(std::move(call));
        raw->fetch = emscripten_fetch(&attr, raw->request.url.c_str());
        if (!raw->fetch) {
            raw->response.error = "the request could not be started";
            Finish(raw);
        }
    }

    void Poll() override {
        while (!_finished.empty()) {
            std::unique_ptr<Call> call = std::move(_finished.front());
            _finished.pop_front();
            try {
                call->done(call->response);
            } catch (const std::exception& e) {
                Log::Exception(e, "http reply handler");
            }
        }
    }

    size_t InFlight() const override { return _running.size() + _finished.size(); }

    // A page cannot hold its thread for a reply: the browser runs requests only between
    // frames. The caller gets a failure at once and takes its safe default.
    HttpResponse SendBlocking(const HttpRequest& request) override {
        HttpResponse r;
        if (std::string why = RefusalReason(request.url); !why.empty()) {
            Log::Error("http: " + why + "; no request sent");
            r.error = why;
            return r;
        }
        r.error = "a page cannot wait for a reply";
        Log::Message("http: " + r.error + "; the request is not sent");
        return r;
    }

private:
    struct Call {
        FetchHttpClient* owner = nullptr;
        HttpRequest request;
        std::vector<const char*> headerTexts;
        Callback done;
        HttpResponse response;
        emscripten_fetch_t* fetch = nullptr;
    };

    static void Ended(emscripten_fetch_t* fetch) {
        auto* call = static_cast<Call*>(fetch->userData);
        HttpResponse& r = call->response;
        r.status = fetch->status;
        if (fetch->numBytes > call->request.maxReplyBytes) {
            // Too long to be a reply of ours: an error, not a body (as on the desktop).
            r.status = 0;
            r.error = "the reply is longer than " + std::to_string(call->request.maxReplyBytes) + " bytes";
            emscripten_fetch_close(fetch);
            call->fetch = nullptr;
            call->owner->Finish(call);
            return;
        }
        if (fetch->numBytes > 0) r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        if (r.status == 0) {
            // No reply: a refused or failed connection, an address the browser blocks, or
            // the time-out (the browser names it in the status text).
            std::string why(fetch->statusText, strnlen(fetch->statusText, sizeof(fetch->statusText)));
            r.timedOut = why.find("timeout") != std::string::npos || why.find("Timeout") != std::string::npos;
            r.error = why.empty() ? "no reply" : "no reply (" + why + ")";
        }
        emscripten_fetch_close(fetch);
        call->fetch = nullptr;
        call->owner->Finish(call);
    }

    void Finish(Call* call) {
        for (auto it = _running.begin(); it != _running.end(); ++it) {
            if (it->get() != call) continue;
            _finished.push_back(std::move(*it));
            _running.erase(it);
            return;
        }
    }

    std::vector<std::unique_ptr<Call>> _running;
    std::deque<std::unique_ptr<Call>> _finished;
};

}  // namespace

std::unique_ptr<HttpClient> MakePlatformHttpClient() { return std::make_unique<FetchHttpClient>(); }

}  // namespace engine
