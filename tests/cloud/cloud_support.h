#pragma once
// What the service tests share: a temporary folder, bodies in the game's wire format,
// a client for the three requests, and quibbo-cloud run as a real process.
#include <sys/types.h>

#include <array>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace cloud_test {

// "quibbo:test-secret-of-the-cloud-save" in Base64: 48 characters, as the game sends.
inline const std::string CREDENTIAL = "cXVpYmJvOnRlc3Qtc2VjcmV0LW9mLXRoZS1jbG91ZC1zYXZl";

struct TempDir {
    TempDir();
    ~TempDir();
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    std::filesystem::path path;
};

// A save body with the members in the game's order.
struct Progress {
    long long coins = 0;
    int no_ad = 0;
    std::array<long long, 9> positions{};
};
std::string SaveBody(const std::string& usrId, const Progress& p, const std::string& authP = "fb");
std::string KeyBody(const std::string& usrId, const std::string& authP = "fb");

struct Reply {
    int status = 0;  // 0: no reply at all
    std::string body;
    nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
};
// POSTs to 127.0.0.1:port; `authorization` is the whole header value (none when null).
Reply Post(int port, const std::string& path, const std::string& body,
           const std::optional<std::string>& authorization = "Basic " + CREDENTIAL);

// Sends `bytes` as they are on a new connection and returns all that comes back until
// the server closes it or `waitMs` pass without a byte.
std::string RawExchange(int port, const std::string& bytes, int waitMs = 3000);
// The status of the first reply line in `raw`; 0 when there is none.
int StatusOf(const std::string& raw);
// A connected socket to 127.0.0.1:port; -1 when it cannot connect.
int Connect(int port);

// quibbo-cloud started as a child process with the test credential in its environment.
class CloudProcess {
public:
    // Starts it and waits for its "listening on" line; `port` is then known. Extra
    // environment entries are NAME=VALUE.
    // `fileSizeLimit` (bytes, 0: none) stands in for a full disk.
    CloudProcess(const std::vector<std::string>& args,
                 const std::vector<std::string>& env = {"QUIBBO_CLOUD_CREDENTIAL=" + CREDENTIAL},
                 long fileSizeLimit = 0);
    ~CloudProcess();
    bool Listening() const { return port > 0; }
    void Signal(int sig);
    int Wait();  // exit status, or 128 + signal
    std::string Output();
    int port = 0;

private:
    bool WaitFor(const std::string& text, int seconds);
    pid_t _pid = -1;
    int _out = -1;
    std::thread _reader;
    std::mutex _mutex;
    std::condition_variable _grew;
    std::string _output;
    bool _closed = false;
    std::optional<int> _status;
};

}  // namespace cloud_test
