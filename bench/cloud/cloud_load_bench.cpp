// Load benchmark of quibbo-cloud, each figure beside its goal or floor in one run:
// - new players: quibbo-cloud as its own process gets `--arrivals` new players a second
//   for `--seconds`, each on a new connection that it keeps open for one save and one
//   get, as the game does; p99 from each player's scheduled arrival (so a stalled server
//   is not hidden by a client that waited) against 50 ms, and no error;
// - slow clients: 10,000 idle connections and 1,000 that trickle a byte a second stay
//   open while fresh players arrive; their p99 against 50 ms;
// - durable saves: concurrent clients on loopback save and read the progress of distinct
//   players through the service, on SQLite and on PostgreSQL, beside the floor of each
//   bare storage engine, one durable upsert per transaction on one connection: through
//   SQLite's own API, and pgbench running the same upsert (also on as many connections
//   as the service's pool, for what the server itself commits).
//
//   ./build/bench/cloud_load_bench [--players N] [--clients N] [--threads N] [--engine sqlite|postgresql|both]
//                                  [--arrivals N] [--seconds N] [--idle N] [--trickling N]
#include <httplib.h>
#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cloud/cloud_service.h"
#include "cloud/schema.h"
#include "cloud_support.h"
#include "temp_postgres.h"

namespace {

using Clock = std::chrono::steady_clock;
using cloud_test::Progress;

struct Settings {
    int players = 100000;
    int clients = 32;
    int threads = 0;  // 0: the service's default
    std::string engine = "both";
    int arrivals = 1000;  // new players a second
    int seconds = 10;
    int idle = 10000;
    int trickling = 1000;
};

struct Latencies {
    std::vector<double> ms;
    // Sorts ms in place, so the call is not const and the request order is lost. The rank is cut
    // to a whole index and capped at the last sample: with 4 samples p50 reads ms[2], and p100
    // would give 4 and reads ms[3]. Without samples the answer is 0.
    double Percentile(double p) {
        if (ms.empty()) return 0;
        std::sort(ms.begin(), ms.end());
        return ms[std::min(ms.size() - 1, static_cast<size_t>(p / 100.0 * ms.size()))];
    }
};

// Serves both as one client's tally, where seconds stays 0, and as the merged total that
// RunClients returns.
struct PhaseResult {
    double seconds = 0;
    size_t requests = 0;
    size_t errors = 0;
    Latencies latency;
};

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Derived from the player number alone, so Get can recompute what Save stored, and repeated or
// concurrent saves of one player write the same values. Player 5003 gets 3 coins, no_ad false
// (remainder 5) and positions starting 503, 504.
Progress ProgressOf(int player) {
    Progress p;
    p.coins = player % 5000;
    p.no_ad = player % 7 == 0;
    for (size_t i = 0; i < p.positions.size(); ++i) p.positions[i] = (player + static_cast<int>(i)) % 900;
    return p;
}

// Each client owns every clients-th player; `request` runs one call and says whether
// it got the right answer.
template <typename Request>
PhaseResult RunClients(const Settings& s, int port, Request request) {
    // Sized before any thread starts: each client writes only to its own slot, so no lock is
    // needed and the references into the vector stay valid.
    std::vector<PhaseResult> perClient(s.clients);
    std::vector<std::thread> clients;
    auto start = Clock::now();
    for (int c = 0; c < s.clients; ++c)
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            // One connection serves all of a client's requests, so the latencies do not include a
            // new TCP connect each time.
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(30);
            PhaseResult& r = perClient[c];
            // Seeded with the client's index, so the choices of the mixed phase repeat from run to
            // run while clients differ from each other.
            std::mt19937 random(static_cast<unsigned>(c));
            // With 32 clients, client 3 takes players 3, 35, 67 and so on, so no two clients are
            // handed the same player. A request that ignores the player still runs once per player
            // in total.
            for (int player = c; player < s.players; player += s.clients) {
                auto t0 = Clock::now();
                bool ok = request(client, player, random);
                r.latency.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                ++r.requests;
                if (!ok) ++r.errors;
            }
        });
    // The slots may be read only after every client has finished. The phase therefore lasts as
    // long as its slowest client, and the clock is read before the merging below.
    for (auto& t : clients) t.join();
    PhaseResult total;
    total.seconds = Seconds(start);
    for (auto& r : perClient) {
        total.requests += r.requests;
        total.errors += r.errors;
        total.latency.ms.insert(total.latency.ms.end(), r.latency.ms.begin(), r.latency.ms.end());
    }
    return total;
}

