#pragma once
// The service's listening socket, made before the HTTP server starts so that an address
// already in use is refused with a plain reason instead of being shared.
#include <string>

namespace cloud {

struct ListenSocket {
    int fd = -1;
    int port = 0;  // the one bound (port 0 asks for any free one)
};

// Binds and listens with the longest queue the system allows. Throws std::runtime_error
// naming the address, and saying so when another program already listens there.
ListenSocket Listen(const std::string& host, int port);

}  // namespace cloud
