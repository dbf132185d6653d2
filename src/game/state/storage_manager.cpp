#include "game/state/storage_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/io/record_file.h"
#include "engine/io/save_writer.h"
#include "engine/platform/log.h"
#include "game/instance.h"
#include "game/services/analytics_manager.h"
#include "game/state/coin_balance.h"
#include "game/state/config.h"
#include "game/state/json_manager.h"
#include "game/state/record_codec.h"

namespace game {

void StorageManager::Awake() { RegisterInstance(Instance, this, InstanceRule::FIRST_WINS); }

void StorageManager::OnDestroy() {
    // Flush comes before the take-back, so failures of saves still with the writer can be
    // collected and get the last try below.
    engine::SaveWriter::Main().Flush();
    TakeBackFailures();
    if (!_unsaved.empty()) {
        WriteUnsaved();  // a last try
        if (!_unsaved.empty())
            engine::Log::Error("the game closes with records not on disk: " + std::to_string(_unsaved.size()));
    }
    UnregisterInstance(Instance, this);
}

std::string StorageManager::FailureReason(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return "disk full";
        case EROFS:
        case EACCES:
        case EPERM:
            return "the data folder is read-only";
        default:
            return "the data folder can't be written";
    }
}

template <class T>
void StorageManager::Write(const T& data) {
    // The key is the path, so a newer record replaces an older one still held for that file, and
    // only the newest is ever retried. The bytes are fixed here; later changes to `data` need
    // another Write.
    _unsaved[engine::DataPath(data.FileName())] = EncodeRecord(data);
    WriteUnsaved();
}

void StorageManager::WriteUnsaved() {
    int lastError = 0;
    bool unreadableHeld = false;
    for (auto it = _unsaved.begin(); it != _unsaved.end();) {
        // A file that could not be read holds what the player had: it is never written
        // over; the record stays in memory for this run.
        if (_unreadable.count(it->first)) {
            unreadableHeld = true;
            ++it;
            continue;
        }
        int error = 0;
        if (engine::SaveWriter::Main().Save(it->first, it->second, &error)) {
            it = _unsaved.erase(it);
        } else {
            lastError = error;
            ++it;
        }
    }
    if (_unsaved.empty()) {
        // With the background writer the records are only handed over here: saving
        // works again once the writer has them on disk (see Update).
        if (_failing && !engine::SaveWriter::Main().Background()) {
            engine::Log::Message("saving works again; every record is on disk");
            _failing = false;
        }
        return;
    }
    if (unreadableHeld && lastError == 0)
        ReportUnreadable();
    else
        ReportFailure(lastError);
}

void StorageManager::ReportUnreadable() {
    if (_failing) return;
    _failing = true;
    _failure = kUnreadableReason;
    engine::Log::Error(
        "a saved record can't be read; it is kept as it is and the game goes on with the records in "
        "memory, saving nothing over it");
    OnSaveFailed.Raise(kUnreadableReason);
}

std::optional<std::string> StorageManager::CurrentFailure() const {
    if (_failing) return _failure;
    // A record that can't be read stays so for the whole run, saves or not.
    if (!_unreadable.empty()) return std::string(kUnreadableReason);
    return std::nullopt;
}

bool StorageManager::OnDisk(const std::string& fileName) const {
    const std::string path = engine::DataPath(fileName);
    // The writer is asked first: a save it finishes now with a failure is then among
    // the failures taken back below, never missed between the two looks.
    if (!engine::SaveWriter::Main().Durable(path)) return false;
    return !_unsaved.count(path);
}

void StorageManager::DropPaidMarksOnDisk() {
    auto& local = Config::Instance().LocalData;
    if (!local || local->PaidAhead.empty()) return;
    const auto& progress = Config::Instance().GameData;
    bool dropped = false;
    for (auto it = local->PaidAhead.begin(); it != local->PaidAhead.end();) {
        // Only the pack in play is known to have saved its solve; another pack's mark
        // waits for its next load, which recovers the solve if its save was lost.
        const bool reached = progress && progress->LevelType == it->first && progress->GameIndex >= it->second;
        if (reached && OnDisk(GameData(it->first).FileName())) {
            TakeBackFailures();
            if (OnDisk(GameData(it->first).FileName())) {
                it = local->PaidAhead.erase(it);
                dropped = true;
                continue;
            }
        }
        ++it;
    }
    if (dropped) SaveLocalData();
}

void StorageManager::Update(float) {
    TakeBackFailures();
    if (_failing && _unsaved.empty() && engine::SaveWriter::Main().AllOnDisk()) {
        TakeBackFailures();  // one that came in between the two looks
        if (_unsaved.empty()) {
            engine::Log::Message("saving works again; every record is on disk");
            _failing = false;
        }
    }
    DropPaidMarksOnDisk();
}

void StorageManager::TakeBackFailures() {
    std::vector<engine::SaveWriter::FailedSave> failed = engine::SaveWriter::Main().TakeFailures();
    if (failed.empty()) return;
    for (auto& f : failed) {
        // A newer record of that file, waiting or held here, counts over the failed one.
        if (!_unsaved.count(f.path) && !engine::SaveWriter::Main().Queued(f.path))
            _unsaved[f.path] = std::move(f.bytes);
    }
    ReportFailure(failed.back().error);
}

