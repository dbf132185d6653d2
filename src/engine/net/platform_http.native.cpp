/*
 * Supplies the libcurl client as the backend HttpClient::Main creates.
 */
#include "engine/net/curl_http_client.h"
#include "engine/net/platform_http.h"

namespace engine {

std::unique_ptr<HttpClient> MakePlatformHttpClient() { return std::make_unique<CurlHttpClient>(); }

}  // namespace engine
