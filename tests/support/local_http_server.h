#pragma once
// A real HTTP server on 127.0.0.1 for tests that cross the network: it records every
// request and answers each path as told (a status and body, or no answer at all until
// the server stops).
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

struct RecordedRequest {
    std::string method, path, body;
    httplib::Headers headers;  // names compare without case
    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? "" : it->second;
    }
};

struct Answer {
    int status = 200;
    std::string body = "{}";
    bool hang = false;  // never answers (until the server stops)
};

class LocalHttpServer {
public:
    LocalHttpServer() {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            test_support::Answer answer;
            {
                std::lock_guard<std::mutex> lock(_mutex);
                _requests.push_back({req.method, req.path, req.body, req.headers});
                if (auto it = _answers.find(req.path); it != _answers.end()) answer = it->second;
            }
            while (answer.hang && !_stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.status = answer.status;
            res.set_content(answer.body, "application/json");
        };
        _server.Get(".*", handler);
        _server.Post(".*", handler);
        _port = _server.bind_to_any_port("127.0.0.1");
        // The socket listens from the bind on, so a request sent now waits in its queue.
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // A stop before the accept loop runs would be lost, so wait for it.
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalHttpServer() {
        _stopping = true;
        _server.stop();
        _thread.join();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
    void Respond(const std::string& path, test_support::Answer answer) {
        std::lock_guard<std::mutex> lock(_mutex);
        _answers[path] = std::move(answer);
    }
    std::vector<RecordedRequest> Requests() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _requests;
    }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::atomic<bool> _stopping{false};
    mutable std::mutex _mutex;
    std::vector<RecordedRequest> _requests;
    std::map<std::string, test_support::Answer> _answers;
};

}  // namespace test_support