void StorageManager::ReportFailure(int lastError) {
    if (_failing) return;
    _failing = true;
    const std::string reason = FailureReason(lastError);
    _failure = reason;
    engine::Log::Error("progress can't be saved (" + reason + ": " + std::strerror(lastError) +
                       "); the game goes on with the records in memory and saves them with the next change");
    OnSaveFailed.Raise(reason);
}

namespace {

enum class FileState { ABSENT, PRESENT, UNREADABLE };

// Whether a record file is there to be read: looked at and opened, nothing parsed.
FileState Probe(const std::string& path, std::string* why) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return FileState::ABSENT;
        *why = std::strerror(errno);
        return FileState::UNREADABLE;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = "it is not a regular file";
        return FileState::UNREADABLE;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *why = std::strerror(errno);
        return FileState::UNREADABLE;
    }
    ::close(fd);
    return FileState::PRESENT;
}

}  // namespace

std::nullopt_t StorageManager::Unreadable(const std::string& path, const std::string& why) {
    if (_unreadable.insert(path).second)
        engine::Log::Error("record " + path + " exists but can't be read (" + why +
                           "); it is kept as it is and never written over in this run");
    ReportUnreadable();
    return std::nullopt;
}

template <class T>
std::optional<T> StorageManager::Read(const T& data) {
    std::string path = engine::DataPath(data.FileName());
    // A record whose save failed is newer than the file: it is the one that counts.
    if (auto it = _unsaved.find(path); it != _unsaved.end()) {
        engine::Log::Message("reading " + path + " (the unsaved record in memory)");
        if (auto record = DecodeRecord(it->second, data)) return record;
    }
    // So is one that waits for the writer.
    if (auto queued = engine::SaveWriter::Main().Queued(path)) {
        if (auto record = DecodeRecord(*queued, data)) return record;
    }
    engine::Log::Message("reading " + path);
    std::string why;
    switch (Probe(path, &why)) {
        case FileState::ABSENT:
            return std::nullopt;
        case FileState::UNREADABLE:
            return Unreadable(path, why);
        case FileState::PRESENT:
            break;
    }
    auto copies = engine::ReadRecordCopies(path, &why);
    if (!copies) return Unreadable(path, why);  // it was there a moment ago: an I/O error
    for (size_t i = 0; i < copies->size(); ++i) {
        std::string decodeWhy;
        if (auto record = DecodeRecord((*copies)[i], data, &decodeWhy)) {
            if (i > 0)
                engine::Log::Error("record " + path + ": its newest copy does not read (" + why +
                                   "); the older whole copy is used");
            return record;
        }
        if (why.empty()) why = decodeWhy;
    }
    if (why.empty()) why = "neither copy in the file is whole";
    const std::optional<std::string> moved = engine::MoveAside(path, "corrupt");
    engine::Log::Error("record " + path + " is unreadable (" + why + "); " +
                       (moved ? "moved aside to " + *moved : std::string("it stays in place")) +
                       "; using the defaults");
    return std::nullopt;
}

namespace {

// Values that no play can reach are brought back into range as they are read, with
// one log line each: a position below 0 or past the end of its pack, a balance below
// 0 or above the cap (where the next reward would overflow).
void Sanitize(GameData& progress) {
    const int32_t stored = progress.GameIndex;
    const int count = JsonManager::Instance ? JsonManager::Instance->Count(static_cast<int>(progress.LevelType)) : 0;
    if (progress.GameIndex < 0) progress.GameIndex = 0;
    // Only a loaded pack tells where its end is.
    else if (count > 0 && progress.GameIndex > count)
        progress.GameIndex = count;
    if (progress.GameIndex != stored)
        engine::Log::Error("the progress record of " + LevelTypeName(progress.LevelType) + " holds position " +
                           std::to_string(stored) + ", outside the pack; using " + std::to_string(progress.GameIndex));
}

// A solve whose reward was saved but whose progress save did not land (a stop between
// the two writes) is recovered: the pack goes on after the paid puzzle, which neither
// comes back nor pays again. True when the record was moved on.
bool RecoverPaidSolve(GameData& progress) {
    const auto& local = Config::Instance().LocalData;
    if (!local) return false;
    auto it = local->PaidAhead.find(progress.LevelType);
    // Equal positions mean the progress save did land. With 12 paid, a record at 11 moves to 12,
    // and one at 12 or 13 is left as it is. The entry itself stays in PaidAhead.
    if (it == local->PaidAhead.end() || it->second <= progress.GameIndex) return false;
    engine::Log::Error("the progress record of " + LevelTypeName(progress.LevelType) + " stops at position " +
                       std::to_string(progress.GameIndex) + ", but solves up to " + std::to_string(it->second) +
                       " were paid; the pack goes on from there");
    progress.GameIndex = it->second;
    // The saved tiles belong to the puzzle that was already paid, so they must not be laid out for
    // the next one.
    progress.TileList = TileArray{};
    progress.Updated = false;
    return true;
}

void Sanitize(LocalData& local) {
    const int32_t stored = local.CoinCount;
    local.CoinCount = ClampCoins(stored);
    if (local.CoinCount != stored)
        engine::Log::Error("the player's record holds " + std::to_string(stored) + " coins, outside 0 to " +
                           std::to_string(kMaxCoins) + "; using " + std::to_string(local.CoinCount));
}

}  // namespace

