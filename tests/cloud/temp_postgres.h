#pragma once
// A throwaway PostgreSQL server in a temporary folder, reached over a Unix socket only,
// for tests and benchmarks. As root it runs the server as "nobody", since PostgreSQL
// refuses to run as root.
#include <sys/types.h>

#include <memory>
#include <string>

namespace cloud_test {

class TempPostgres {
public:
    // Starts a server; on failure returns null and says why in `whyNot`. `durable`
    // keeps fsync on (benchmarks); tests turn it off to start and run faster.
    static std::unique_ptr<TempPostgres> Start(std::string& whyNot, bool durable = false);
    ~TempPostgres();

    // A libpq URI for a database of this server ("postgres" exists from the start).
    std::string Url(const std::string& database = "postgres") const;
    // Runs one SQL command (CREATE DATABASE, say); throws std::runtime_error.
    void Exec(const std::string& sql, const std::string& database = "postgres") const;

private:
    TempPostgres() = default;
    std::string _dir;
    pid_t _server = -1;
};

}  // namespace cloud_test
