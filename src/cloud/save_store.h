#pragma once
// Where saves live. Two engines share this interface and one schema: SQLite (a single
// file, the default) and PostgreSQL (shared by any number of service instances).
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "cloud/save_record.h"

namespace cloud {

// The storage could not do what was asked; the request gets a 503 and nothing changed.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SaveStore {
public:
    virtual ~SaveStore() = default;

    // Merges the values into the player's save (see Merge) in one transaction; durable
    // when it returns.
    virtual void Save(const PlayerKey& key, const SaveValues& values) = 0;
    virtual std::optional<SaveValues> Get(const PlayerKey& key) = 0;
    virtual void Delete(const PlayerKey& key) = 0;
    // Whether the storage reads and durably writes right now: a full disk or a server
    // that only reads (a standby) is not healthy.
    virtual bool Healthy() = 0;
    // "sqlite" or "postgresql", for the start-up line.
    virtual std::string EngineName() const = 0;
};

// The row the health check deletes and writes again, as big a write as a new player's
// save. No request can name it: a request's "appID" is never empty.
inline const PlayerKey HEALTH_PROBE_KEY{"", "", "health-probe"};

// "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is a SQLite file.
// Creates the schema when absent and applies missing migrations. Throws StoreError.
std::unique_ptr<SaveStore> OpenStore(const std::string& db, int connections);

bool IsPostgresUrl(const std::string& db);

}  // namespace cloud
