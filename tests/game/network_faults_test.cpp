// The three services the start-up talks to (the region check, the remote
// configuration, the cloud read) against a local server that fails in every way a
// network can: the start-up always reaches the welcome screen, and nothing of a bad
// reply is merged or activated.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/net/http.h"
#include "engine/platform/settings.h"
#include "game/state/config.h"
#include "game/state/sync_manager.h"
#include "game_fixture.h"

namespace {

// REFUSED is produced by a port without a listener and not by the server below; the other values
// are acted out by its handler.
enum class Fault { REFUSED, SILENT, TRICKLE, ERROR_500, GARBAGE, TRUNCATED, HUGE };

// Answers every request with the fault of the moment.
class FaultyServer {
public:
    FaultyServer() {
        auto handler = [this](const httplib::Request&, httplib::Response& res) {
            // Counted before the fault is played, so that requests left hanging or cut off count
            // as well.
            ++requests;
            switch (fault.load()) {
                // Holds the request open without a byte until the server is destroyed, so it is up
                // to the client's own timeout to give up.
                case Fault::REFUSED:
                case Fault::SILENT:
                    while (!_stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    break;
                case Fault::TRICKLE:  // a byte every tenth of a second
                    // A chunked reply announces no length and so never looks complete. Its pauses
                    // of 100 ms are far below the one-second timeouts set in the test, so a limit
                    // on silence alone would not end it.
                    res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                        return !_stopping && sink.write(" ", 1);
                    });
                    break;
                case Fault::ERROR_500:
                    res.status = 500;
                    // The body is valid JSON on purpose: a client that ignored the status would
                    // take 900 coins, which the check for 100 would reveal.
                    res.set_content(R"({"coins":900})", "application/json");
                    break;
                case Fault::GARBAGE:
                    res.set_content("}{\"coins\":900,\x01\xff", "application/json");
                    break;
                case Fault::TRUNCATED:  // announces more than it sends
                    res.set_content_provider(1000, "application/json",
                                             [](size_t offset, size_t, httplib::DataSink& sink) {
                                                 // The first call sends 11 of the 1000 announced
                                                 // bytes; the second arrives with offset 11 and ends
                                                 // the reply there.
                                                 if (offset > 0) return false;
                                                 sink.write(R"({"coins":90)", 11);
                                                 return true;
                                             });
                    break;
                case Fault::HUGE: {  // 100 MB of a JSON number
                    // 100 shifted by 20 bits is 104857600 bytes, a hundred times the limit of
                    // 1048576 that the log line below names.
                    const size_t total = 100u << 20;
                    res.set_content_provider(
                        total, "application/json", [](size_t offset, size_t length, httplib::DataSink& sink) {
                            // One block of 65536 digits is built once and sent again and again, so
                            // the server never holds the whole body in memory.
                            static const std::string chunk(1 << 16, '9');
                            return sink.write(chunk.data(), std::min(length, chunk.size())) || offset > 0;
                        });
                    break;
                }
            }
        };
        _server.Get(".*", handler);
        _server.Post(".*", handler);
        // Binding comes before listening, so the port is known to Url() as soon as the constructor
        // returns.
        _port = _server.bind_to_any_port("127.0.0.1");
        // Listening blocks, so it gets its own thread. The wait that follows keeps a test from
        // sending its first request too early.
        _thread = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FaultyServer() {
        // Must come first: handlers waiting in the silent or trickling case leave only once they
        // see this flag. The thread is then joined, since destroying a joinable std::thread ends
        // the program.
        _stopping = true;
        _server.stop();
        _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

    // Atomic because the test changes the fault while the server's threads read it.
    std::atomic<Fault> fault{Fault::ERROR_500};
    std::atomic<int> requests{0};

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    std::atomic<bool> _stopping{false};
};

// A port nothing listens on.
std::string RefusingUrl() {
    // Binding finds a port that is free at the moment, so no fixed number has to be assumed
    // unused.
    httplib::Server s;
    int port = s.bind_to_any_port("127.0.0.1");
    return "http://127.0.0.1:" + std::to_string(port);  // closed when s goes
}

class NetworkFaultsTest : public game_test::GameFixture {};

TEST_F(NetworkFaultsTest, EveryKindOfBadReplyStillReachesTheWelcomeScreenWithNothingMerged) {
    FaultyServer server;
    const std::string refusing = RefusingUrl();
    struct Case {
        const char* name;
        Fault fault;
    } cases[] = {
        {"connection refused", Fault::REFUSED}, {"no answer", Fault::SILENT},     {"slow trickle", Fault::TRICKLE},
        {"server error", Fault::ERROR_500},     {"garbage body", Fault::GARBAGE}, {"truncated body", Fault::TRUNCATED},
        {"100 MB reply", Fault::HUGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.fault = c.fault;
        const std::string url = c.fault == Fault::REFUSED ? refusing : server.Url();
        auto& settings = engine::Settings::Main();
        settings.Set("consent_query_host", url);
        // One-second timeouts keep the silent and trickling cases far below the 20-second
        // deadline, even if the three services are asked one after another.
        settings.Set("consent_query_timeout", "1");
        settings.Set("remote_config_url", url + "/config.json");
        settings.Set("remote_config_timeout", "1");
        settings.Set("cloud_url", url);
        settings.Set("cloud_credential", "cXVgYuUwKgIbk8X=");
        settings.Set("account_id", "2041");
        // The server lives through all the cases and its counter keeps growing, so each case
        // measures from here.
        const int before = server.requests;
        BuildScene();
        // The manager is reached through its instance once the scene is built, and its limit is
        // shortened before the first frame runs.
        game::SyncManager::Instance->TimeoutSeconds = 1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Frames drive the game while the short wait gives the network time to deliver. The
        // deadline turns a start-up that hangs into a failed check instead of an endless test.
        while (!WelcomeShown() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            engine::HttpClient::Main().Wait(0.01);
        }
        EXPECT_TRUE(WelcomeShown());
        if (c.fault != Fault::REFUSED) {
            // At least one request for each of the three services, which shows that the fault was
            // really met and not skipped.
            EXPECT_GE(server.requests - before, 3);
        }
        // Nothing of the reply was taken: the starting coins, the default tuning.
        const game::Config& config = game::Config::Instance();
        EXPECT_EQ(config.LocalData->CoinCount, 100);
        EXPECT_EQ(config.RemoteData->KeyInterval, game::RemoteData{}.KeyInterval);
        if (c.fault == Fault::HUGE) {
            EXPECT_GE(LogCount("the reply is longer than 1048576 bytes"), 1);
        }
        // The game is stopped before its files are deleted, and the empty folder gives the next
        // case a first start with the starting coins again.
        StopGame();
        for (const std::string& name : dataDir->Files()) std::filesystem::remove_all(dataDir->File(name));
    }
}

}  // namespace
