/*
 * Runs the HTTP client against a local server and checks replies, server errors, timeouts and
 * refused addresses. Fetch and Send report back only while the scene is stepped, so those tests
 * keep stepping frames until the result is there, whereas BlockingGet returns its response
 * straight from the call. The fixture captures log lines, which lets tests check both what is
 * logged and what must stay out of the log.
 */
#include "engine/net/http.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "support/local_http_server.h"

using namespace engine;
using test_support::Answer;
using test_support::LocalHttpServer;

namespace {

// Steps frames (which poll the client) until the task ends or real time runs out.
HttpResponse Await(Scene& scene, Task<HttpResponse>& task, double seconds = 5) {
    // The limit is real time on a steady clock, because the steps advance the scene by a fixed
    // 1/60 s however long the network takes.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!task.IsDone() && std::chrono::steady_clock::now() < end) scene.Step(1.0f / 60);
    EXPECT_TRUE(task.IsDone()) << "no reply in time";
    // Result is read only from a finished task; otherwise an empty response comes back, so the
    // caller's own expectations fail instead of the test hanging.
    return task.IsDone() ? task.Result() : HttpResponse{};
}

HttpRequest Post(const std::string& url, std::string body, double timeout = 5) {
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.headers = {{"Content-Type", "application/json"}, {"Authorization", "Basic c2VjcmV0"}};
    r.body = std::move(body);
    r.timeoutSeconds = timeout;
    return r;
}

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        HttpClient::SetMain(nullptr);
        Log::SetQuiet(true);
        Log::SetSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        HttpClient::SetMain(nullptr);
        // The sink captures this fixture, so it has to be taken out before the fixture and its log
        // vector are destroyed.
        Log::SetSink(nullptr);
        Log::SetQuiet(false);
    }
    LocalHttpServer server;
    Scene scene;
    std::vector<std::string> log;
};

TEST_F(HttpTest, PostCarriesBodyAndHeadersAndHandsBackTheReply) {
    server.Respond("/echo", {201, R"({"ok":1})"});
    Task<HttpResponse> task = Fetch(Post(server.Url() + "/echo", R"({"b":2,"a":1})"));
    EXPECT_FALSE(task.IsDone()) << "the reply must not be handled inside the call";
    HttpResponse r = Await(scene, task);
    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(r.body, R"({"ok":1})");
    EXPECT_TRUE(r.error.empty());

    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, R"({"b":2,"a":1})");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].Header("Authorization"), "Basic c2VjcmV0");
    // The credential was sent, as the server's copy of the header shows, but it must not turn up
    // in any captured log line.
    for (const std::string& line : log) EXPECT_EQ(line.find("c2VjcmV0"), std::string::npos) << line;
}

TEST_F(HttpTest, ServerErrorsAndSilenceEndTheRequest) {
    server.Respond("/fail", {500, "oops"});
    server.Respond("/silent", {200, "", true});
    Task<HttpResponse> failed = Fetch(Post(server.Url() + "/fail", "{}"));
    // The request's own 0.2 s limit is far below the 5 s that Await allows, so it is the request
    // that gives up and not the wait.
    Task<HttpResponse> silent = Fetch(Post(server.Url() + "/silent", "{}", 0.2));
    HttpResponse f = Await(scene, failed);
    EXPECT_EQ(f.status, 500);
    EXPECT_FALSE(f.Ok());
    HttpResponse s = Await(scene, silent);
    // Status 0 means that no HTTP reply came, unlike the 500 above, which is a real reply that
    // merely fails Ok().
    EXPECT_EQ(s.status, 0);
    EXPECT_TRUE(s.timedOut);
    EXPECT_FALSE(s.error.empty());
}

TEST_F(HttpTest, BlockingGetAnswersOrTimesOut) {
    server.Respond("/region", {200, R"({"is_request_in_eea_or_unknown":false})"});
    server.Respond("/slow", {200, "", true});
    HttpResponse r = BlockingGet(server.Url() + "/region", 5);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, R"({"is_request_in_eea_or_unknown":false})");
    HttpResponse slow = BlockingGet(server.Url() + "/slow", 0.2);
    EXPECT_TRUE(slow.timedOut);
    EXPECT_EQ(slow.status, 0);
}

TEST_F(HttpTest, OnlyHttpsOrLoopbackHttpIsSent) {
    struct Case {
        std::string url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://cloud.example.org/getData", true},
        {"http://127.0.0.1:8080/getData", true},
        {"http://127.3.4.5/x", true},
        {"http://localhost/x", true},
        {"http://[::1]:9/x", true},
        {"http://cloud.example.org/getData", false},
        {"http://127.0.0.1.example.org/x", false},
        {"http://10.0.0.1/x", false},
        {"file:///etc/hosts", false},
        {"ftp://127.0.0.1/x", false},
        {"not an address", false},
    };
    for (const Case& c : cases) EXPECT_EQ(RefusalReason(c.url).empty(), c.allowed) << c.url;

    // A refused request sends nothing, says why once, and still reports back (later).
    bool called = false;
    HttpResponse got;
    // The callback writes to locals by reference, so it has to run before the test returns; the
    // single step below delivers it.
    HttpClient::Main().Send(Post("http://cloud.example.org/saveData", "{}"), [&](const HttpResponse& r) {
        called = true;
        got = r;
    });
    EXPECT_FALSE(called);
    scene.Step(1.0f / 60);
    EXPECT_TRUE(called);
    EXPECT_EQ(got.status, 0);
    EXPECT_NE(got.error.find("cloud.example.org"), std::string::npos);
    EXPECT_EQ(HttpClient::Main().InFlight(), 0u);
    int lines = 0;
    // Each comparison adds 0 or 1. The count is taken before the BlockingGet below, so that second
    // refusal cannot affect it.
    for (const std::string& line : log) lines += line.find("refused") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(BlockingGet("http://cloud.example.org/x", 1).error.find("refused") != std::string::npos);
}

}  // namespace