const httplib::Headers& AuthHeaders() {
    static const httplib::Headers headers = {{"Authorization", "Basic " + cloud_test::CREDENTIAL}};
    return headers;
}

// Says what went wrong, for the first few failures only.
bool Failed(const httplib::Result& r, const char* what) {
    static std::atomic<int> told = 0;
    if (told++ < 5)
        std::cerr << what << " failed: "
                  << (r ? "status " + std::to_string(r->status) + " " + r->body : httplib::to_string(r.error()))
                  << "\n";
    return false;
}

bool Save(httplib::Client& client, int player) {
    auto r =
        client.Post("/saveData", AuthHeaders(),
                    cloud_test::SaveBody("player-" + std::to_string(player), ProgressOf(player)), "application/json");
    return (r && r->status == 200) || Failed(r, "save");
}

bool Get(httplib::Client& client, int player) {
    auto r = client.Post("/getData", AuthHeaders(), cloud_test::KeyBody("player-" + std::to_string(player)),
                         "application/json");
    if (!r || r->status != 200) return Failed(r, "get");
    auto body = nlohmann::json::parse(r->body, nullptr, false);
    return (body.is_object() && body.value("coins", -1) == ProgressOf(player).coins) || Failed(r, "get");
}

// New players arriving at a steady rate, each on a connection of its own that it keeps
// for its save and its get. Latency runs from the player's scheduled arrival.
PhaseResult NewPlayers(int port, int perSecond, int seconds, int firstPlayer) {
    const int total = perSecond * seconds;
    std::atomic<int> next = 0;
    auto start = Clock::now() + std::chrono::milliseconds(100);
    auto arrival = [&](int i) {
        return start + std::chrono::microseconds(static_cast<long long>(i) * 1000000 / perSecond);
    };
    constexpr int WORKERS = 128;
    std::vector<PhaseResult> perWorker(WORKERS);
    std::vector<std::thread> workers;
    for (int w = 0; w < WORKERS; ++w)
        workers.emplace_back([&, w] {
            PhaseResult& r = perWorker[w];
            for (int i; (i = next++) < total;) {
                auto due = arrival(i);
                std::this_thread::sleep_until(due);
                int player = firstPlayer + i;
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                client.set_read_timeout(30);
                bool ok = Save(client, player) && Get(client, player);
                r.latency.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - due).count());
                ++r.requests;
                if (!ok) ++r.errors;
            }
        });
    for (auto& t : workers) t.join();
    PhaseResult total_;
    total_.seconds = Seconds(start);
    for (auto& r : perWorker) {
        total_.requests += r.requests;
        total_.errors += r.errors;
        total_.latency.ms.insert(total_.latency.ms.end(), r.latency.ms.begin(), r.latency.ms.end());
    }
    return total_;
}

