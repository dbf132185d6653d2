// The HTTP service in this process on a free port, over SQLite: the wire format, every
// refusal, the rate limit, the access log and HTTPS.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <sstream>
#include <streambuf>
#include <thread>

#include "cloud/cloud_service.h"
#include "cloud/sqlite_store.h"
#include "cloud_support.h"

namespace {

using namespace cloud_test;

// Runs CloudService inside the test process over a SqliteStore in a temporary folder and talks to
// it through real sockets. StartService() builds the store and the service, binds a free port and
// leaves Run() going in a thread; the tests then send requests with Post(), httplib clients or raw
// bytes. Besides the replies they check the store directly, the service's counters and the access
// log. The service must be stopped and its thread joined before the log is read or the fixture
// goes away. Unlimited() switches the rate limit off, since all requests of a test come from one
// address.
cloud::ServiceOptions Unlimited() {
    cloud::ServiceOptions options;
    options.ratePerSecond = 0;
    return options;
}

// The order of the members matters: they are destroyed from the last to the first, so the service
// goes before the store and the log it was given, and the folder goes last.
class ServiceTest : public ::testing::Test {
protected:
    // Port, credential, log and thread counts are set here whatever the caller passed; a test that
    // needs others has to start the service itself, as the one with the stalled log does.
    void StartService(cloud::ServiceOptions options = Unlimited()) {
        options.port = 0;
        options.credential = CREDENTIAL;
        options.accessLog = &_log;
        options.threads = 4;
        options.eventThreads = 2;
        _store = std::make_unique<cloud::SqliteStore>(_dir / "saves.db");
        _service = std::make_unique<cloud::CloudService>(*_store, options);
        // Bound before the thread starts, so `port` is known when StartService() returns.
        port = _service->Bind();
        _thread = std::thread([this] { _service->Run(); });
    }
    // Also runs after a failed ASSERT, where a thread still joinable on destruction would end the
    // whole test program. Tests that stopped the service themselves get a second Stop() here, so
    // it has to bear being called twice.
    void TearDown() override {
        if (_service) _service->Stop();
        if (_thread.joinable()) _thread.join();
    }
    // The stream has no lock, so it is read only after the service has stopped and its thread has
    // ended. Call it once per test, with the service running: joining a second time throws.
    std::string Log() {
        _service->Stop();
        _thread.join();
        return _log.str();
    }

