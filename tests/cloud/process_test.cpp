// quibbo-cloud as the operator runs it: restarts, crashes, stops, backups, the command
// line, and PostgreSQL behind the real program.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "cloud/cloud_service.h"
#include "cloud_support.h"
#include "temp_postgres.h"

namespace {

using namespace cloud_test;

// Runs the real program as child processes and judges it from outside: by exit status, printed
// output and answers to POSTs on the port it reports. Tests typically save to a database in a
// TempDir, stop or disturb the service, then start another process on the same file or a copy and
// read back. Serve() builds the usual arguments: port 0 lets the system pick a free port, which
// CloudProcess learns from the "listening on" line, and rate 0 turns the limit off so that bursts
// are not held back. Listening() has to hold before `port` is used.
std::vector<std::string> Serve(const std::string& db) { return {"--db", db, "--port", "0", "--rate", "0"}; }

TEST(CloudProcess, ARestartKeepsTheSavesAndSigtermStopsCleanly) {
    TempDir dir;
    {
        // The enclosing block destroys this process object before the second one opens the same
        // file.
        CloudProcess service(Serve(dir / "saves.db"));
        ASSERT_TRUE(service.Listening()) << service.Output();
        // The positions are given in wire order, so the 20 in fourth place must come back as
        // pos_fr; the five left out are 0.
        ASSERT_EQ(Post(service.port, "/saveData", SaveBody("u1", {300, 1, {4, 0, 0, 20}})).status, 200);
        service.Signal(SIGTERM);
        // Zero means the program handled the signal and exited by itself; dying of SIGTERM would
        // give 128 + 15 = 143.
        EXPECT_EQ(service.Wait(), 0);
        EXPECT_NE(service.Output().find("stopped"), std::string::npos) << service.Output();
    }
    CloudProcess again(Serve(dir / "saves.db"));
    ASSERT_TRUE(again.Listening()) << again.Output();
    auto got = Post(again.port, "/getData", KeyBody("u1")).Json();
    EXPECT_EQ(got["coins"], 300);
    EXPECT_EQ(got["no_ad"], 1);
    EXPECT_EQ(got["pos_fr"], 20);
}

// Stopped by SIGTERM (requests under way finish) or killed outright, mid-burst: every
// save that was answered 200 is there after a restart.
class StopDuringBurst : public ::testing::TestWithParam<int> {};

TEST_P(StopDuringBurst, LosesNoAcknowledgedSave) {
    const int sig = GetParam();
    TempDir dir;
    std::mutex mutex;
    std::vector<std::string> acknowledged;
    {
        CloudProcess service(Serve(dir / "saves.db"));
        ASSERT_TRUE(service.Listening()) << service.Output();
        // `running` starts at the number of threads and drops as each gives up, so the wait below
        // also ends if saves fail before 150 are through.
        std::atomic<int> count = 0, running = 6;
        std::vector<std::thread> savers;
        for (int t = 0; t < 6; ++t)
            savers.emplace_back([&, t] {
                // Has no bound of its own: it ends at the first save not answered 200, which comes
                // at the latest when the process is gone and Post returns status 0.
                for (int i = 0;; ++i) {
                    std::string player = "p" + std::to_string(t) + "-" + std::to_string(i);
                    // The expected values can be worked out from the name alone: p3-17 is saved
                    // with coins 17, pos 3 and pos_de 17. No player is saved twice, so no merge
                    // blurs the check.
                    if (Post(service.port, "/saveData", SaveBody(player, {i, 0, {t, i}})).status != 200) break;
                    // Recorded only after the 200. A save cut off before its answer may or may not
                    // be stored, and the test claims nothing about it.
                    std::lock_guard lock(mutex);
                    acknowledged.push_back(player);
                    ++count;
                }
                --running;
            });
        // Kill once saves are flowing, whatever the machine's speed.
        while (count < 150 && running > 0) std::this_thread::yield();
        // Must come before the joins: the savers stop only when their posts fail.
        service.Signal(sig);
        for (auto& s : savers) s.join();
        // Wait() gives 128 + 9 = 137 for a process that was killed, while SIGTERM has to end in a
        // normal exit with 0.
        EXPECT_EQ(service.Wait(), sig == SIGKILL ? 128 + SIGKILL : 0) << service.Output();
    }
    CloudProcess again(Serve(dir / "saves.db"));
    ASSERT_TRUE(again.Listening()) << again.Output();
    size_t lost = 0;
    for (const auto& player : acknowledged) {
        auto got = Post(again.port, "/getData", KeyBody(player)).Json();
        int i = std::stoi(player.substr(player.find('-') + 1));
        // A player without a save is answered {}, so the default -1 marks it lost, even for i = 0.
        // The is_object() test comes first because value() throws on anything else, such as the
        // discarded result of an empty body.
        if (!got.is_object() || got.value("coins", -1) != i || got.value("pos_de", -1) != i) ++lost;
    }
    EXPECT_EQ(lost, 0u) << "of " << acknowledged.size() << " acknowledged saves";
}

INSTANTIATE_TEST_SUITE_P(Signals, StopDuringBurst, ::testing::Values(SIGKILL, SIGTERM),
                         [](const auto& signal) { return signal.param == SIGKILL ? "Kill" : "Term"; });

TEST(CloudProcess, BackupCopiesTheDatabaseWhileTheServiceRuns) {
    TempDir dir;
    CloudProcess service(Serve(dir / "saves.db"));
    ASSERT_TRUE(service.Listening()) << service.Output();
    ASSERT_EQ(Post(service.port, "/saveData", SaveBody("u1", {55, 0, {6}})).status, 200);
    // The backup is a process of its own that opens the database by path while the service has it
    // open. It ends by itself, so it is waited for without a signal.
    CloudProcess backup({"backup", "--db", dir / "saves.db", "--to", dir / "copy.db"});
    EXPECT_EQ(backup.Wait(), 0) << backup.Output();

    // The first service still runs on saves.db, so this one shows that the copy can be opened and
    // served alone.
    CloudProcess fromCopy(Serve(dir / "copy.db"));
    ASSERT_TRUE(fromCopy.Listening()) << fromCopy.Output();
    EXPECT_EQ(Post(fromCopy.port, "/getData", KeyBody("u1")).Json()["coins"], 55);
}

TEST(CloudProcess, CommandLineAndCredentialSources) {
    TempDir dir;
    // The file ends in a newline, as an editor leaves it. The last case is answered 200 only if
    // that newline does not count as part of the credential.
    std::ofstream(dir / "credential") << CREDENTIAL << "\n";
    // `env` is always handed to CloudProcess, so an empty list means no credential in the
    // environment, not the default one. `says` is looked for in runs that end; for a serving run
    // Listening() covers it.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> env;
        int status;  // -1: it serves
        const char* says;
    };
    // Status 2 stands for a command line that is refused, 1 for a valid one whose start fails, 0
    // for help and version. An argument that holds the credential must be reported without its
    // value: --secret=... is named only as --secret.
    const Case cases[] = {
        {"help", {"--help"}, {}, 0, "--db"},
        {"version", {"--version"}, {}, 0, "quibbo-cloud " QUIBBO_VERSION},
        {"no database", {"--port", "0"}, {}, 2, "--db is required"},
        {"an unknown option", {"--db", dir / "a.db", "--verbose"}, {}, 2, "unknown option --verbose"},
        {"a bad port", {"--db", dir / "a.db", "--port", "70000"}, {}, 2, "bad value for --port"},
        {"the credential as an argument",
         {"--db", dir / "a.db", "--credential", CREDENTIAL},
         {},
         2,
         "never taken from the command line"},
        {"the credential after an equals sign",
         {"--db", dir / "a.db", "--credential=" + CREDENTIAL},
         {},
         2,
         "never taken from the command line"},
        {"the credential after another option",
         {"--db", dir / "a.db", "--secret=" + CREDENTIAL},
         {},
         2,
         "unknown option --secret"},
        {"the credential alone", {"--db", dir / "a.db", CREDENTIAL}, {}, 2, "not an option"},
        {"a certificate without its key",
         {"--db", dir / "a.db", "--cert", dir / "c.pem"},
         {},
         2,
         "both --cert and --key"},
        {"no credential anywhere", {"--db", dir / "a.db", "--port", "0"}, {}, 1, "QUIBBO_CLOUD_CREDENTIAL"},
        {"a missing credential file",
         {"--db", dir / "a.db", "--port", "0", "--credential-file", dir / "none"},
         {},
         1,
         "credential file"},
        {"a database it cannot create",
         {"--db", dir / "no/such/dir/a.db", "--port", "0"},
         {"QUIBBO_CLOUD_CREDENTIAL=x"},
         1,
         "cannot open"},
        {"the credential from a file",
         {"--db", dir / "a.db", "--port", "0", "--credential-file", dir / "credential"},
         {},
         -1,
         "listening on"},
    };
    for (const Case& c : cases) {
        CloudProcess run(c.args, c.env);
        if (c.status == -1) {
            ASSERT_TRUE(run.Listening()) << c.what << ": " << run.Output();
            EXPECT_EQ(Post(run.port, "/saveData", SaveBody("u1", {1, 0, {}})).status, 200) << c.what;
            EXPECT_EQ(run.Output().find(CREDENTIAL), std::string::npos) << c.what;
            continue;
        }
        EXPECT_EQ(run.Wait(), c.status) << c.what << ": " << run.Output();
        EXPECT_NE(run.Output().find(c.says), std::string::npos) << c.what << ": " << run.Output();
        EXPECT_EQ(run.Output().find(CREDENTIAL), std::string::npos) << c.what << ": the credential is never echoed";
    }
}

