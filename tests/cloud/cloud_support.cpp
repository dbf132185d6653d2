/*
 * Runs the cloud server as a child process and talks to it over loopback, either through an HTTP
 * client or with raw bytes on a socket. A reader thread collects the child's output from a pipe
 * into a buffer guarded by a mutex, and wakes waiters whenever it grows or ends. The constructor
 * learns the port from that output, so requests come after it. Waiting for the exit also joins the
 * reader, so output read afterwards is complete.
 */
#include "cloud_support.h"

#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>

namespace cloud_test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "quibbo-cloud-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path = pattern;
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
}

// Positions are matched to names by index, so both orders must agree: positions[0] is sent as
// "pos" and positions[5] as "pos_best_of_2016".
std::string SaveBody(const std::string& usrId, const Progress& p, const std::string& authP) {
    static const char* names[] = {"pos",
                                  "pos_de",
                                  "pos_es",
                                  "pos_fr",
                                  "pos_it",
                                  "pos_best_of_2016",
                                  "pos_best_of_2017",
                                  "pos_best_of_2018",
                                  "pos_best_of_2019"};
    nlohmann::ordered_json body = {
        {"appID", "quibbo"}, {"authP", authP}, {"usrID", usrId}, {"coins", p.coins}, {"no_ad", p.no_ad}};
    for (size_t i = 0; i < p.positions.size(); ++i) body[names[i]] = p.positions[i];
    return body.dump();
}

std::string KeyBody(const std::string& usrId, const std::string& authP) {
    return nlohmann::ordered_json{{"appID", "quibbo"}, {"authP", authP}, {"usrID", usrId}}.dump();
}

// Gives a default Reply when no response arrives, such as on a refused connection or a timeout.
// Without an authorization value the header is left out, while an empty string still sends it.
Reply Post(int port, const std::string& path, const std::string& body,
           const std::optional<std::string>& authorization) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    httplib::Headers headers;
    if (authorization) headers.emplace("Authorization", *authorization);
    auto result = client.Post(path.c_str(), headers, body, "application/json");
    if (!result) return {};
    return {result->status, result->body};
}

int Connect(int port) {
    // Close-on-exec keeps a server started later from inheriting this socket and holding the
    // connection open.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

// Sends the bytes as they are, then reads until the peer closes, an error occurs or nothing
// arrives for waitMs. That limit restarts with each read, so it bounds silence and not the whole
// exchange.
std::string RawExchange(int port, const std::string& bytes, int waitMs) {
    int fd = Connect(port);
    if (fd < 0) return {};
    // A server that answers early and closes may refuse the rest of what is sent.
    for (size_t sent = 0; sent < bytes.size();) {
        // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE and end the
        // test program.
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    std::string got;
    char buf[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, waitMs) != 1) break;
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return got;
}

// A reply starting "HTTP/1.1 404 " gives 404; text without such a status line gives 0.
int StatusOf(const std::string& raw) {
    std::smatch m;
    if (std::regex_search(raw, m, std::regex("^HTTP/1\\.[01] (\\d{3})"))) return std::stoi(m[1]);
    return 0;
}

CloudProcess::CloudProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                           long fileSizeLimit) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    _pid = fork();
    if (_pid == 0) {
        dup2(pipeFds[1], 1);
        dup2(pipeFds[1], 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        // Drops a value inherited from the tester's shell; it comes before the env loop so that a
        // test can still set its own.
        unsetenv("QUIBBO_CLOUD_CREDENTIAL");
        if (fileSizeLimit > 0) {
            // The limit survives execv, so it applies to files the server writes.
            rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv = {const_cast<char*>(QUIBBO_CLOUD_EXE)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output copied
        // from the parent.
        _exit(127);
    }
    // The parent must give up its write end, or the reader would never see the end of the output.
    close(pipeFds[1]);
    _out = pipeFds[0];
    _reader = std::thread([this] {
        char buf[4096];
        ssize_t n;
        while ((n = read(_out, buf, sizeof buf)) > 0) {
            std::lock_guard lock(_mutex);
            _output.append(buf, static_cast<size_t>(n));
            _grew.notify_all();
        }
        std::lock_guard lock(_mutex);
        _closed = true;
        _grew.notify_all();
    });
    if (WaitFor("listening on", 20)) {
        std::smatch m;
        std::string out = Output();
        if (std::regex_search(out, m, std::regex("listening on https?://[^:]+:(\\d+)"))) port = std::stoi(m[1]);
    }
}

CloudProcess::~CloudProcess() {
    // A child not yet waited for is killed and reaped. The pipe is closed last because the reader
    // uses it until joined.
    if (!_status) {
        kill(_pid, SIGKILL);
        Wait();
    }
    if (_reader.joinable()) _reader.join();
    close(_out);
}

bool CloudProcess::WaitFor(const std::string& text, int seconds) {
    std::unique_lock lock(_mutex);
    // The wait also ends when the output closes, so a server that dies early does not use up the
    // whole timeout. The second search, still under the lock, tells the two cases apart.
    return _grew.wait_for(lock, std::chrono::seconds(seconds), [&] {
        return _output.find(text) != std::string::npos || _closed;
    }) && _output.find(text) != std::string::npos;
}

void CloudProcess::Signal(int sig) { kill(_pid, sig); }

int CloudProcess::Wait() {
    // The status is kept because a child can be reaped only once; later calls return the same
    // value.
    if (!_status) {
        int status = 0;
        waitpid(_pid, &status, 0);
        // Death by a signal becomes 128 plus its number, as shells report it: SIGKILL, 9, gives
        // 137.
        _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (_reader.joinable()) _reader.join();
    }
    return *_status;
}

std::string CloudProcess::Output() {
    std::lock_guard lock(_mutex);
    return _output;
}

}  // namespace cloud_test
