/*
 * Opens the listening TCP socket for a host and port. Listen resolves the host, creates a socket
 * of the family found, binds it and asks the kernel which port it got. On success the descriptor
 * passes to the caller; a failed bind or listen closes it before throwing.
 */
#include "cloud/listen_socket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace cloud {

ListenSocket Listen(const std::string& host, int port) {
    std::string where = host + ":" + std::to_string(port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); rc != 0)
        throw std::runtime_error("cannot listen on " + where + ": " + gai_strerror(rc));
    // Non-blocking and close-on-exec are set at creation, so no child process started in between
    // can inherit the descriptor.
    int fd = socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        freeaddrinfo(found);
        throw std::runtime_error("cannot listen on " + where + ": " + std::strerror(errno));
    }
    // SO_REUSEADDR lets a restart bind while old connections linger in TIME_WAIT; it
    // never lets two listeners share the port (SO_REUSEPORT would, so it is not set).
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    int rc = bind(fd, found->ai_addr, found->ai_addrlen);
    // Saved at once, because freeaddrinfo may change errno before the error is reported.
    int bindErrno = errno;
    freeaddrinfo(found);
    if (rc != 0 || listen(fd, SOMAXCONN) != 0) {
        int err = rc != 0 ? bindErrno : errno;
        close(fd);
        if (err == EADDRINUSE)
            throw std::runtime_error("cannot listen on " + where +
                                     ": the address is already in use (is another quibbo-cloud running there?)");
        throw std::runtime_error("cannot listen on " + where + ": " + std::strerror(err));
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    // The port is stored in network byte order: 8088 is the bytes 1F 98, which a little-endian
    // machine would read as 38943 without ntohs.
    int boundPort = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                                : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    return {fd, boundPort};
}

}  // namespace cloud
