#include "engine/net/http.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "engine/net/curl_http_client.h"

namespace engine {

namespace {

std::unique_ptr<HttpClient>& MainSlot() {
    static std::unique_ptr<HttpClient> client;
    return client;
}

std::string UrlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || !text) return "";
    std::string out = text;
    curl_free(text);
    return out;
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.0.0.0/8, written as four decimal parts.
    unsigned a, b, c, d;
    char tail;
    return std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &tail) == 4 && a == 127 && b < 256 && c < 256 &&
           d < 256;
}

}  // namespace

HttpClient& HttpClient::Main() {
    auto& slot = MainSlot();
    if (!slot) slot = std::make_unique<CurlHttpClient>();
    return *slot;
}

void HttpClient::SetMain(std::unique_ptr<HttpClient> client) { MainSlot() = std::move(client); }

std::string RefusalReason(const std::string& url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return "the address is not a valid http or https address";
    std::string scheme = UrlPart(parsed.get(), CURLUPART_SCHEME);
    std::string host = UrlPart(parsed.get(), CURLUPART_HOST);
    if (scheme == "https") return "";
    if (scheme == "http") {
        if (IsLoopbackHost(host)) return "";
        return "plain http to " + host + " is refused (only https, or http to this machine)";
    }
    return "the scheme \"" + scheme + "\" is not http or https";
}

Task<HttpResponse> Fetch(HttpRequest request) {
    auto reply = std::make_shared<std::optional<HttpResponse>>();
    HttpClient::Main().Send(std::move(request), [reply](const HttpResponse& r) { *reply = r; });
    while (!*reply) co_await NextFrame{};
    co_return std::move(**reply);
}

HttpResponse BlockingGet(const std::string& url, double timeoutSeconds) {
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    return HttpClient::Main().SendBlocking(request);
}

}  // namespace engine
