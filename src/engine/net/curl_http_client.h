#pragma once
// The libcurl backend of HttpClient: one multi handle for the asynchronous requests,
// moved on by Poll without waiting; one easy handle per blocking request.
#include <curl/curl.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/net/http.h"

namespace engine {

class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;

    void Send(HttpRequest request, Callback done) override;
    void Poll() override;
    size_t InFlight() const override { return _running.size() + _refused.size(); }
    void Wait(double seconds) override;
    HttpResponse SendBlocking(const HttpRequest& request) override;

private:
    struct Transfer;
    void StartCurl();
    CURLM* _multi = nullptr;  // made with the first request
    std::map<CURL*, std::unique_ptr<Transfer>> _running;
    // Refused before they started; answered at the next Poll like every other request.
    std::vector<std::pair<HttpResponse, Callback>> _refused;
};

}  // namespace engine