    TempDir _dir;
    std::ostringstream _log;
    std::unique_ptr<cloud::SqliteStore> _store;
    std::unique_ptr<cloud::CloudService> _service;
    std::thread _thread;
    int port = 0;
};

TEST_F(ServiceTest, SaveGetAndDeleteSpeakTheGamesWireFormat) {
    StartService();
    EXPECT_EQ(Post(port, "/getData", KeyBody("u1")).body, "{}");  // nobody saved yet

    // Of the nine positions, the first is pos, the fourth pos_fr and the ninth pos_best_of_2019,
    // which is where 3, 15 and 2 turn up in the reply.
    Reply saved = Post(port, "/saveData", SaveBody("u1", {120, 0, {3, 0, 0, 15, 0, 0, 0, 0, 2}}));
    EXPECT_EQ(saved.status, 200);
    EXPECT_EQ(saved.body, "{}");
    Reply got = Post(port, "/getData", KeyBody("u1"));
    EXPECT_EQ(got.status, 200);
    // Compared as text, so the order of the members and the lack of spaces are checked along with
    // the values.
    EXPECT_EQ(got.body, R"({"coins":120,"no_ad":0,"pos":3,"pos_de":0,"pos_es":0,"pos_fr":15,"pos_it":0,)"
                        R"("pos_best_of_2016":0,"pos_best_of_2017":0,"pos_best_of_2018":0,"pos_best_of_2019":2})");
    EXPECT_EQ(Post(port, "/getData", KeyBody("u1", "gp")).body, "{}");  // another sign-in is another player

    // An older device saves after a newer one: positions stay, coins follow the last save.
    Post(port, "/saveData", SaveBody("u1", {80, 1, {1, 0, 0, 12, 0, 0, 0, 0, 0}}));
    // Coins drop from 120 to 80 and no_ad turns 1, as last sent, while pos_fr keeps 15 over 12 and
    // pos_best_of_2019 keeps 2 over 0.
    auto merged = Post(port, "/getData", KeyBody("u1")).Json();
    EXPECT_EQ(merged["coins"], 80);
    EXPECT_EQ(merged["no_ad"], 1);
    EXPECT_EQ(merged["pos_fr"], 15);
    EXPECT_EQ(merged["pos_best_of_2019"], 2);

    Reply deleted = Post(port, "/deleteData", KeyBody("u1"));
    EXPECT_EQ(deleted.status, 200);
    EXPECT_EQ(deleted.body, "{}");
    EXPECT_EQ(Post(port, "/getData", KeyBody("u1")).body, "{}");

    httplib::Client client("127.0.0.1", port);
    auto health = client.Get("/health");  // open to load balancers, no credential
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(nlohmann::json::parse(health->body)["status"], "ok");
}

TEST_F(ServiceTest, RefusedRequestsTouchNothing) {
    StartService();
    const std::string before = SaveBody("u1", {120, 0, {3}});
    ASSERT_EQ(Post(port, "/saveData", before).status, 200);
    // Kept as text and compared after each case, so a change to any member shows.
    const std::string stored = Post(port, "/getData", KeyBody("u1")).body;

    // Each would change u1's save if it got through.
    auto save = [](const std::string& members) {
        // The literal leaves the object open, so `members` has to begin with a comma; the closing
        // brace is added last.
        return R"({"appID":"quibbo","authP":"fb","usrID":"u1")" + members + "}";
    };
    // Positions only ever rise in a merge, so these are all above the stored ones: had the save
    // got through, the coins and every position would differ.
    const std::string good = SaveBody("u1", {999, 1, {50, 50, 50, 50, 50, 50, 50, 50, 50}});
    // `authorization` must be set in the 404 and 405 cases, which read it without checking.
    struct Case {
        const char* what;
        std::string path;
        std::optional<std::string> authorization;
        std::string body;
        int status;
        const char* reason;  // part of the one-line reason, where there is one
    };
    // Several values sit just past a bound: 2147483648 is one more than a signed 32-bit integer
    // holds, 100001 one more than the highest position, and 18446744073709551615 would turn into
    // -1 if read as a signed 64-bit number. The wrong credential of A's has the right length, so
    // length alone cannot refuse it. The oversized body also has an unknown member, but its size
    // has to be what is reported.
    const Case cases[] = {
        {"no credential", "/saveData", std::nullopt, good, 401, "credential"},
        {"another credential", "/saveData", "Basic " + std::string(CREDENTIAL.size(), 'A'), good, 401, "credential"},
        {"the credential without its scheme", "/saveData", CREDENTIAL, good, 401, "credential"},
        {"a prefix of the credential", "/saveData", "Basic " + CREDENTIAL.substr(0, 47), good, 401, "credential"},
        {"no credential on delete", "/deleteData", std::nullopt, KeyBody("u1"), 401, "credential"},
        {"a body over 4 KiB", "/saveData", "Basic " + CREDENTIAL,
         save(R"(,"coins":1,"pad":")" + std::string(4200, 'x') + "\""), 413, "4096"},
        {"not JSON", "/saveData", "Basic " + CREDENTIAL, "coins=999", 400, "not valid JSON"},
        {"a JSON array", "/saveData", "Basic " + CREDENTIAL, "[" + good + "]", 400, "not a JSON object"},
        {"coins as text", "/saveData", "Basic " + CREDENTIAL, save(R"(,"coins":"999")"), 400,
         "\"coins\" must be an integer"},
        {"coins as a fraction", "/saveData", "Basic " + CREDENTIAL, save(R"(,"coins":9.5)"), 400,
         "\"coins\" must be an integer"},
        {"negative coins", "/saveData", "Basic " + CREDENTIAL, save(R"(,"coins":-5)"), 400, "negative"},
        {"coins beyond the integer limit", "/saveData", "Basic " + CREDENTIAL, save(R"(,"coins":2147483648)"), 400,
         "above"},
        {"a position beyond 100,000", "/saveData", "Basic " + CREDENTIAL, save(R"(,"pos_de":100001)"), 400,
         "\"pos_de\" is above"},
        {"a huge position", "/saveData", "Basic " + CREDENTIAL, save(R"(,"pos":18446744073709551615)"), 400, "above"},
        {"no_ad other than 0 or 1", "/saveData", "Basic " + CREDENTIAL, save(R"(,"no_ad":2)"), 400, "\"no_ad\""},
        {"a position as null", "/saveData", "Basic " + CREDENTIAL, save(R"(,"pos":null)"), 400,
         "\"pos\" must be an integer"},
        {"an unknown member", "/saveData", "Basic " + CREDENTIAL, save(R"(,"coins":999,"gems":5)"), 400,
         "unknown member \"gems\""},
        {"a bad member after good ones", "/saveData", "Basic " + CREDENTIAL,
         save(R"(,"coins":999,"pos":50,"pos_fr":-1)"), 400, "\"pos_fr\""},
        {"no player", "/saveData", "Basic " + CREDENTIAL, R"({"appID":"quibbo","authP":"fb","coins":999})", 400,
         "missing member \"usrID\""},
        {"an empty player", "/saveData", "Basic " + CREDENTIAL,
         R"({"appID":"quibbo","authP":"fb","usrID":"","coins":9})", 400, "\"usrID\" must not be empty"},
        {"a player that is a number", "/saveData", "Basic " + CREDENTIAL,
         R"({"appID":"quibbo","authP":"fb","usrID":1})", 400, "\"usrID\" must be a string"},
        {"a save member in a delete", "/deleteData", "Basic " + CREDENTIAL, save(R"(,"coins":0)"), 400,
         "unknown member \"coins\""},
        {"a GET of a save path", "/saveData", "Basic " + CREDENTIAL, "", 405, "takes POST"},
        {"a GET of a path that is not there", "/loadData", "Basic " + CREDENTIAL, "", 404, "no such path"},
    };
    for (const Case& c : cases) {
        Reply r;
        // Post() can only send POSTs, so the two GET cases use a client of their own. No reply
        // leaves status 0, which matches no case.
        if (c.status == 404 || c.status == 405) {
            httplib::Client client("127.0.0.1", port);
            auto res = client.Get(c.path.c_str(), {{"Authorization", *c.authorization}});
            r = res ? Reply{res->status, res->body} : Reply{};
        } else {
            r = Post(port, c.path, c.body, c.authorization);
        }
        EXPECT_EQ(r.status, c.status) << c.what;
        auto reply = r.Json();
        // A reply that is no JSON object gives an empty reason, which then fails the search below
        // instead of throwing.
        std::string reason = reply.is_object() ? reply.value("error", "") : "";
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << r.body;
        EXPECT_EQ(r.body.find('\n'), std::string::npos) << c.what;
        // Also catches a save applied in part: in the case with good members first, coins 999 is
        // valid, yet the later pos_fr of -1 must keep it from being stored.
        EXPECT_EQ(Post(port, "/getData", KeyBody("u1")).body, stored) << c.what;
    }
}

