/*
 * Stores player saves in PostgreSQL through a bounded pool of connections. Save, Get and Delete
 * build text parameters, lease a connection and run one of the statements Connect prepared on it;
 * the lease hands the connection back when the call ends, whether or not it threw. Connections
 * open on demand, and each runs the migrations first. Failed statements surface as StoreError,
 * which Healthy turns into false.
 */
#include "cloud/postgres_store.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "cloud/schema.h"

namespace cloud {

namespace {

const SqlDialect POSTGRES_DIALECT{[](int i) { return "$" + std::to_string(i); }, "GREATEST"};

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

std::string ErrorOf(pg_conn* conn) {
    std::string message = PQerrorMessage(conn);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    for (char& c : message)
        if (c == '\n') c = ' ';
    return message;
}

// Takes ownership of raw. libpq returns null when it could not even build a result, so null counts
// as a fatal error; the message comes from the connection, not the result.
Result Check(pg_conn* conn, PGresult* raw, const char* what) {
    Result result(raw, &PQclear);
    auto status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw StoreError(std::string("postgresql: ") + what + ": " + ErrorOf(conn));
    return result;
}

class PostgresRunner : public MigrationRunner {
public:
    explicit PostgresRunner(pg_conn* conn) : _conn(conn) {}
    void Exec(const std::string& sql) override { Check(_conn, PQexec(_conn, sql.c_str()), "migration"); }
    long long QueryInt(const std::string& sql) override {
        Result r = Check(_conn, PQexec(_conn, sql.c_str()), "migration");
        return PQntuples(r.get()) > 0 ? std::atoll(PQgetvalue(r.get(), 0, 0)) : 0;
    }
    // Instances starting together wait here, so each migration runs once.
    void BeginLocked() override {
        Exec("BEGIN");
        // The lock belongs to the transaction, so Commit or Rollback releases it, as does a lost
        // connection.
        Exec("SELECT pg_advisory_xact_lock(7366240)");
    }
    void Commit() override { Exec("COMMIT"); }
    void Rollback() override { PQclear(PQexec(_conn, "ROLLBACK")); }

private:
    pg_conn* _conn;
};

// Text parameters of one statement, kept alive until it has run.
struct Params {
    std::vector<std::string> text;
    std::vector<const char*> values;
    void Add(std::string value) { text.push_back(std::move(value)); }
    void AddNull() {
        // The empty text holds the place so later parameters keep their numbers: a Save without
        // coins records index 3, and $4 goes out as NULL.
        nullIndexes.push_back(text.size());
        text.emplace_back();
    }
    const char* const* Get() {
        // Pointers are gathered only now, because adding to text can move the strings and leave
        // earlier pointers dangling.
        values.clear();
        for (const auto& t : text) values.push_back(t.c_str());
        for (size_t i : nullIndexes) values[i] = nullptr;
        return values.data();
    }
    int Count() const { return static_cast<int>(text.size()); }
    std::vector<size_t> nullIndexes;
};

Params KeyParams(const PlayerKey& key) {
    Params p;
    p.Add(key.appId);
    p.Add(key.authP);
    p.Add(key.usrId);
    return p;
}

}  // namespace

// A connection taken from the pool for one statement; a connection that broke is
// closed instead of going back, and the pool opens a fresh one next time.
class PostgresStore::Lease {
public:
    explicit Lease(PostgresStore& store) : _store(store), _conn(store.Take()) {}
    ~Lease() { _store.GiveBack(_conn, PQstatus(_conn) != CONNECTION_OK); }
    Result Run(const char* statement, Params& params) {
        return Check(_conn, PQexecPrepared(_conn, statement, params.Count(), params.Get(), nullptr, nullptr, 0),
                     statement);
    }
    pg_conn* get() { return _conn; }

private:
    PostgresStore& _store;
    pg_conn* _conn;
};

// At least one connection is allowed, since with none Take would wait forever.
PostgresStore::PostgresStore(const std::string& url, int connections)
    : _url(url), _unopened(connections < 1 ? 1 : connections) {
    // The first connection brings the schema up to date before any request runs.
    pg_conn* conn = Take();
    GiveBack(conn, false);
}

// Closes only idle connections, so every lease must have ended before the store goes.
PostgresStore::~PostgresStore() {
    for (pg_conn* conn : _idle) PQfinish(conn);
}

pg_conn* PostgresStore::Connect() {
    // Finished however this is left, until the pool takes it.
    std::unique_ptr<pg_conn, decltype(&PQfinish)> owned(PQconnectdb(_url.c_str()), &PQfinish);
    pg_conn* conn = owned.get();
    if (PQstatus(conn) != CONNECTION_OK) throw StoreError("postgresql: cannot connect: " + ErrorOf(conn));
    PQclear(PQexec(conn, "SET client_min_messages = warning"));
    PostgresRunner runner(conn);
    Migrate(runner);
    // Prepared statements live in one session, so every connection prepares its own, and only
    // after Migrate, as the server looks up the tables when preparing.
    Check(conn, PQprepare(conn, "upsert", UpsertSql(POSTGRES_DIALECT).c_str(), 0, nullptr), "prepare");
    Check(conn, PQprepare(conn, "select", SelectSql(POSTGRES_DIALECT).c_str(), 0, nullptr), "prepare");
    Check(conn, PQprepare(conn, "delete", DeleteSql(POSTGRES_DIALECT).c_str(), 0, nullptr), "prepare");
    return owned.release();
}

pg_conn* PostgresStore::Take() {
    std::unique_lock lock(_mutex);
    _free.wait(lock, [&] { return !_idle.empty() || _unopened > 0; });
    if (!_idle.empty()) {
        pg_conn* conn = _idle.back();
        _idle.pop_back();
        return conn;
    }
    // The slot is claimed under the lock and the slow connect runs without it: with 2 allowed, two
    // callers may connect at once while a third waits. A failed connect returns the slot through
    // GiveBack.
    --_unopened;
    lock.unlock();
    try {
        return Connect();
    } catch (...) {
        GiveBack(nullptr, true);
        throw;
    }
}

void PostgresStore::GiveBack(pg_conn* conn, bool broken) {
    {
        std::lock_guard lock(_mutex);
        if (broken) {
            if (conn) PQfinish(conn);
            ++_unopened;
        } else {
            _idle.push_back(conn);
        }
    }
    _free.notify_one();
}

// Parameters bind by position, so the order here must match the placeholders of UpsertSql: the key
// as $1 to $3, coins $4, no_ad $5, the positions from $6, the time last.
void PostgresStore::Save(const PlayerKey& key, const SaveValues& values) {
    Params p = KeyParams(key);
    if (values.coins)
        p.Add(std::to_string(*values.coins));
    else
        p.AddNull();
    p.Add(std::to_string(values.no_ad));
    for (int64_t position : values.positions) p.Add(std::to_string(position));
    using namespace std::chrono;
    p.Add(std::to_string(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()));
    Lease lease(*this);
    lease.Run("upsert", p);
}

std::optional<SaveValues> PostgresStore::Get(const PlayerKey& key) {
    Params p = KeyParams(key);
    Lease lease(*this);
    Result r = lease.Run("select", p);
    if (PQntuples(r.get()) == 0) return std::nullopt;
    SaveValues values;
    // libpq gives a NULL column as empty text, which atoll reads as 0, so coins is set for every
    // row found.
    values.coins = std::atoll(PQgetvalue(r.get(), 0, 0));
    values.no_ad = std::atoi(PQgetvalue(r.get(), 0, 1));
    for (size_t i = 0; i < values.positions.size(); ++i)
        values.positions[i] = std::atoll(PQgetvalue(r.get(), 0, static_cast<int>(2 + i)));
    return values;
}

void PostgresStore::Delete(const PlayerKey& key) {
    Params p = KeyParams(key);
    Lease lease(*this);
    lease.Run("delete", p);
}

// Goes through the pool like any other call, so it waits for a free connection when all are
// leased.
bool PostgresStore::Healthy() {
    try {
        // Writes, so that a server that only reads (a standby, a full disk) fails.
        Delete(HEALTH_PROBE_KEY);
        Save(HEALTH_PROBE_KEY, SaveValues{});
        return true;
    } catch (const StoreError&) {
        return false;
    }
}

}  // namespace cloud