// Connections that send nothing, and connections that send their request a byte a
// second (opened again when the server cuts them), held until `stop`.
struct SlowClients {
    SlowClients(int port, int idleCount, int tricklingCount) : _port(port) {
        for (int i = 0; i < idleCount; ++i)
            if (int fd = cloud_test::Connect(port); fd >= 0) _idle.push_back(fd);
        for (int i = 0; i < tricklingCount; ++i) _trickling.push_back({cloud_test::Connect(port), 0});
        _thread = std::thread([this] { Trickle(); });
    }
    ~SlowClients() {
        _stop = true;
        _thread.join();
        for (int fd : _idle) close(fd);
        for (auto& t : _trickling)
            if (t.fd >= 0) close(t.fd);
    }
    size_t Idle() const { return _idle.size(); }
    size_t Reopened() const { return _reopened; }

private:
    struct Trickler {
        int fd;
        size_t sent;
    };
    void Trickle() {
        const std::string request =
            "POST /saveData HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10\r\n\r\n0123456789";
        while (!_stop) {
            for (auto& t : _trickling) {
                char byte = request[t.sent % request.size()];
                if (t.fd < 0 || send(t.fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1) {
                    if (t.fd >= 0) close(t.fd);
                    t = {cloud_test::Connect(_port), 0};
                    ++_reopened;
                    continue;
                }
                ++t.sent;
            }
            for (int i = 0; i < 10 && !_stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    int _port;
    std::vector<int> _idle;
    std::vector<Trickler> _trickling;
    std::atomic<bool> _stop = false;
    std::atomic<size_t> _reopened = 0;
    std::thread _thread;
};

void RaiseFileLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

void ReportGoal(const char* what, PhaseResult r, double goalMs) {
    double p99 = r.latency.Percentile(99);
    bool met = p99 < goalMs && r.errors == 0;
    std::printf("%-34s %6zu players p50 %6.2f ms p99 %7.2f ms (goal < %.0f ms) errors %zu  %s\n", what, r.requests,
                r.latency.Percentile(50), p99, goalMs, r.errors, met ? "met" : "NOT MET");
    std::fflush(stdout);
}

void RunConnectionGoals(const Settings& s, const cloud_test::TempDir& dir) {
    RaiseFileLimit();
    cloud_test::CloudProcess service({"--db", dir / "players.db", "--port", "0", "--rate", "0"});
    if (!service.Listening()) {
        std::printf("the service did not start: %s\n", service.Output().c_str());
        return;
    }
    ReportGoal("new players, one connection each", NewPlayers(service.port, s.arrivals, s.seconds, 0), 50);
    {
        SlowClients slow(service.port, s.idle, s.trickling);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        char what[96];
        std::snprintf(what, sizeof what, "with %zu idle + %d trickling", slow.Idle(), s.trickling);
        ReportGoal(what, NewPlayers(service.port, s.arrivals, s.seconds, 10000000), 50);
        std::printf("%-34s %zu trickling connections cut by the server and opened again\n", "", slow.Reopened());
    }
}

const int POOL_CONNECTIONS = 16;  // the service's connections to its database

struct EngineResult {
    std::string engine;
    double floorPerSecond = 0;
    double poolPerSecond = 0;  // PostgreSQL: pgbench with as many connections as the pool
    PhaseResult saves, mixed;
};

// The bare engine: the same upsert, prepared once, each in its own durable transaction.
double SqliteFloor(const std::string& path, int count) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // In WAL mode, FULL syncs the log at every commit. No BEGIN is issued below, so each step
    // commits by itself and pays for that sync.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    for (const auto& m : cloud::Migrations()) sqlite3_exec(db, m.sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    std::string sql = cloud::UpsertSql({[](int i) { return "?" + std::to_string(i); }, "max"});
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        std::string id = "floor-" + std::to_string(i);
        sqlite3_bind_text(stmt, 1, "quibbo", -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, "fb", -1, SQLITE_STATIC);
        // SQLite keeps its own copy here because id dies at the end of the pass while the binding
        // stays on the statement. The literals above live on and need no copy.
        sqlite3_bind_text(stmt, 3, id.c_str(), -1, SQLITE_TRANSIENT);
        for (int p = 4; p <= 14; ++p) sqlite3_bind_int(stmt, p, i % 100);
        // Replaces the value the loop has just bound to parameter 5; the last binding counts.
        sqlite3_bind_int(stmt, 5, 0);
        sqlite3_bind_int64(stmt, 15, i);
        if (sqlite3_step(stmt) != SQLITE_DONE) std::cerr << "floor upsert failed: " << sqlite3_errmsg(db) << "\n";
        // A statement that has been stepped must be reset before its parameters can be bound
        // again.
        sqlite3_reset(stmt);
    }
    double perSecond = count / Seconds(start);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return perSecond;
}

// pgbench running the service's own upsert for new players, `clients` connections
// for `seconds`, each upsert its own durable transaction; its transactions a second.
double PgbenchUpserts(const std::string& url, const std::string& scriptPath, int clients, int seconds) {
    PGconn* conn = PQconnectdb(url.c_str());
    for (const auto& m : cloud::Migrations()) PQclear(PQexec(conn, m.sql.c_str()));
    PQfinish(conn);
    {
        std::ofstream script(scriptPath);
        script << "\\set n random(1, 1000000000)\n\\set p random(0, 899)\n"
               << cloud::UpsertSql({[](int i) -> std::string {
                                        switch (i) {
                                            case 1:
                                                return "'quibbo'";
                                            case 2:
                                                return "'fb'";
                                            case 3:
                                                return "'pgbench-' || CAST(:n AS TEXT)";
                                            case 5:
                                                return "0";
                                            case 15:
                                                return ":n";
                                            default:
                                                return ":p";
                                        }
                                    },
                                    "GREATEST"})
               << ";\n";
    }
    std::string command = "pgbench -n -M prepared -c " + std::to_string(clients) + " -j " + std::to_string(clients) +
                          " -T " + std::to_string(seconds) + " -f '" + scriptPath + "' '" + url + "' 2>&1";
    std::string output;
    if (FILE* p = popen(command.c_str(), "r")) {
        char line[512];
        while (fgets(line, sizeof line, p)) output += line;
        pclose(p);
    }
    size_t at = output.find("tps = ");
    if (at == std::string::npos) {
        std::cerr << "pgbench gave no rate:\n" << output;
        return 0;
    }
    return std::atof(output.c_str() + at + 6);
}

EngineResult RunEngine(const Settings& s, const std::string& engine, const std::string& db, const std::string& floorDb,
                       const std::string& logPath) {
    EngineResult result{engine};
    if (engine == "sqlite") {
        result.floorPerSecond = SqliteFloor(floorDb, std::min(s.players, 20000));
    } else {
        // The floor is one connection's durable upserts; the same with as many
        // connections as the service's pool shows what the server itself can commit.
        std::string script = logPath + ".pgbench";
        result.floorPerSecond = PgbenchUpserts(floorDb, script, 1, 5);
        result.poolPerSecond = PgbenchUpserts(floorDb, script, POOL_CONNECTIONS, 5);
    }

    cloud::ServiceOptions options;
    options.port = 0;
    options.credential = cloud_test::CREDENTIAL;
    options.ratePerSecond = 0;  // every client here shares 127.0.0.1
    if (s.threads > 0) options.threads = s.threads;
    std::ofstream accessLog(logPath);
    options.accessLog = &accessLog;
    options.errorLog = &std::cerr;
    auto store = cloud::OpenStore(db, POOL_CONNECTIONS);
    cloud::CloudService service(*store, options);
    int port = service.Bind();
    std::thread server([&] { service.Run(); });

    result.saves = RunClients(s, port, [](httplib::Client& c, int player, std::mt19937&) { return Save(c, player); });
    // Then half gets, half saves of players chosen at random.
    result.mixed = RunClients(s, port, [&](httplib::Client& c, int, std::mt19937& random) {
        int player = static_cast<int>(random() % s.players);
        return random() % 2 ? Get(c, player) : Save(c, player);
    });
    service.Stop();
    server.join();
    return result;
}

void Report(const EngineResult& r) {
    PhaseResult saves = r.saves, mixed = r.mixed;
    double savesPerSecond = saves.requests / saves.seconds;
    std::printf(
        "%-10s floor %8.0f upserts/s | saves %8.0f/s (%.2fx floor) p50 %6.2f ms p99 %6.2f ms errors %zu | "
        "mixed %8.0f req/s p50 %6.2f ms p99 %6.2f ms errors %zu\n",
        r.engine.c_str(), r.floorPerSecond, savesPerSecond, savesPerSecond / r.floorPerSecond,
        saves.latency.Percentile(50), saves.latency.Percentile(99), saves.errors, mixed.requests / mixed.seconds,
        mixed.latency.Percentile(50), mixed.latency.Percentile(99), mixed.errors);
    if (r.poolPerSecond > 0)
        std::printf("%-10s the floor is pgbench's upsert on 1 connection; on %d connections pgbench did %.0f/s\n", "",
                    POOL_CONNECTIONS, r.poolPerSecond);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string arg = argv[i], value = argv[i + 1];
        if (arg == "--players")
            s.players = std::stoi(value);
        else if (arg == "--clients")
            s.clients = std::stoi(value);
        else if (arg == "--threads")
            s.threads = std::stoi(value);
        else if (arg == "--engine")
            s.engine = value;
        else if (arg == "--arrivals")
            s.arrivals = std::stoi(value);
        else if (arg == "--seconds")
            s.seconds = std::stoi(value);
        else if (arg == "--idle")
            s.idle = std::stoi(value);
        else if (arg == "--trickling")
            s.trickling = std::stoi(value);
        else {
            std::cerr
                << "usage: cloud_load_bench [--players N] [--clients N] [--threads N] [--engine sqlite|postgresql|both]"
                   " [--arrivals N] [--seconds N] [--idle N] [--trickling N]\n";
            return 2;
        }
    }
    cloud_test::TempDir dir;
    std::printf("%d new players a second for %d s, SQLite, the service as its own process\n", s.arrivals, s.seconds);
    RunConnectionGoals(s, dir);
    std::printf("%d players, %d concurrent clients on loopback, durable saves\n", s.players, s.clients);
    if (s.engine != "postgresql")
        Report(RunEngine(s, "sqlite", dir / "saves.db", dir / "floor.db", dir / "sqlite-access.log"));
    if (s.engine != "sqlite") {
        std::string whyNot;
        auto pg = cloud_test::TempPostgres::Start(whyNot, true);
        if (!pg) {
            std::printf("postgresql skipped: %s\n", whyNot.c_str());
            return 0;
        }
        pg->Exec("CREATE DATABASE floor");
        Report(RunEngine(s, "postgresql", pg->Url(), pg->Url("floor"), dir / "pg-access.log"));
    }
    return 0;
}