TEST_F(ServiceTest, AClientOverItsRateIsHeldOffWithoutWriting) {
    cloud::ServiceOptions options;
    // At this rate a single token takes 100 seconds to return.
    options.ratePerSecond = 0.01;  // no token comes back during the test
    options.rateBurst = 3;
    StartService(options);
    // These spend the three tokens and leave coins at 2, the value of the last one.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Post(port, "/saveData", SaveBody("u1", {i, 0, {i}})).status, 200);
    Reply held = Post(port, "/saveData", SaveBody("u1", {50, 0, {50}}));
    EXPECT_EQ(held.status, 429);
    // Reads draw on the same tokens as saves.
    EXPECT_EQ(Post(port, "/getData", KeyBody("u1")).status, 429);
    // Read from the store because a request would be held off too. The held save would have made
    // it 50.
    EXPECT_EQ(_store->Get({"quibbo", "fb", "u1"})->coins, 2);
}

TEST_F(ServiceTest, AccessLogHasPathStatusAndTimeButNeverTheCredential) {
    StartService();
    Post(port, "/saveData", SaveBody("u1", {1, 0, {}}));
    Post(port, "/getData", KeyBody("u1"), "Basic wrong-secret-value");
    Post(port, "/getData", "{", "Basic " + CREDENTIAL);
    // Stops the service first, so that the lines of all three requests are written before they are
    // counted.
    std::string log = Log();
    std::istringstream lines(log);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    ASSERT_EQ(got.size(), 3u) << log;
    // A line is written once its reply has gone, so two quick requests may log in
    // either order.
    for (const char* expected : {"POST /saveData 200 ", "POST /getData 401 ", "POST /getData 400 "}) {
        // Each request must have exactly one line; the order is left open.
        EXPECT_EQ(std::count_if(got.begin(), got.end(),
                                [&](const std::string& l) { return l.find(expected) != std::string::npos; }),
                  1)
            << expected << " in\n"
            << log;
    }
    // The cast is needed because isdigit() is undefined for a negative char.
    for (const auto& line : got)
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[0]))) << "a time first: " << line;
    EXPECT_EQ(log.find(CREDENTIAL), std::string::npos);
    EXPECT_EQ(log.find("wrong-secret-value"), std::string::npos);
    EXPECT_EQ(log.find("u1"), std::string::npos);  // no body either
}

