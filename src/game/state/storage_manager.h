#pragma once
// Reads and writes the saved records as files in the data directory (engine::DataDir()),
// one file per record and one GameData file per pack, in the format of record_codec.h.
//
// Crash safety: every write goes through engine::WriteRecordFile (two copies in the
// file, the older one overwritten and synced once), so a crash leaves the old or the
// new record; files written whole by earlier versions are read as they are. A file
// that exists but does not read back (short, another kind, bad checksum, ...) is
// logged, moved aside as "<name>.corrupt[.N]" and treated as absent, so the caller gets
// the defaults. One that exists but cannot be opened or read (permission, I/O error, not
// a regular file) is not damaged: it stays as it is, is never written over in this run,
// and the player is told, as for a failed save.
//
// A failed write (full disk, read-only folder) is never undone: the record stays here
// as the one that counts, reads of that file get it instead of the older file on disk,
// and every later save writes it again first. The first failure after saves worked is
// logged and raised as OnSaveFailed, once, until everything is on disk again.
//
// Writes go through engine::SaveWriter: in the game's window it writes on a thread of
// its own, so the sync never stalls the frame of a tap; its failures come back here
// in Update and count as above.
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/event/event.h"
#include "engine/scene/component.h"
#include "game/state/records.h"

namespace game {

class StorageManager : public engine::Component {
public:
    static inline StorageManager* Instance = nullptr;  // the first one wins

    // The stored record of that pack, or a fresh one (GameIndex 0). Writes nothing and
    // leaves Config alone.
    GameData ReadGameData(LevelType levelType);
    void WriteGameData(const GameData& gameData);
    // Saves Config.GameData. complete: a puzzle was just solved, so the tray is cleared
    // (20 zero nodes, Updated false); otherwise the tray's state is kept (Updated true).
    void SaveGameData(bool complete);
    // Writes a fresh record of pack `type` at position `index` over any stored one.
    void SaveGameDataForOrvelUpdate(int index, LevelType type);
    // Config.GameData := the stored record of Config.CurrentLevelType, or a fresh one.
    void LoadGameData();

    // Coin-hoarder check, then writes Config.LocalData.
    void SaveLocalData();
    void LoadLocalData();
    void SaveRemoteData();
    void LoadRemoteData();

    // Whether the player's record or any pack's progress file is on disk (readable or
    // not): the sign of an earlier start that the preference store may have lost.
    bool AnyRecordStored() const;

    // Removes temporary files that a write cut short by a crash left behind.
    void SweepTemporaries();

    // Raised with the reason in the player's words ("disk full") when saving starts
    // to fail; not again until a save has succeeded.
    static inline engine::Event<const std::string&> OnSaveFailed;
    // The reason raised when a record exists but cannot be read.
    static constexpr const char* kUnreadableReason = "saved progress can't be read";
    // The reason for an errno of a failed write.
    static std::string FailureReason(int error);
    // The reason of the failure that holds now (raised before anyone may have listened,
    // as for a record that can't be read at start-up), or none while saving works.
    std::optional<std::string> CurrentFailure() const;
    // Records whose newest state is not on disk yet.
    bool HasUnsavedRecords() const { return !_unsaved.empty(); }
    // True when the newest save of that record is on disk (not held here after a
    // failure, not waiting for the background writer).
    bool OnDisk(const std::string& fileName) const;
    // Takes the paid-solve marks (LocalData::PaidAhead) off the player's record once the
    // progress they guard is on disk; called after a solve and every frame.
    void DropPaidMarksOnDisk();

protected:
    void Awake() override;
    // Takes back the saves that failed in the background writer.
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    template <class T>
    void Write(const T& data);
    template <class T>
    std::optional<T> Read(const T& data);
    // Writes every record not on disk yet; keeps those that fail.
    void WriteUnsaved();
    // Failed background saves back into _unsaved, with the failure reported.
    void TakeBackFailures();
    void ReportFailure(int error);
    void ReportUnreadable();
    // Logs and keeps a record file that cannot be read; the caller gets the defaults.
    std::nullopt_t Unreadable(const std::string& path, const std::string& why);

    std::map<std::string, std::string> _unsaved;  // path -> the record's bytes
    // Record files that exist but cannot be read (permission, I/O error): kept as they
    // are, never written over in this run; the game goes on with what it has in memory.
    std::set<std::string> _unreadable;
    bool _failing = false;
    std::string _failure;  // the reason raised while _failing
};

}  // namespace game
