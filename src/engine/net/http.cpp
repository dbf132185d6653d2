/*
 * Decides whether an address may be requested and wraps the shared client in simpler calls.
 * RefusalReason splits off the scheme and host and judges only those two. Fetch and FinishPending
 * both depend on Poll to deliver replies: FinishPending calls it itself, while a task from Fetch
 * stays waiting until other code does.
 */
#include "engine/net/http.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "engine/net/platform_http.h"

namespace engine {

namespace {

// Empty until Main or SetMain fills it. SetMain destroys the client held before, so a reference
// from Main must not be kept across it.
std::unique_ptr<HttpClient>& MainSlot() {
    static std::unique_ptr<HttpClient> client;
    return client;
}

// The scheme and host of an absolute address, lower-cased; false when it has none.
// Enough to judge where a request would go: scheme "://" [userinfo "@"] host [":" port] ...
bool SchemeAndHost(const std::string& url, std::string& scheme, std::string& host) {
    size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) return false;
    scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0])) ||
        !std::all_of(scheme.begin(), scheme.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; }))
        return false;
    // With no delimiter the search gives npos, and the count is then so large that substr stops at
    // the end of the string.
    std::string authority = url.substr(colon + 3, url.find_first_of("/?#", colon + 3) - (colon + 3));
    // The host follows the last @, so "localhost@other" yields "other" and does not pass as
    // loopback.
    if (size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    // An IPv6 literal is cut at its bracket, because its own colons would be taken for the port
    // sign.
    if (authority.starts_with('[')) {
        size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(0, close + 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    if (host.empty() || host.find_first_of(" \t\r\n\\") != std::string::npos) return false;
    auto lower = [](std::string& t) {
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    lower(scheme);
    lower(host);
    return true;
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
    if (!slot) slot = MakePlatformHttpClient();
    return *slot;
}

void HttpClient::SetMain(std::unique_ptr<HttpClient> client) { MainSlot() = std::move(client); }

std::string RefusalReason(const std::string& url) {
    std::string scheme, host;
    if (!SchemeAndHost(url, scheme, host)) return "the address is not a valid http or https address";
    if (scheme == "https") return "";
    if (scheme == "http") {
        if (IsLoopbackHost(host)) return "";
        return "plain http to " + host + " is refused (only https, or http to this machine)";
    }
    return "the scheme \"" + scheme + "\" is not http or https";
}

Task<HttpResponse> Fetch(HttpRequest request) {
    // Shared with the callback, so the slot outlives a task destroyed before its reply arrives.
    auto reply = std::make_shared<std::optional<HttpResponse>>();
    HttpClient::Main().Send(std::move(request), [reply](const HttpResponse& r) { *reply = r; });
    while (!*reply) co_await NextFrame{};
    co_return std::move(**reply);
}

void FinishPending(double seconds) {
    HttpClient& client = HttpClient::Main();
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Short waits let the deadline be checked between polls; requests that callbacks send
    // meanwhile count too.
    while (client.InFlight() > 0 && std::chrono::steady_clock::now() < end) {
        client.Wait(0.05);
        client.Poll();
    }
}

HttpResponse BlockingGet(const std::string& url, double timeoutSeconds) {
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    return HttpClient::Main().SendBlocking(request);
}

}  // namespace engine
