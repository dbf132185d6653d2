// The failover drill: the cluster of scripts/cloud-cluster.sh under steady saves from
// clients that behave as the game does (one kept-open connection each, a 30 s time-out,
// the same save sent again after a failure), first losing its primary node, then one
// of its service instances, each killed with SIGKILL. Every save that was answered 200
// must be in the new primary afterwards. Runs only with QUIBBO_CLUSTER_TESTS=1: it
// starts PostgreSQL three times, pg_auto_failover and HAProxy, and takes minutes.
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cloud_support.h"

namespace cloud_test {
namespace {

using Clock = std::chrono::steady_clock;

const int BASE_PORT = 26430;  // the monitor; nodes +1 and +2, HAProxy +10, instances +11...
const int PROXY_PORT = BASE_PORT + 10;
const int CLIENTS = 16;
const int PLAYERS_PER_CLIENT = 25;

// Runs the cluster script with this drill's ports; returns its exit status and output.
int Cluster(const std::string& args, std::string* output = nullptr) {
    std::string command = "QUIBBO_CLUSTER_PORT=" + std::to_string(BASE_PORT) +
                          " QUIBBO_CLOUD_EXE=" QUIBBO_CLOUD_EXE " QUIBBO_CLOUD_CREDENTIAL=" + CREDENTIAL +
                          " " QUIBBO_SOURCE_DIR "/scripts/cloud-cluster.sh " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    std::string out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    int status = pclose(p);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ClusterRun {
    ClusterRun() {
        Cluster("stop");  // what a drill that was cut short left behind
        started = Cluster("start 2", &output) == 0;
    }
    ~ClusterRun() { Cluster("stop"); }
    bool started = false;
    std::string output;
};

int PrimaryPort() {
    std::string out;
    return Cluster("primary", &out) == 0 ? std::atoi(out.c_str()) : 0;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The game's clients: each sends its players' saves one after another over its kept-open
// connection, each with more coins than the last, and sends a failed save again.
class GameClients {
public:
    GameClients() {
        for (int c = 0; c < CLIENTS; ++c) _threads.emplace_back([this, c] { Run(c); });
    }
    ~GameClients() { Stop(); }
    void Stop() {
        _stop = true;
        for (auto& t : _threads)
            if (t.joinable()) t.join();
    }

    struct Event {
        Clock::time_point at;
        bool acknowledged;
    };
    std::vector<Event> Events() {
        std::lock_guard lock(_mutex);
        return _events;
    }
    // Per player, the most coins a save answered 200 carried.
    std::map<std::string, long long> Acknowledged() {
        std::lock_guard lock(_mutex);
        return _acknowledged;
    }
    long long AcknowledgedCount() const { return _acknowledgedCount; }

private:
    void Run(int client) {
        httplib::Client http("127.0.0.1", PROXY_PORT);
        http.set_keep_alive(true);
        http.set_connection_timeout(30);
        http.set_read_timeout(30);
        http.set_write_timeout(30);
        const httplib::Headers headers{{"Authorization", "Basic " + CREDENTIAL}};
        for (long long n = 1; !_stop; ++n) {
            std::string player = "drill-" + std::to_string(client) + "-" + std::to_string(n % PLAYERS_PER_CLIENT);
            std::string body = SaveBody(player, Progress{n, 0, {}}, "drill");
            for (bool ok = false; !ok;) {
                auto reply = http.Post("/saveData", headers, body, "application/json");
                ok = reply && reply->status == 200;
                Record(player, n, ok);
                if (ok) break;
                if (_stop) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
    }

    void Record(const std::string& player, long long coins, bool ok) {
        std::lock_guard lock(_mutex);
        _events.push_back({Clock::now(), ok});
        if (!ok) return;
        long long& most = _acknowledged[player];
        most = std::max(most, coins);
        ++_acknowledgedCount;
    }

    std::atomic<bool> _stop{false};
    std::mutex _mutex;
    std::vector<Event> _events;
    std::map<std::string, long long> _acknowledged;
    std::atomic<long long> _acknowledgedCount{0};
    std::vector<std::thread> _threads;
};

// What the clients saw from `from` on: failed attempts (each sent again) and how long
// requests failed, from the first failure to the last.
struct Window {
    int failures = 0;
    int acknowledged = 0;
    double seconds = 0;
};
Window WindowOf(const std::vector<GameClients::Event>& events, Clock::time_point from, Clock::time_point to) {
    Window w;
    std::optional<Clock::time_point> first, last;
    for (const auto& e : events) {
        if (e.at < from || e.at >= to) continue;
        if (e.acknowledged) {
            ++w.acknowledged;
            continue;
        }
        ++w.failures;
        if (!first) first = e.at;
        last = e.at;
    }
    if (first) w.seconds = Seconds(*last - *first);
    return w;
}

// Waits until every client has had its saves answered for `quiet` without a failure,
// or `limit` has passed; true in the first case.
bool WaitUntilSteady(GameClients& clients, Clock::duration quiet, Clock::duration limit) {
    auto start = Clock::now();
    while (Clock::now() - start < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        auto events = clients.Events();
        auto now = Clock::now();
        bool failed = false;
        int acknowledged = 0;
        for (auto it = events.rbegin(); it != events.rend() && now - it->at < quiet; ++it) {
            if (!it->acknowledged) failed = true;
            acknowledged += it->acknowledged;
        }
        if (!failed && acknowledged > CLIENTS && now - start > quiet) return true;
    }
    return false;
}

std::map<std::string, long long> StoredCoins(int port) {
    std::string url = "postgresql://127.0.0.1:" + std::to_string(port) + "/postgres?user=nobody&connect_timeout=5";
    PGconn* conn = PQconnectdb(url.c_str());
    std::map<std::string, long long> stored;
    if (PQstatus(conn) == CONNECTION_OK) {
        PGresult* r =
            PQexec(conn, "SELECT usr_id, coins FROM saves WHERE auth_p = 'drill' AND NOT pg_is_in_recovery()");
        if (PQresultStatus(r) == PGRES_TUPLES_OK)
            for (int i = 0; i < PQntuples(r); ++i) stored[PQgetvalue(r, i, 0)] = std::atoll(PQgetvalue(r, i, 1));
        PQclear(r);
    }
    PQfinish(conn);
    return stored;
}

TEST(FailoverDrill, LosingThePrimaryOrAnInstanceLosesNoAcknowledgedSave) {
    const char* flag = std::getenv("QUIBBO_CLUSTER_TESTS");
    if (!flag || std::string(flag) != "1") GTEST_SKIP() << "set QUIBBO_CLUSTER_TESTS=1 to run the failover drill";
    ClusterRun cluster;
    ASSERT_TRUE(cluster.started) << cluster.output;
    int oldPrimary = PrimaryPort();
    ASSERT_NE(oldPrimary, 0);

    GameClients clients;
    ASSERT_TRUE(WaitUntilSteady(clients, std::chrono::seconds(3), std::chrono::seconds(30)))
        << "the cluster did not take saves steadily before anything was killed";

    auto primaryKilled = Clock::now();
    std::string out;
    ASSERT_EQ(Cluster("kill primary", &out), 0) << out;
    bool recovered = WaitUntilSteady(clients, std::chrono::seconds(3), std::chrono::seconds(120));
    int newPrimary = PrimaryPort();

    auto instanceKilled = Clock::now();
    ASSERT_EQ(Cluster("kill 1", &out), 0) << out;
    bool routedAround = WaitUntilSteady(clients, std::chrono::seconds(3), std::chrono::seconds(30));
    auto end = Clock::now();
    clients.Stop();

    auto events = clients.Events();
    Window primary = WindowOf(events, primaryKilled, instanceKilled);
    Window instance = WindowOf(events, instanceKilled, end);
    std::printf(
        "primary node killed: requests failed for %.1f s, %d failed attempts sent again, %d saves acknowledged "
        "after\n"
        "service instance killed: requests failed for %.1f s, %d failed attempts sent again, %d saves acknowledged "
        "after\n",
        primary.seconds, primary.failures, primary.acknowledged, instance.seconds, instance.failures,
        instance.acknowledged);
    EXPECT_TRUE(recovered) << "saves did not go on within 120 s of losing the primary";
    EXPECT_NE(newPrimary, 0);
    EXPECT_NE(newPrimary, oldPrimary) << "the standby did not take over";
    EXPECT_TRUE(routedAround) << "saves did not go on within 30 s of losing an instance";
    // HAProxy takes an instance out after two failed checks 500 ms apart.
    EXPECT_LT(instance.seconds, 5.0);

    auto acknowledged = clients.Acknowledged();
    auto stored = StoredCoins(newPrimary);
    int lost = 0;
    for (const auto& [player, coins] : acknowledged) {
        auto it = stored.find(player);
        if (it == stored.end() || it->second < coins) {
            if (++lost <= 5)
                ADD_FAILURE() << player << ": acknowledged " << coins << " coins, the new primary has "
                              << (it == stored.end() ? std::string("nothing") : std::to_string(it->second));
        }
    }
    std::printf("%lld saves acknowledged of %zu players, all in the new primary: %s\n", clients.AcknowledgedCount(),
                acknowledged.size(), lost == 0 ? "yes" : "no");
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(acknowledged.size(), static_cast<size_t>(CLIENTS * PLAYERS_PER_CLIENT));
}

}  // namespace
}  // namespace cloud_test
