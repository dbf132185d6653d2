// Cost of saving the tray's state: one SaveGameData(false), which encodes the record,
// reads the record file to find its older copy, overwrites that copy in place and
// syncs the file's data once, against the bare minimum of that write: the same bytes
// written in place at the same offset of a file of the same size, and one fdatasync.
//
// BM_SaveGameDataVsInPlaceWrite alternates the two and reports both means and their
// ratio as counters; the two single benchmarks give the usual per-iteration times.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/io/atomic_file.h"
#include "engine/io/data_dir.h"
#include "engine/platform/log.h"
#include "game/state/config.h"
#include "game/state/record_codec.h"
#include "game/state/storage_manager.h"
#include "paired_timing.h"

using namespace game;

namespace {

// A data directory with a pack in progress: 20 tiles with letters.
class SaveSetup {
public:
    SaveSetup() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quibbo-bench-XXXXXX").string();
        _dir = mkdtemp(pattern.data());
        engine::SetDataDir(_dir);
        engine::Log::SetQuiet(true);
        Config::ResetInstance();
        Config& config = Config::Instance();
        config.Load();
        config.CurrentLevelType = LevelType::DE;
        storage = _holder.AddComponent<StorageManager>();
        storage->LoadGameData();
        for (int i = 0; i < kTileCount; ++i) config.GameData->TileList[i] = {"Ä", true, i < 8, i < 8 ? i : -1};
        bytes = EncodeRecord(*config.GameData);
        // One save makes the two-copy file; its bytes are what the floor writes over.
        storage->SaveGameData(false);
        recordPath = engine::DataPath(config.GameData->FileName());
        file = engine::ReadFile(recordPath).value_or("");
        plainPath = engine::DataPath("plain_" + config.GameData->FileName());
        engine::WriteFileAtomic(plainPath, file);
    }
    // What one save writes: a copy's header (24 bytes, its length at 16) and the record,
    // at the start of one of the file's two halves.
    std::string_view Copy(int half) const {
        const size_t at = half * file.size() / 2;
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i)
            length |= static_cast<uint32_t>(static_cast<unsigned char>(file[at + 16 + i])) << (8 * i);
        return std::string_view(file).substr(at, 24 + length);
    }
    // The floor: the same bytes into the same place of the file, synced once.
    bool WriteInPlace(int half) const {
        const std::string_view copy = Copy(half);
        int fd = ::open(plainPath.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return false;
        bool ok = ::pwrite(fd, copy.data(), copy.size(), static_cast<off_t>(half * file.size() / 2)) ==
                      static_cast<ssize_t>(copy.size()) &&
                  ::fdatasync(fd) == 0;
        return ::close(fd) == 0 && ok;
    }
    ~SaveSetup() {
        _holder.Destroy();
        Config::ResetInstance();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
        engine::Log::SetQuiet(false);
    }
    StorageManager* storage = nullptr;
    std::string bytes;
    std::string recordPath;
    std::string file;
    std::string plainPath;

private:
    std::string _dir;
    engine::Node _holder{"StorageManager"};
};

void BM_SaveGameDataAtomic(benchmark::State& state) {
    SaveSetup setup;
    for (auto _ : state) setup.storage->SaveGameData(false);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(setup.bytes.size()));
}
BENCHMARK(BM_SaveGameDataAtomic)->Unit(benchmark::kMicrosecond);

void BM_InPlaceWriteSynced(benchmark::State& state) {
    SaveSetup setup;
    int half = 0;
    for (auto _ : state) benchmark::DoNotOptimize(setup.WriteInPlace(half ^= 1));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(setup.bytes.size()));
}
BENCHMARK(BM_InPlaceWriteSynced)->Unit(benchmark::kMicrosecond);

void BM_SaveGameDataVsInPlaceWrite(benchmark::State& state) {
    SaveSetup setup;
    int half = 0;
    TimePair(
        state, "save", [&] { setup.storage->SaveGameData(false); }, "in_place",
        [&] { benchmark::DoNotOptimize(setup.WriteInPlace(half ^= 1)); });
}
BENCHMARK(BM_SaveGameDataVsInPlaceWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