// Requests refused from their headers alone, before their bodies are read (a chunked
// body is read only up to the limit), and requests the server cannot parse.
TEST_F(ServiceTest, LimitsHoldForEveryKindOfBody) {
    // A server that waited for a body nobody sends would hold the request a minute:
    // no answer within the ten seconds each exchange waits.
    cloud::ServiceOptions options = Unlimited();
    options.requestTimeout = std::chrono::seconds(60);
    StartService(options);
    const std::string auth = "Authorization: Basic " + CREDENTIAL + "\r\n";
    // Asks for the connection to be closed after the reply, so that RawExchange() returns then and
    // does not sit out its whole wait.
    auto post = [](const std::string& headers, const std::string& body = "") {
        return "POST /saveData HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers + "\r\n" + body;
    };
    // Cuts the body into pieces of 1000 bytes, each led by its length in hex, and ends with the
    // empty chunk. The 100,064 bytes of `big` become 100 chunks marked 3e8 and a last one marked
    // 40.
    auto chunked = [](const std::string& body) {
        std::string out;
        for (size_t at = 0; at < body.size(); at += 1000) {
            std::string piece = body.substr(at, 1000);
            char size[16];
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            out += size + piece + "\r\n";
        }
        return out + "0\r\n\r\n";
    };
    const std::string big =
        R"({"appID":"quibbo","authP":"fb","usrID":"big","coins":1,"pad":")" + std::string(100000, 'x') + "\"}";
    const std::string small = SaveBody("small", {5, 0, {1}});
    struct Case {
        const char* what;
        std::string request;
        int status;
        const char* player;  // must not be stored, when set
    };
    // The declared 250 MB bodies are never sent, and the chunk of hex 400, or 1024 bytes, is never
    // followed by the closing one, so only a server that answers from the headers can reply to
    // them in time. The last case is the counterpart: a chunked body is not refused as such, only
    // when it is too long.
    const Case cases[] = {
        {"a chunked body past the limit", post(auth + "Transfer-Encoding: chunked\r\n", chunked(big)), 413, "big"},
        {"a gzip body", post(auth + "Content-Encoding: gzip\r\nContent-Length: 20\r\n", std::string(20, 'x')), 415,
         "small"},
        {"a declared 250 MB body, none of it sent", post(auth + "Content-Length: 250000000\r\n"), 413, nullptr},
        {"a declared 250 MB body without the credential", post("Content-Length: 250000000\r\n"), 401, nullptr},
        {"a chunked body without the credential",
         post("Transfer-Encoding: chunked\r\n", "400\r\n" + std::string(1024, 'x')), 401, nullptr},
        {"64 KiB of headers",
         post(auth + "X-Pad: " + std::string(65536, 'x') + "\r\nContent-Length: " + std::to_string(small.size()) +
                  "\r\n",
              small),
         431, "small"},
        {"a Content-Length that is no number", post(auth + "Content-Length: abc\r\n", small), 400, "small"},
        {"a chunked body within the limit",
         post(auth + "Transfer-Encoding: chunked\r\n", chunked(SaveBody("fine", {7, 0, {2}}))), 200, nullptr},
    };
    for (const Case& c : cases) {
        auto started = std::chrono::steady_clock::now();
        // The status is 0 if no byte arrives within the ten seconds, so a server that waits for
        // the body fails the next check.
        std::string raw = RawExchange(port, c.request, 10000);
        EXPECT_EQ(StatusOf(raw), c.status) << c.what << ": " << raw.substr(0, 200);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20))
            << c.what << ": answered at once, and the connection closed after";
        if (c.player) {
            // Looks in the store itself, since a refusal in the reply does not prove that nothing
            // was written.
            EXPECT_FALSE(_store->Get({"quibbo", "fb", c.player})) << c.what;
        }
    }
    EXPECT_EQ(_store->Get({"quibbo", "fb", "fine"})->coins, 7);
}

