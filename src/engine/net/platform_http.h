#pragma once
// The HTTP backend of the platform the game was built for: libcurl on the desktop
// (platform_http.native.cpp), the browser's fetch in a page (fetch_http_client.web.cpp).
#include <memory>

#include "engine/net/http.h"

namespace engine {

std::unique_ptr<HttpClient> MakePlatformHttpClient();

}  // namespace engine
