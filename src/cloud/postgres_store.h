#pragma once
// Saves in PostgreSQL, for when one machine is not enough: every service instance
// behind the load balancer opens its own pool of connections to the same database and
// keeps nothing of its own. A save is one upsert committed before the reply.
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "cloud/save_store.h"

struct pg_conn;

namespace cloud {

class PostgresStore : public SaveStore {
public:
    // `url` is a libpq connection URI; the password belongs in PGPASSWORD or ~/.pgpass
    // rather than in the URI.
    PostgresStore(const std::string& url, int connections);
    ~PostgresStore() override;

    void Save(const PlayerKey& key, const SaveValues& values) override;
    std::optional<SaveValues> Get(const PlayerKey& key) override;
    void Delete(const PlayerKey& key) override;
    bool Healthy() override;
    std::string EngineName() const override { return "postgresql"; }

private:
    class Lease;
    pg_conn* Connect();
    pg_conn* Take();
    void GiveBack(pg_conn* conn, bool broken);

    std::string _url;
    std::mutex _mutex;
    std::condition_variable _free;
    std::vector<pg_conn*> _idle;
    int _unopened;  // connections the pool may still open
};

}  // namespace cloud