TEST(CloudProcess, ASecondServiceOnAPortInUseRefusesToStart) {
    TempDir dir;
    CloudProcess first(Serve(dir / "a.db"));
    ASSERT_TRUE(first.Listening()) << first.Output();
    // It has a database of its own, so the port is all the two share and the only cause of the
    // refusal.
    CloudProcess second({"--db", dir / "b.db", "--port", std::to_string(first.port), "--rate", "0"});
    EXPECT_EQ(second.Wait(), 1) << second.Output();
    EXPECT_NE(second.Output().find("already in use"), std::string::npos) << second.Output();
    EXPECT_EQ(Post(first.port, "/saveData", SaveBody("u1", {1, 0, {}})).status, 200);
}

TEST(CloudProcess, BackupRefusesEveryNameOfTheLiveDatabase) {
    TempDir dir;
    const std::string db = dir / "saves.db";
    CloudProcess service(Serve(db));
    ASSERT_TRUE(service.Listening()) << service.Output();
    ASSERT_EQ(Post(service.port, "/saveData", SaveBody("u1", {55, 0, {6}})).status, 200);
    std::filesystem::create_symlink(db, dir / "link.db");
    // A hard link is an equal name for the same file with no link to follow, so comparing resolved
    // paths would not catch it. The -wal and -shm names below are the files SQLite keeps beside a
    // database in WAL mode.
    std::filesystem::create_hard_link(db, dir / "hard.db");
    for (const std::string& target :
         {db, (dir.path / "." / "saves.db").string(), dir / "link.db", dir / "hard.db", db + "-wal", db + "-shm"}) {
        CloudProcess backup({"backup", "--db", db, "--to", target});
        EXPECT_EQ(backup.Wait(), 1) << target << ": " << backup.Output();
        EXPECT_NE(backup.Output().find("the database itself"), std::string::npos) << target << ": " << backup.Output();
    }
    // Saving after the refusals, then restarting, shows that the attempts harmed neither the
    // running service nor the file: u1 dates from before them, u2 from after.
    ASSERT_EQ(Post(service.port, "/saveData", SaveBody("u2", {9, 0, {1}})).status, 200);
    service.Signal(SIGTERM);
    ASSERT_EQ(service.Wait(), 0);
    CloudProcess again(Serve(db));
    ASSERT_TRUE(again.Listening()) << again.Output();
    EXPECT_EQ(Post(again.port, "/getData", KeyBody("u1")).Json()["coins"], 55);
    EXPECT_EQ(Post(again.port, "/getData", KeyBody("u2")).Json()["coins"], 9);
}