// Many connections that send nothing, or a byte now and then, hold no thread: a fresh
// request is answered at once, the slow ones are cut at their deadlines, and a stop
// does not wait for them.
TEST_F(ServiceTest, IdleAndTricklingConnectionsStallNobody) {
    // The idle ones would hold a thread each for 20 s on a server that gives every
    // connection one: the bounds below are well inside that, so a busy machine cannot
    // fail them, and a stalling server cannot pass.
    cloud::ServiceOptions options = Unlimited();
    options.idleTimeout = std::chrono::seconds(20);
    options.requestTimeout = std::chrono::milliseconds(1000);
    StartService(options);
    std::vector<int> idle, trickling;
    for (int i = 0; i < 200; ++i) idle.push_back(Connect(port));
    // There is no blank line at the end, so for the server the headers are still going on.
    const std::string start = "POST /saveData HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < 50; ++i) {
        trickling.push_back(Connect(port));
        // MSG_NOSIGNAL turns a write to a closed connection into an error; the SIGPIPE would
        // otherwise end the test program.
        send(trickling.back(), start.data(), start.size(), MSG_NOSIGNAL);  // then never the rest
    }
    auto started = std::chrono::steady_clock::now();
    // By now 250 connections are open against the four threads and two event threads set in
    // StartService(), so a thread held by each would leave none for this one.
    EXPECT_EQ(Post(port, "/saveData", SaveBody("fresh", {3, 0, {1}})).status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));

    // Past the request deadline the trickling ones are closed by the server; the idle
    // ones stay until theirs.
    auto closedBy = [](int fd, int ms) {
        pollfd p{fd, POLLIN, 0};
        char byte;
        // Readable with nothing to read, or with an error, means the other side has closed. Data
        // would count as still open, and so would a failed Connect(), because poll() ignores a
        // descriptor of -1.
        return poll(&p, 1, ms) == 1 && recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
    };
    // Three seconds is ample for a request deadline of one second.
    for (int fd : trickling) EXPECT_TRUE(closedBy(fd, 3000)) << "a request that never ends is cut";
    // Asked without waiting: the idle connections have a limit of 20 seconds, so this one must
    // still be open.
    EXPECT_FALSE(closedBy(idle.front(), 0));
    EXPECT_GE(_service->ConnectionsCut(), trickling.size());

    // The first set has been cut by now, so unfinished requests are opened afresh for the stop to
    // meet.
    for (int fd : trickling) {  // new ones, for the stop
        fd = Connect(port);
        send(fd, start.data(), start.size(), MSG_NOSIGNAL);
        idle.push_back(fd);
    }
    started = std::chrono::steady_clock::now();
    _service->Stop();
    // Joined here so that the time covers the end of Run() as well. TearDown() then finds nothing
    // left to join.
    _thread.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8))
        << "the grace is two seconds, and the stop does not wait for idle connections";
    for (int fd : idle) close(fd);
    for (int fd : trickling) close(fd);
}

// A stream that takes nothing until it is let go, as a pipe whose reader has stalled.
class StalledStream : public std::streambuf {
public:
    // The flag is set under the mutex that the waiting writer checks it with, so the wake-up
    // cannot be missed. Once open, the stream stays open.
    void LetGo() {
        std::lock_guard lock(_mutex);
        _open = true;
        _changed.notify_all();
    }
    std::string Text() {
        std::lock_guard lock(_mutex);
        return _text;
    }

protected:
    // No buffer is ever set up, so each character written ends up here, and the writer blocks on
    // its first one until LetGo().
    int overflow(int c) override {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [&] { return _open; });
        if (c != EOF) _text += static_cast<char>(c);
        return c;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _open = false;
    std::string _text;
};