GameData StorageManager::ReadGameData(LevelType levelType) {
    GameData progress(levelType);
    if (auto stored = Read(progress)) progress = std::move(*stored);
    // Recovery runs before Sanitize, so a paid position past the pack's end is cut back too. Its
    // result is ignored because this method only reads; the next read works it out again.
    RecoverPaidSolve(progress);
    Sanitize(progress);
    return progress;
}

void StorageManager::WriteGameData(const GameData& gameData) { Write(gameData); }

// GameIndex is saved as it stands: after a solve, the caller must have moved it on before calling
// with `complete`.
void StorageManager::SaveGameData(bool complete) {
    auto& progress = Config::Instance().GameData;
    if (!progress) {
        engine::Log::Error("SaveGameData called before any progress record was loaded; nothing saved");
        return;
    }
    if (complete) {
        progress->TileList = TileArray{};
        progress->Updated = false;
    } else {
        progress->Updated = true;
    }
    Write(*progress);
}

void StorageManager::SaveGameDataForOrvelUpdate(int index, LevelType type) {
    GameData data(type);
    data.GameIndex = index;
    Write(data);
}

// Replaces the object in Config, so references to the earlier GameData must not be kept across
// this call. The fresh record is made first because Read takes the pack from it, and it remains
// when nothing is stored.
void StorageManager::LoadGameData() {
    Config& config = Config::Instance();
    config.GameData = std::make_unique<GameData>(config.CurrentLevelType);
    if (auto stored = Read(*config.GameData)) config.GameData = std::make_unique<GameData>(std::move(*stored));
    const bool recovered = RecoverPaidSolve(*config.GameData);
    Sanitize(*config.GameData);
    // Written after Sanitize, so the file gets the corrected position. A record that was only
    // brought into range is not written here; it reaches the disk with its next save.
    if (recovered) Write(*config.GameData);
}

void StorageManager::SaveLocalData() {
    Config& config = Config::Instance();
    if (!config.LocalData || !config.NativeData) {
        engine::Log::Error("SaveLocalData called before the game state was loaded; nothing saved");
        return;
    }
    // The key makes this a one-time event: a save at 1999 coins logs nothing, the first at 2000 or
    // more logs it and sets the key, and later saves find it set.
    if (config.LocalData->CoinCount >= 2000 && !config.NativeData->GetKey(PrefKeys::COIN_HORDER_2000, false)) {
        AnalyticsManager::LogEvent("coin_hoarder");
        config.NativeData->SetKey(PrefKeys::COIN_HORDER_2000, true);
    }
    Write(*config.LocalData);
}

// Unlike LoadGameData, this leaves Config.LocalData as it was when nothing readable is stored, so
// the defaults must come from elsewhere.
void StorageManager::LoadLocalData() {
    Config& config = Config::Instance();
    if (auto stored = Read(game::LocalData{})) {
        Sanitize(*stored);
        config.LocalData = std::make_unique<game::LocalData>(std::move(*stored));
    }
}

void StorageManager::SaveRemoteData() {
    Config& config = Config::Instance();
    if (!config.RemoteData) {
        engine::Log::Error("SaveRemoteData called before the game state was loaded; nothing saved");
        return;
    }
    Write(*config.RemoteData);
}

void StorageManager::LoadRemoteData() {
    Config& config = Config::Instance();
    if (auto stored = Read(game::RemoteData{}))
        config.RemoteData = std::make_unique<game::RemoteData>(std::move(*stored));
}

// Looks at files only; a record still held in memory or waiting for the writer doesn't count.
bool StorageManager::AnyRecordStored() const {
    if (engine::FileExists(engine::DataPath(game::LocalData::kFileName))) return true;
    for (LevelType type : kAllLevelTypes)
        if (engine::FileExists(engine::DataPath(GameData(type).FileName()))) return true;
    return false;
}

void StorageManager::SweepTemporaries() {
    // engine::WriteFileAtomic writes "<name>.tmp.<pid>"; ours are only the record files.
    namespace fs = std::filesystem;
    std::error_code ec;
    // Files with this process's own id are skipped, as they may be in use right now. The
    // comparison is made at the end of the name: with id 12, a leftover ending in ".tmp.123" also
    // contains ".tmp.12" but is not ours.
    const std::string own = ".tmp." + std::to_string(::getpid());
    // With `ec`, a folder that can't be opened gives an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator(engine::DataDir(), ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("vyk_", 0) != 0 || name.find(".tmp.") == std::string::npos) continue;
        if (name.size() >= own.size() && name.compare(name.size() - own.size(), own.size(), own) == 0) continue;
        std::error_code rmError;
        if (fs::remove(entry.path(), rmError)) engine::Log::Message("removed the leftover " + name);
    }
}

}  // namespace game