// A file size limit stands in for a full disk: once saves fail, so does the health
// check that the load balancer reads.
TEST(CloudProcess, HealthSaysSoWhenTheStoreCannotWrite) {
    TempDir dir;
    CloudProcess service(Serve(dir / "saves.db"), {"QUIBBO_CLOUD_CREDENTIAL=" + CREDENTIAL}, 256 * 1024);
    ASSERT_TRUE(service.Listening()) << service.Output();
    httplib::Client client("127.0.0.1", service.port);
    auto health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    int failedInARow = 0;  // until the last bit of room is taken too
    // Any answer but 503 sets the count back: 503, 200, 503, 503, 503 counts 1, 0, 1, 2, 3 and
    // ends the loop. The bound of 3000 stops it if saves never fail.
    for (int i = 0; i < 3000 && failedInARow < 3; ++i)
        failedInARow = Post(service.port, "/saveData", SaveBody("p" + std::to_string(i), {i, 0, {i}})).status == 503
                           ? failedInARow + 1
                           : 0;
    ASSERT_EQ(failedInARow, 3) << "the disk never filled";
    health = client.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 503) << health->body;
    EXPECT_NE(health->body.find("storage unavailable"), std::string::npos);
}

// The unit lets the service open as many connections as it takes by default.
TEST(CloudProcess, TheUnitsFileLimitFitsTheConnectionCap) {
    std::ifstream unit(std::string(QUIBBO_SOURCE_DIR) + "/packaging/quibbo-cloud.service");
    ASSERT_TRUE(unit);
    long limit = 0;
    for (std::string line; std::getline(unit, line);)
        if (line.rfind("LimitNOFILE=", 0) == 0) limit = std::stol(line.substr(12));
    // Each connection takes a file descriptor, and the listening socket and the database need some
    // too, so the limit must lie above the cap. Without a LimitNOFILE line `limit` stays 0 and
    // this fails; with several, the last one counts.
    EXPECT_GE(limit, cloud::DEFAULT_MAX_CONNECTIONS + 256) << "LimitNOFILE in packaging/quibbo-cloud.service";
}

