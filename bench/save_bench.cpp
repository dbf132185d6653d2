// Cost of saving the tray's state: one SaveGameData(false), which writes a temporary
// file, fsyncs it, renames it over the record and fsyncs the folder, against a plain
// write plus fsync of the same bytes (what rewriting the file in place would cost).
//
// BM_SaveGameDataVsPlainWrite alternates the two and reports both means and their ratio
// as counters; the two single benchmarks give the usual per-iteration times.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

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
        plainPath = engine::DataPath("plain_" + config.GameData->FileName());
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

void BM_PlainWriteSynced(benchmark::State& state) {
    SaveSetup setup;
    for (auto _ : state) benchmark::DoNotOptimize(engine::WriteFileSynced(setup.plainPath, setup.bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(setup.bytes.size()));
}
BENCHMARK(BM_PlainWriteSynced)->Unit(benchmark::kMicrosecond);

void BM_SaveGameDataVsPlainWrite(benchmark::State& state) {
    SaveSetup setup;
    TimePair(
        state, "atomic", [&] { setup.storage->SaveGameData(false); }, "plain",
        [&] { benchmark::DoNotOptimize(engine::WriteFileSynced(setup.plainPath, setup.bytes)); });
}
BENCHMARK(BM_SaveGameDataVsPlainWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