TEST_F(ServiceTest, AStalledAccessLogHoldsUpNoRequest) {
    StalledStream stalled;
    std::ostream log(&stalled);
    cloud::ServiceOptions options = Unlimited();
    options.accessLog = &log;
    // Set up by hand because StartService() would put the fixture's own log in place of the
    // stalled one.
    _store = std::make_unique<cloud::SqliteStore>(_dir / "saves.db");
    options.port = 0;
    options.credential = CREDENTIAL;
    options.threads = 4;
    // Small against the 1000 requests below, so the log must overflow while its stream is stuck.
    options.accessLogLines = 100;
    _service = std::make_unique<cloud::CloudService>(*_store, options);
    port = _service->Bind();
    _thread = std::thread([this] { _service->Run(); });

    constexpr int REQUESTS = 1000;  // more than the log holds
    std::vector<std::thread> clients;
    std::atomic<int> ok = 0;
    for (int t = 0; t < 8; ++t)
        clients.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            // Sends small requests at once, so that delays in TCP do not add up over the many
            // round trips.
            client.set_tcp_nodelay(true);
            // A request held up by the log would run into this limit and be missing from `ok`.
            client.set_read_timeout(5);
            // The threads share the requests by stepping in eights: thread 0 takes 0, 8, 16 and so
            // on, 125 each.
            for (int i = t; i < REQUESTS; i += 8)
                if (auto r = client.Post("/getData", {{"Authorization", "Basic " + CREDENTIAL}}, KeyBody("u1"),
                                         "application/json");
                    r && r->status == 200)
                    ++ok;
        });
    for (auto& c : clients) c.join();
    EXPECT_EQ(ok, REQUESTS);
    // Once the log is full, lines have to be given up, as waiting for room would hold up the
    // requests.
    EXPECT_GT(_service->AccessLinesDropped(), 0u);

    // Has to come before the stop, so that the log can still be written out, with its note of the
    // dropped lines.
    stalled.LetGo();
    EXPECT_EQ(Post(port, "/getData", KeyBody("u1")).status, 200);
    // `stalled` and `log` live only as long as this test body, so the service is stopped and
    // joined here and not left to TearDown().
    _service->Stop();
    _thread.join();
    EXPECT_NE(stalled.Text().find("log lines dropped"), std::string::npos);
}

// A self-signed certificate for 127.0.0.1, written as PEM files.
void WriteSelfSignedCertificate(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from a minute ago, so that a small difference in time does not make it not yet valid,
    // and for an hour from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    // Points into the certificate: adding an entry changes the certificate itself, and the name
    // must not be freed.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject being the same is what makes it self-signed and lets a client take this
    // very file as its CA.
    X509_set_issuer_name(cert, name);
    // Comes last because the signature covers all the fields set above.
    X509_sign(cert, key, EVP_sha256());
    FILE* f = fopen(certPath.c_str(), "w");
    PEM_write_X509(f, cert);
    fclose(f);
    f = fopen(keyPath.c_str(), "w");
    // With no cipher and no password the key is written unencrypted, so the service can load it
    // without asking.
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    fclose(f);
    // The certificate holds its own reference to the key, so both are freed here.
    X509_free(cert);
    EVP_PKEY_free(key);
}

TEST_F(ServiceTest, ServesHttpsWithTheGivenCertificate) {
    WriteSelfSignedCertificate(_dir / "cert.pem", _dir / "key.pem");
    cloud::ServiceOptions options = Unlimited();
    options.certFile = _dir / "cert.pem";
    options.keyFile = _dir / "key.pem";
    StartService(options);

    httplib::SSLClient client("127.0.0.1", port);
    // The certificate is its own CA, and its name is the address connected to, so verification can
    // stay on and the request succeeds only if the service presents this certificate.
    client.set_ca_cert_path((_dir / "cert.pem").c_str());
    client.enable_server_certificate_verification(true);
    auto saved = client.Post("/saveData", {{"Authorization", "Basic " + CREDENTIAL}}, SaveBody("u1", {7, 0, {1}}),
                             "application/json");
    ASSERT_TRUE(saved) << httplib::to_string(saved.error());
    EXPECT_EQ(saved->status, 200);
    EXPECT_EQ(_store->Get({"quibbo", "fb", "u1"})->coins, 7);
    EXPECT_EQ(Post(port, "/getData", KeyBody("u1")).status, 0);  // plain HTTP gets no answer

    cloud::ServiceOptions wrong;
    wrong.certFile = _dir / "key.pem";  // not a certificate
    wrong.keyFile = _dir / "key.pem";
    // The files are checked in the constructor, so a bad certificate shows before anything is
    // bound or run.
    EXPECT_THROW(cloud::CloudService(*_store, wrong), std::runtime_error);
}

}  // namespace