TEST(CloudProcess, ServesFromPostgresql) {
    std::string whyNot;
    auto pg = TempPostgres::Start(whyNot);
    if (!pg) GTEST_SKIP() << "PostgreSQL engine not tested: " << whyNot;
    // Two instances over one database, as behind a load balancer.
    CloudProcess first(Serve(pg->Url()));
    CloudProcess second(Serve(pg->Url()));
    ASSERT_TRUE(first.Listening()) << first.Output();
    ASSERT_TRUE(second.Listening()) << second.Output();
    EXPECT_NE(first.Output().find("postgresql storage"), std::string::npos);
    ASSERT_EQ(Post(first.port, "/saveData", SaveBody("u1", {10, 0, {5, 5}})).status, 200);
    ASSERT_EQ(Post(second.port, "/saveData", SaveBody("u1", {8, 0, {3, 9}})).status, 200);
    // The two saves came through different instances and merge in the database: coins take the
    // last value, 8, while each position keeps its highest, 5 over 3 and 9 over 5.
    auto got = Post(first.port, "/getData", KeyBody("u1")).Json();
    EXPECT_EQ(got["coins"], 8);
    EXPECT_EQ(got["pos"], 5);
    EXPECT_EQ(got["pos_de"], 9);
    ASSERT_EQ(Post(second.port, "/deleteData", KeyBody("u1")).status, 200);
    // Deleted through the second instance, so the first may not answer from anything it remembers.
    EXPECT_EQ(Post(first.port, "/getData", KeyBody("u1")).body, "{}");
    EXPECT_EQ(first.Output().find(pg->Url()), std::string::npos) << "the database address stays out of the log";
}

}  // namespace
