/*
 * Finds a PostgreSQL installation, creates a database cluster in a fresh temporary folder and runs
 * the server as a child process for as long as the owning object lives. Start goes through the
 * stages in order: binaries, folder, user, initdb, server, then polling until connections are
 * accepted. The object takes over the folder as soon as it exists, so later failures clean up
 * through the destructor. Both child processes append to one log, and its end goes into the
 * failure message.
 */
#include "temp_postgres.h"

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

namespace cloud_test {

namespace fs = std::filesystem;

namespace {

// Where initdb and postgres live: pg_config's answer, else the newest Debian
// installation, else the PATH.
std::string FindBinDir() {
    if (FILE* p = popen("pg_config --bindir 2>/dev/null", "r")) {
        char line[512] = {};
        bool got = fgets(line, sizeof line, p) != nullptr;
        pclose(p);
        std::string dir = got ? std::string(line) : "";
        while (!dir.empty() && (dir.back() == '\n' || dir.back() == ' ')) dir.pop_back();
        // pg_config can be installed without the server programs, so its answer counts only if
        // initdb is really there.
        if (!dir.empty() && fs::exists(fs::path(dir) / "initdb")) return dir;
    }
    std::string best;
    std::error_code ec;
    // With the error code, a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        fs::path bin = entry.path() / "bin";
        if (fs::exists(bin / "initdb") && bin.string() > best) best = bin.string();
    }
    return best;
}

struct RunAs {
    bool drop = false;
    uid_t uid = 0;
    gid_t gid = 0;
};

// Starts `argv` in `dir` as the given user, with output going to `log`.
pid_t Spawn(const std::vector<std::string>& argv, const RunAs& user, const std::string& dir, const std::string& log) {
    // The parent returns at once and leaves the waiting to the caller. The child leaves only
    // through execv or _exit, so the test program's exit handlers never run in it.
    pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(dir.c_str()) != 0) _exit(126);
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
        close(out);
    }
    // Groups and gid must change first, because after setuid the process no longer has the right
    // to change them. If any step fails, the child exits rather than going on as root.
    if (user.drop && (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0)) _exit(126);
    setenv("LC_ALL", "C", 1);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

// Keeps the last 600 bytes, so a 1000-byte log comes back as "..." plus 600. A log that cannot be
// opened gives an empty string.
std::string Tail(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::fclose(f);
    }
    if (text.size() > 600) text = "..." + text.substr(text.size() - 600);
    return text;
}

}  // namespace

std::unique_ptr<TempPostgres> TempPostgres::Start(std::string& whyNot, bool durable) {
    std::string bin = FindBinDir();
    if (bin.empty()) {
        whyNot = "PostgreSQL is not installed (no initdb found; install Debian's postgresql)";
        return nullptr;
    }
    std::string pattern = (fs::temp_directory_path() / "quibbo-pg-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {
        whyNot = "cannot make a temporary folder";
        return nullptr;
    }
    std::unique_ptr<TempPostgres> pg(new TempPostgres());
    pg->_dir = pattern;

    RunAs user;
    if (geteuid() == 0) {
        passwd* nobody = getpwnam("nobody");
        if (!nobody) {
            whyNot = "running as root and there is no user \"nobody\" to run PostgreSQL as";
            return nullptr;
        }
        user = {true, nobody->pw_uid, nobody->pw_gid};
        // mkdtemp opens the folder to its owner only, so "nobody" could not create the data or the
        // socket there without this.
        if (chown(pg->_dir.c_str(), user.uid, user.gid) != 0) {
            whyNot = "cannot hand the temporary folder to \"nobody\"";
            return nullptr;
        }
    }
    std::string log = pg->_dir + "/server.log";  // opened before the user changes

    std::string data = pg->_dir + "/data";
    pid_t init = Spawn({bin + "/initdb", "-D", data, "-U", "quibbo", "--auth=trust", "-E", "UTF8", "--no-sync"}, user,
                       pg->_dir, log);
    int status = 0;
    waitpid(init, &status, 0);
    // The exit code means something only if the child exited by itself; one killed by a signal
    // counts as failed too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        whyNot = "initdb failed: " + Tail(log);
        return nullptr;
    }
    // With no listen address there is no TCP port to compete for, and -k puts the socket in this
    // server's own folder.
    std::vector<std::string> server = {
        bin + "/postgres", "-D", data, "-k", pg->_dir, "-c", "listen_addresses=", "-c", "max_connections=200"};
    if (!durable)
        server.insert(server.end(), {"-c", "fsync=off", "-c", "synchronous_commit=off", "-c", "full_page_writes=off"});
    pg->_server = Spawn(server, user, pg->_dir, log);

    std::string ping = "host=" + pg->_dir + " user=quibbo dbname=postgres";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (PQping(ping.c_str()) != PQPING_OK) {
        if (waitpid(pg->_server, &status, WNOHANG) == pg->_server) {
            // waitpid has already reaped the child, so its pid may be reused; -1 keeps the
            // destructor from signalling it.
            pg->_server = -1;
            whyNot = "the PostgreSQL server stopped at start: " + Tail(log);
            return nullptr;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            whyNot = "the PostgreSQL server did not answer within 30 s: " + Tail(log);
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return pg;
}

TempPostgres::~TempPostgres() {
    if (_server > 0) {
        // The wait below has to finish before the folder is removed, or the server could still be
        // writing there.
        kill(_server, SIGQUIT);  // immediate shutdown: the folder goes away anyway
        int status = 0;
        waitpid(_server, &status, 0);
    }
    std::error_code ec;
    fs::remove_all(_dir, ec);
}

std::string TempPostgres::Url(const std::string& database) const {
    // The socket folder goes in as a query parameter; its slashes need no escaping there.
    return "postgresql:///" + database + "?host=" + _dir + "&user=quibbo";
}

void TempPostgres::Exec(const std::string& sql, const std::string& database) const {
    PGconn* conn = PQconnectdb(Url(database).c_str());
    std::string error;
    if (PQstatus(conn) != CONNECTION_OK) {
        error = PQerrorMessage(conn);
    } else {
        PGresult* r = PQexec(conn, sql.c_str());
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK) error = PQerrorMessage(conn);
        PQclear(r);
    }
    PQfinish(conn);
    // Thrown last, after the result and connection are released; the message was copied because
    // libpq's text dies with the connection.
    if (!error.empty()) throw std::runtime_error("postgresql: " + error);
}

}  // namespace cloud_test
