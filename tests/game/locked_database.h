#pragma once
// Another program holding an SQLite database (the preference store) with an exclusive
// lock for as long as this object lives: every write of the game to it fails as locked.
#include <sqlite3.h>

#include <string>

namespace game_test {

class LockedDatabase {
public:
    explicit LockedDatabase(const std::string& path) {
        sqlite3_open(path.c_str(), &_db);
        sqlite3_exec(_db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; CREATE TABLE IF NOT EXISTS other (x)",
                     nullptr, nullptr, nullptr);
    }
    ~LockedDatabase() {
        sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(_db);
    }
    LockedDatabase(const LockedDatabase&) = delete;
    LockedDatabase& operator=(const LockedDatabase&) = delete;

private:
    sqlite3* _db = nullptr;
};

}  // namespace game_test
