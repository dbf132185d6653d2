/*
 * Each call builds a separate libcurl client, owned by the caller.
 */
#include "engine/net/platform_http.h"

#include "engine/net/curl_http_client.h"

namespace engine {

std::unique_ptr<HttpClient> MakePlatformHttpClient() { return std::make_unique<CurlHttpClient>(); }

}  // namespace engine
